#pragma once

#include "platform/PlatformTypes.h"
#include "platform/TCustomControl.h"

#include <QMetaObject>
#include <QStringList>
#include <functional>

class TTwoJumper;

// The panel of one option of the card: it holds the option's jumper drawings
// as windowless children and its labels and combo box as child widgets, and
// carries the option's text and settings to the popup window that hosts it.
// It can make its two-pin jumpers act as one group of radio buttons.
//
// Focus: the panel is no tab stop itself; its first child that takes the
// keyboard focus is its focus proxy, so setFocus() on the panel focuses that
// child. OnEnter fires when the focused widget of the panel's window moves
// into the panel from outside it, OnExit when it moves from inside the panel
// to another widget of the same window; switching between windows fires
// neither.
class TRadioPanel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(bool RadioEnabled READ RadioEnabled WRITE SetRadioEnabled)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(int MemoHeight READ MemoHeight WRITE SetMemoHeight)
    Q_PROPERTY(PlatformEnums::TAnchors FinalAnchors READ FinalAnchors WRITE SetFinalAnchors)
    Q_PROPERTY(PlatformEnums::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
public:
    using TRadioPanelChangeEvent = std::function<void(TComponent* Sender)>;

    explicit TRadioPanel(TComponent* owner, QWidget* parent = nullptr);
    ~TRadioPanel() override;

    const TEventTable& Events() const override;

    bool RadioEnabled() const { return m_radioEnabled; }
    void SetRadioEnabled(bool radioEnabled) { m_radioEnabled = radioEnabled; }
    const QStringList& Lines() const { return m_lines; }
    // Copies the lines; the panel never shares the caller's list.
    void SetLines(const QStringList& lines);
    int MemoHeight() const { return m_memoHeight; }
    void SetMemoHeight(int memoHeight) { m_memoHeight = memoHeight; }
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    // The panel's own visibility flag: false only once the panel was hidden
    // itself, whether or not the window that holds it is on the screen.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    // The anchors the panel takes once hosted; a write after hosting sets
    // Anchors at once.
    TAnchors FinalAnchors() const { return m_finalAnchors; }
    void SetFinalAnchors(TAnchors anchors);
    // The edges that keep their distance to the parent's edges when the
    // parent is resized.
    TAnchors Anchors() const { return m_anchors; }
    // Anchors the panel to the edges of the widget that holds it, as it stands now.
    void SetAnchors(TAnchors anchors);
    // Whether a popup window has taken the panel in; set once by that window.
    bool Hosted() const { return m_hosted; }
    void SetHosted() { m_hosted = true; }

    // Makes the panel its window's focused control. Entering the panel from
    // outside runs OnEnter now, also in a window that is not active yet: Qt
    // reports the focus of an inactive window only when, and if, the window
    // manager activates it. Qt's setFocus() alone moves the focus and leaves
    // OnEnter to that report.
    void FocusAndRunOnEnter();

    // Closes jumper and opens every other two-pin jumper of the panel;
    // OnRadioChange follows when any of them changed.
    void SelectJumper(TTwoJumper* jumper);

    // The positions of the panel's named jumpers in words, as a screen reader
    // tells them ("Clock rate jumper: 4X"), separated by semicolons.
    QString JumperPositions() const;
    // Screen readers read the panel's combo boxes with the jumper positions
    // as their description, or, while a box's text names none of its items,
    // that no setting is chosen. The panel keeps that description current.
    void DescribeBoxes();

    TRadioPanelChangeEvent OnRadioChange;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void PaintFace(QImage& surface, const QRect& dirty) override;
    void childEvent(QChildEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void GraphicControlDescribedStateChanged(TGraphicControl* control) override;

private:
    bool Contains(const QWidget* widget) const;
    void FocusChanged(QWidget* old, QWidget* now);
    void SetFocusInside(bool inside);
    void UpdateFocusProxy();
    void FollowBox(QObject* child);

    QStringList m_lines;
    QMetaObject::Connection m_focusConnection;
    TAnchors m_anchors = TAnchors(akLeft | akTop);
    TAnchors m_finalAnchors = TAnchors(akLeft | akTop);
    TBevelCut m_bevelOuter = bvNone;
    int m_memoHeight = 58;
    bool m_radioEnabled = false;
    bool m_hosted = false;
    bool m_focusInside = false;
};
