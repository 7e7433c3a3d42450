#pragma once

#include "SetupCtrls/RingBlend.h"
#include "SetupCtrls/SetupTypes.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/PlatformTypes.h"
#include "platform/TGraphicControl.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class TControlCanvas;
class TMainMenu;

// A translucent ring over one jumper of the board photograph. Its three looks
// (resting, hover, active) are blended once, at the first paint, into copies
// of what its parent has drawn beneath it; later paints copy one of them.
// It also keeps the hover, pin and popup state of its group.
class TBoardHighlight : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool CreatePopup READ CreatePopup WRITE SetCreatePopup)
    Q_PROPERTY(SetupEnums::THighlightType HighlightType READ HighlightType WRITE SetHighlightType)
    Q_PROPERTY(TRadioPanel* RadioPanel READ RadioPanel WRITE SetRadioPanel)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
public:
    explicit TBoardHighlight(TComponent* owner);
    ~TBoardHighlight() override;

    // The hover, pin and popup state of the highlight's group.
    //
    // The group acts as one: its members light up together and share one
    // popup window, which the member that first showed it builds and owns.
    // Every change of state runs through the functions below, and the popup
    // window only reports what happened to it (activated, cursor left, closed).
    //
    // State    members' Hovered  popup window          builder's Pinned  builder's CursorEntered
    // Idle     false             not built, or hidden  any               false
    // Open     true              shown                 false             false
    // Entered  true              shown                 true              true
    // Pinned   true              shown                 true              false
    //
    // Idle    --enter a member-------------------> Open     (the window is built or shown)
    // Open    --leave a member to outside--------> Idle     (the window closes)
    // Open    --leave a member into the window---> Entered  (menu check mark, window focused)
    // Open    --click a member-------------------> Pinned   (menu check mark, window focused)
    // Entered --cursor leaves the window---------> Idle     (the window closes)
    // Entered --enter a member from the window---> Open     (closes and shows again)
    // Pinned  --Done, close box, menu, walk------> Idle     (the window closes)
    // Entering a member that is already hovered changes nothing else. Apart from
    // these states, PopupActive follows the activation of the window.

    // True from the cursor's entry into this highlight or another member
    // until the group's popup window closes; chooses the hover look.
    bool Hovered() const { return m_hovered; }
    // True while the group's popup window is the active window; chooses the
    // active look together with Hovered.
    bool PopupActive() const { return m_popupActive; }
    // The popup window this highlight built stays open when the cursor leaves
    // the highlight. Cleared when the window is built or a hidden one shown again.
    bool Pinned() const { return m_pinned; }
    // The cursor went from the highlight into the popup window this highlight
    // built, which therefore closes when the cursor leaves its outer rectangle.
    bool CursorEntered() const { return m_cursorEntered; }
    // The popup window this highlight built; within a group only its builder holds it.
    TPopupForm* Popup() const { return m_popup.data(); }

    // The platform's mouse-enter and mouse-leave notifications; wparam 1 marks
    // one forwarded from another member of the group.
    void CMMouseEnter(int wparam);
    void CMMouseLeave(int wparam);
    // Fires OnClick and pins the group's popup window.
    void Click() override;

    // What the popup window this highlight built reports.
    void PopupReported(TPopupReport report);
    // Runs at every close of the popup window, whichever way it comes.
    void PopupClose(TComponent* Sender);

    // Shows the group's popup window, building it at the group's first entry.
    void ShowPopup();
    // Keeps the group's popup window open when the cursor leaves.
    void PinGroup();
    void PinPopup();
    // Whether the other members of the group follow a change of PopupActive.
    enum class TPassOn { ToGroup, ThisOnly };
    // Records whether the group's popup window is the active window.
    void SetPopupActive(bool value, TPassOn passOn);
    // Clears the hover state and repaints.
    void Unhover();

    // Whether entering shows a popup window at all. Only tests turn it off;
    // every highlight of the program has a popup window.
    bool CreatePopup() const { return m_createPopup; }
    void SetCreatePopup(bool createPopup) { m_createPopup = createPopup; }

    THighlightType HighlightType() const { return m_highlightType; }
    // Takes the ring colour and strengths of the type; the prepared looks stay as they are.
    void SetHighlightType(THighlightType highlightType);
    // The ring colour and strengths of the highlight's type.
    TRingStyle RingStyle() const;

    // The option panel that the popup window shows; not owned.
    TRadioPanel* RadioPanel() const { return m_radioPanel; }
    // Links the panel unless a highlight of another group on the same parent has it.
    void SetRadioPanel(TRadioPanel* radioPanel);
    // Stores the panel with no checks.
    void LinkRadioPanel(TRadioPanel* radioPanel);

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    // The title without "&", and the identifier made from it.
    QString PopupCaption() const { return m_popupCaption; }
    QString ItemName() const { return m_itemName; }
    QString AccessibleName() const override { return PopupCaption(); }
    // A screen reader sees the ring as a toggle, on while the group's popup
    // window is pinned, which the group's menu item shows by its check mark.
    bool AccessibleCheckable() const override { return true; }
    bool AccessibleChecked() const override;

    TColor RingColor() const { return RingStyle().RingColor; }
    float RestIntensity() const { return RingStyle().RestIntensity; }
    float ActiveIntensity() const { return RingStyle().ActiveIntensity; }
    float HoverIntensity() const { return RingStyle().HoverIntensity; }

    bool Prepared() const { return m_prepared; }
    TMainMenu* BoardMenu() const { return m_boardMenu; }

    const QImage& RestBitmap() const { return m_looks.RestBitmap; }
    const QImage& ActiveBitmap() const { return m_looks.ActiveBitmap; }
    const QImage& HoverBitmap() const { return m_looks.HoverBitmap; }
    // The look that fits Hovered and PopupActive: active when both are set,
    // hover when one is, resting when neither is.
    const QImage& ChosenBitmap() const;

    // Blends the three looks into copies of the pixels beneath the highlight on canvas.
    void PrepareLooks(const TControlCanvas& canvas);
    // How often the looks have been blended since construction.
    int PreparationCount() const { return m_preparationCount; }

    // The check mark of the group's menu item.
    void CheckMenuItem(bool value);
    // The group item's click: opens and pins the group's popup window, or
    // closes it when the item carries the check mark.
    void MenuItemClick(TComponent* Sender);
    // The buttons of the popup window: the guided walk through the category.
    void PreviousClick(TComponent* Sender);
    // The caption, without "&", of the option that the walk reaches step
    // items away in the group's category; empty without a menu item.
    QString WalkTargetCaption(int step) const;
    void NextClick(TComponent* Sender);
    void DoneClick(TComponent* Sender);

protected:
    void Paint(TControlCanvas& canvas) override;
    bool Opaque() const override;
    bool ReadsBackBeneath() const override { return IsDesigning() || !m_prepared; }
    void MouseEnter() override { CMMouseEnter(0); }
    void MouseLeave() override { CMMouseLeave(0); }

    // Sets the state that chooses the look, with none of the side effects of
    // hovering or of a popup window's activation, and repaints.
    void SetLookState(bool hovered, bool popupActive);

private:
    void PrepareOnFirstPaint(const TControlCanvas& canvas);
    void RegisterMenuItem();
    void BuildPopup();
    void HandPanelToPopup();
    // The window that holds the highlight's board: the popup stays above it and goes with it.
    QWidget* HostWindow() const;
    // Where the popup window goes, in the main window's client coordinates,
    // for an option panel that stood at panelPlace there.
    std::optional<QPoint> PopupPlace(QPoint panelPlace) const;
    void PopupActivated(bool active);
    void PopupCursorLeft();
    void EnterRingUnderCursor();
    // Closes the group's entered window when the cursor came onto this ring from it.
    void LeaveEnteredPopupBehind();
    void WalkTo(int step);
    TMenuItem* WalkTarget(int step) const;
    void ClosePopup();

    // Whether the parent is exactly a board image: only there do groups act as one.
    bool OnBoardImage() const;
    bool IsGroupMember(const TBoardHighlight* other) const;
    // The highlights on the parent (exact class), in child order as it stands
    // now; guarded, for a handler run on one of them may delete another.
    std::vector<QPointer<TBoardHighlight>> Siblings() const;
    // The members of the group, the highlight itself included.
    std::vector<QPointer<TBoardHighlight>> GroupMembers() const;
    // Applies action to every member of the group, the highlight itself
    // included, in the parent's child order as it stands at the start: a
    // member brought to the front meanwhile is neither skipped nor met twice.
    template <class Action> void WalkGroup(Action action);

    TRingLooks m_looks;
    THighlightType m_highlightType = htOptions;
    bool m_hovered = false;
    QPointer<TPopupForm> m_popup;
    QString m_title;
    QString m_popupCaption;
    QString m_itemName;
    TMainMenu* m_boardMenu = nullptr;
    bool m_prepared = false;
    bool m_createPopup = true;
    bool m_pinned = false;
    bool m_cursorEntered = false;
    TRadioPanel* m_radioPanel = nullptr;
    bool m_popupActive = false;
    int m_preparationCount = 0;
};
