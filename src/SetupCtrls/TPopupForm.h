#pragma once

#include "SetupCtrls/PopupLayout.h"
#include "platform/PlatformTypes.h"
#include "platform/TForm.h"

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QStatusBar;
class TButton;

// What the window reports to the one who built it.
enum class TPopupReport {
    Activated,
    Deactivated,
    // The cursor left the window's outer rectangle.
    CursorLeft,
    // The window closed, whichever way the close came.
    Closed,
    PreviousPressed,
    NextPressed,
    DonePressed,
};

// What the window shows, handed over by its builder.
struct TPopupContent {
    QString Caption;
    int Tag = 0;
    // The option panel, taken in at the top of the window; none leaves the
    // window at its smallest size.
    QWidget* Panel = nullptr;
    int MemoHeight = PopupLayout::DefaultMemoHeight;
    // The option's text, shown in the memo.
    QStringList Lines;
    // The captions of the options that Previous and Next go to, for screen readers.
    QString PreviousCaption;
    QString NextCaption;
    // The designed place in the main window's client coordinates; none keeps
    // the window where Qt put it.
    std::optional<QPoint> Place;
};

// The small stay-on-top tool window that explains one option: it hosts an
// option panel, the option's text, the buttons of the guided walk and a
// status bar. Closing it only hides it. Its builder keeps the state of the
// option; the window only reports what happened to it.
class TPopupForm : public TForm {
    Q_OBJECT
public:
    using TReportHandler = std::function<void(TPopupReport)>;

    // Builds the window above hostWindow, owned by owner, placed and kept on
    // the monitor that shows hostWindow; it is not shown yet.
    TPopupForm(TComponent* owner, QWidget* hostWindow, const TPopupContent& content, TReportHandler report);
    ~TPopupForm() override;

    QStatusBar* PopupStatus = nullptr;
    TButton* PreviousButton = nullptr;
    TButton* NextButton = nullptr;
    TButton* DoneButton = nullptr;
    QPlainTextEdit* StatusMemo = nullptr;

    // Whether the cursor is inside the window's outer rectangle, frame included.
    bool ContainsCursor() const;
    // Keeps the option panel's anchored edges at their distances to the
    // client area's, as the panel stood when the window took it in.
    void AnchorPanel(TAnchors anchors);
    // Done takes the keys in a window without an option panel.
    void FocusDoneButton();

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
    void HostPanel(QWidget* panel, int memoHeight);
    void AddControls(const TPopupContent& content, int memoHeight);
    void DescribeForScreenReaders(const TPopupContent& content);
    void NamePanelBoxes(QWidget* panel);
    TButton* AddButton(const char* name, const QString& caption, int left, TAnchors anchors,
                       TPopupReport pressed);
    void Report(TPopupReport report);
    // The cursor left the window or one of its controls; a leave of the
    // window's outer rectangle is reported.
    void CMMouseLeave();
    void KeepOnMonitorWithTheRealFrame();
    bool CursorOnFrame() const;
    void WatchFrame();

    TReportHandler m_report;
    QTimer m_frameWatch;
    std::optional<QRect> m_monitorToKeepTo;
    QPointer<QWidget> m_panel;
    QSize m_clientAroundPanel;
};
