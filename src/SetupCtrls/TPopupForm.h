#pragma once

#include "platform/TForm.h"

#include <QRect>
#include <QTimer>
#include <optional>

class QPlainTextEdit;
class QStatusBar;
class TBoardHighlight;
class TButton;

// The small stay-on-top tool window that explains one option: it hosts the
// option panel of its highlight's group, the option's text, the buttons of
// the guided walk and a status bar. Closing it only hides it. The highlight
// that built it keeps the group's state; the window only reports to it.
class TPopupForm : public TForm {
    Q_OBJECT
public:
    // Builds the window of builder's group, owned by builder, placed and kept
    // on the primary screen; it is not shown yet.
    explicit TPopupForm(TBoardHighlight* builder);
    ~TPopupForm() override;

    TBoardHighlight* Highlight() const { return m_highlight; }
    // The cursor went from the highlight into this window, which therefore
    // closes when the cursor leaves its rectangle; the highlight keeps the mark.
    bool CursorEntered() const;

    QStatusBar* PopupStatus = nullptr;
    TButton* PreviousButton = nullptr;
    TButton* NextButton = nullptr;
    TButton* DoneButton = nullptr;
    QPlainTextEdit* StatusMemo = nullptr;

    // Qt reports only the cursor leaving the client area. While the cursor is
    // on the frame (title bar, borders), a short poll follows it, and its
    // leaving the window's outer rectangle counts as a leave of the window.
    void FollowCursorOnFrame();
    bool FollowingCursorOnFrame() const { return m_frameWatch.isActive(); }

    // Where a window of this outer size at this position lies once kept on the monitor.
    static QPoint KeptOnScreen(QRect outer, QRect monitor);

protected:
    void Activated(bool active) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QPoint HostPanel(int& memoHeight);
    QPoint DesignedPosition(QPoint panelPlace) const;
    void AddControls(int memoHeight);
    void DescribeForScreenReaders();
    void NamePanelBoxes();
    TButton* AddButton(const char* name, const QString& caption, const QRect& bounds, TAnchors anchors,
                       void (TBoardHighlight::*handler)(TComponent*));
    // The cursor left the window or one of its controls; a leave of the
    // window's outer rectangle goes to the highlight.
    void CMMouseLeave();
    void KeepOnMonitorWithTheRealFrame();
    bool CursorOnFrame() const;
    void WatchFrame();

    TBoardHighlight* m_highlight;
    QTimer m_frameWatch;
    std::optional<QRect> m_monitorToKeepTo;
};
