#pragma once

#include "SetupCtrls/SetupTypes.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/PlatformTypes.h"
#include "platform/TGraphicControl.h"

#include <QImage>
#include <QPointer>
#include <QString>

class TControlCanvas;
class TMainMenu;

// A translucent ring over one jumper of the board photograph. Its three looks
// (resting, hover, active) are blended once, at the first paint, into copies
// of what its parent has drawn beneath it; later paints copy one of them.
class TBoardHighlight : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool CreatePopup READ CreatePopup WRITE SetCreatePopup)
    Q_PROPERTY(SetupEnums::THighlightType HighlightType READ HighlightType WRITE SetHighlightType)
    Q_PROPERTY(TRadioPanel* RadioPanel READ RadioPanel WRITE SetRadioPanel)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
public:
    explicit TBoardHighlight(TComponent* owner);
    ~TBoardHighlight() override;

    // The platform's mouse-enter and mouse-leave notifications; wparam 1 marks
    // one forwarded from another member of the highlight's group.
    void CMMouseEnter(int wparam);
    void CMMouseLeave(int wparam);
    void Click() override;

    bool CreatePopup() const { return m_createPopup; }
    void SetCreatePopup(bool createPopup) { m_createPopup = createPopup; }

    THighlightType HighlightType() const { return m_highlightType; }
    // Takes the ring colour and strengths of the type; the prepared looks stay as they are.
    void SetHighlightType(THighlightType highlightType);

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

    TColor RingColor() const { return m_ringColor; }
    float RestIntensity() const { return m_restIntensity; }
    float ActiveIntensity() const { return m_activeIntensity; }
    float HoverIntensity() const { return m_hoverIntensity; }

    bool Hovered() const { return m_hovered; }
    bool PopupActive() const { return m_popupActive; }
    bool Pinned() const { return m_pinned; }
    bool Prepared() const { return m_prepared; }
    TPopupForm* Popup() const { return m_popup.data(); }
    TMainMenu* BoardMenu() const { return m_boardMenu; }

    const QImage& RestBitmap() const { return m_restBitmap; }
    const QImage& ActiveBitmap() const { return m_activeBitmap; }
    const QImage& HoverBitmap() const { return m_hoverBitmap; }
    // The look that fits Hovered and PopupActive: active when both are set,
    // hover when one is, resting when neither is.
    const QImage& ChosenBitmap() const;

    // Blends the three looks into copies of the pixels beneath the highlight on canvas.
    void PrepareLooks(const TControlCanvas& canvas);
    // How often the looks have been blended since construction.
    int PreparationCount() const { return m_preparationCount; }

    // Clears the hover state and repaints.
    void Unhover();

    // Shows the group's popup window, building it at the group's first entry.
    void ShowPopup();
    // Runs at every close of the popup window this highlight built.
    void PopupClose(TComponent* Sender);
    // Keeps the group's popup window open when the cursor leaves.
    void PinGroup();
    void PinPopup();
    // Records whether the group's popup window is the active window; with
    // passOn the other members of the group follow.
    void SetPopupActive(bool value, bool passOn);

    // The check mark of the group's menu item.
    void CheckMenuItem(bool value);
    // The group item's click: opens and pins the group's popup window, or
    // closes it when the item carries the check mark.
    void MenuItemClick(TComponent* Sender);
    // The buttons of the popup window: the guided walk through the category.
    void PreviousClick(TComponent* Sender);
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
    void AddGroupItem(TMenuItem* category);
    void WalkTo(int step);
    void ClosePopup();

    // Whether the parent is exactly a board image: only there do groups act as one.
    bool OnBoardImage() const;
    bool IsGroupMember(const TGraphicControl* control) const;
    // Applies action to every member of the group, the highlight itself
    // included, in the parent's child order as it stands at the start.
    template <class Action> void WalkGroup(Action action);

    QImage m_restBitmap;
    QImage m_activeBitmap;
    QImage m_hoverBitmap;
    float m_restIntensity = 0.0f;
    float m_activeIntensity = 0.0f;
    float m_hoverIntensity = 0.0f;
    TColor m_ringColor = 0;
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
    TRadioPanel* m_radioPanel = nullptr;
    bool m_popupActive = false;
    int m_preparationCount = 0;
};
