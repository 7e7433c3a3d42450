#include "SetupCtrls/TPopupForm.h"

#include "SetupCtrls/ReadOnlyMemo.h"
#include "platform/Guarded.h"
#include "platform/TAnchorKeeper.h"
#include "platform/TButton.h"
#include "platform/TScreen.h"

#include <QComboBox>
#include <QLabel>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QWindow>
#include <algorithm>

using namespace PopupLayout;

namespace {

// A window without a panel counts its outer height as its memo, the status
// bar and this: the buttons with their gaps and the window's caption and borders.
constexpr int PanellessButtonsAndFrame = 64;
// How often the cursor is looked at while it is on the window's frame.
constexpr int FrameWatchInterval = 30;

} // namespace

TPopupForm::TPopupForm(TComponent* owner, QWidget* hostWindow, const TPopupContent& content,
                       TReportHandler report)
    : TForm(owner, hostWindow), m_report(std::move(report)) {
    // A sizeable tool window whose small caption bar has only a close box.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The caption comes first: until a window holds its title, Qt measures
    // the frame of a window with a shown parent one pixel short, and the
    // outer sizes written below would come out a pixel too large.
    SetCaption(content.Caption);
    HostPanel(content.Panel, content.MemoHeight);
    SetWidth(std::max(MinimumWidth, Width()));
    SetHeight(std::max(MinimumHeight, Height()));
    setMinimumSize(size());
    SetTag(content.Tag);
    // The designed place is in the main window's client coordinates, taken
    // from the corner of the monitor that shows the main window.
    const QRect monitor = TScreen::MonitorOf(hostWindow);
    move(monitor.topLeft() + content.Place.value_or(pos()));
    OnClose = [this](TComponent*, TCloseAction&) { Report(TPopupReport::Closed); };
    AddControls(content, content.Panel ? content.MemoHeight : DefaultMemoHeight);
    DescribeForScreenReaders(content);
    move(KeptOnScreen(frameGeometry(), monitor));
    // Until the window manager frames the window, its frame's size is a
    // guess: once known, the window is kept on the monitor once more.
    m_monitorToKeepTo = monitor;
    m_frameWatch.setInterval(FrameWatchInterval);
    connect(&m_frameWatch, &QTimer::timeout, this, [this] { Guarded([this] { WatchFrame(); }); });
}

TPopupForm::~TPopupForm() = default;

// Takes the option panel in at the top of the window and sizes the client area around it.
void TPopupForm::HostPanel(QWidget* panel, int memoHeight) {
    if (!panel) {
        SetWidth(MinimumWidth);
        SetHeight(DefaultMemoHeight + PanellessButtonsAndFrame + StatusHeight);
        return;
    }
    panel->move(0, 0);
    SetClientWidth(panel->width());
    SetClientHeight(panel->height() + PanelGap + memoHeight + MemoFromBottom);
    panel->setParent(ClientArea());
    panel->setVisible(true);
    m_panel = panel;
    m_clientAroundPanel = QSize(ClientWidth(), ClientHeight());
}

void TPopupForm::AnchorPanel(TAnchors anchors) {
    // The client area learns its size only when the window shows: anchor against the size set above.
    if (m_panel)
        TAnchorKeeper::Of(ClientArea())->Anchor(m_panel, anchors, m_clientAroundPanel);
}

void TPopupForm::AddControls(const TPopupContent& content, int memoHeight) {
    const int cw = ClientWidth(), ch = ClientHeight();
    const QSize client(cw, ch);
    TAnchorKeeper* anchors = TAnchorKeeper::Of(ClientArea());

    PopupStatus = new QStatusBar(ClientArea());
    PopupStatus->setObjectName(QStringLiteral("PopupStatus"));
    PopupStatus->setGeometry(0, ch - StatusHeight, cw, StatusHeight);
    anchors->Anchor(PopupStatus, akLeft | akRight | akBottom, client);

    PreviousButton = AddButton("PreviousButton", QStringLiteral("Previous"), PreviousLeft(cw),
                               akLeft | akBottom, TPopupReport::PreviousPressed);
    NextButton = AddButton("NextButton", QStringLiteral("Next"), NextLeft(cw), TAnchors(akBottom),
                           TPopupReport::NextPressed);
    DoneButton = AddButton("DoneButton", QStringLiteral("Done"), DoneLeft(cw), akRight | akBottom,
                           TPopupReport::DonePressed);

    StatusMemo =
        NewReadOnlyMemo(ClientArea(), QStringLiteral("StatusMemo"),
                        QRect(Margin, ch - MemoFromBottom - memoHeight, cw - 2 * Margin, memoHeight));
    if (content.Panel)
        StatusMemo->setPlainText(content.Lines.join(QLatin1Char('\n')));
    anchors->Anchor(StatusMemo, akLeft | akTop | akRight | akBottom, client);
}

// What the window's controls are to a screen reader: the option's box named
// by the option, the walk's buttons by where they go, and the option's text
// as a stop of the Tab key with a caret, so that it can be read line by line
// or whole.
void TPopupForm::DescribeForScreenReaders(const TPopupContent& content) {
    NamePanelBoxes(content.Panel);
    PreviousButton->setAccessibleName(QStringLiteral("Previous: ") + content.PreviousCaption);
    NextButton->setAccessibleName(QStringLiteral("Next: ") + content.NextCaption);
    StatusMemo->setAccessibleName(QStringLiteral("Explanation"));
    StatusMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    StatusMemo->setFocusPolicy(Qt::StrongFocus);
}

// Screen readers name a combo box by the label that names it as its buddy.
// The option's name is the window's caption, drawn in no label of the panel:
// a label that is never shown carries it.
void TPopupForm::NamePanelBoxes(QWidget* panel) {
    if (!panel)
        return;
    for (QComboBox* box : panel->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
        const QString labelName = box->objectName() + QStringLiteral("ScreenReaderName");
        if (panel->findChild<QLabel*>(labelName, Qt::FindDirectChildrenOnly))
            continue;
        auto* name = new QLabel(Caption(), panel);
        name->setObjectName(labelName);
        name->setBuddy(box);
        name->hide();
    }
}

TButton* TPopupForm::AddButton(const char* name, const QString& caption, int left, TAnchors anchors,
                               TPopupReport pressed) {
    auto* button = new TButton(this, ClientArea());
    button->SetName(QLatin1String(name));
    button->SetCaption(caption);
    button->setGeometry(left, ClientHeight() - ButtonsFromBottom, ButtonWidth, ButtonHeight);
    button->OnClick = [this, pressed](TComponent*) { Report(pressed); };
    TAnchorKeeper::Of(ClientArea())->Anchor(button, anchors, QSize(ClientWidth(), ClientHeight()));
    return button;
}

void TPopupForm::Report(TPopupReport report) {
    if (m_report)
        m_report(report);
}

void TPopupForm::FocusDoneButton() {
    DoneButton->setFocus();
}

QPoint TPopupForm::KeptOnScreen(QRect outer, QRect monitor) {
    QPoint place = outer.topLeft();
    if (place.x() < monitor.left())
        place.setX(monitor.left());
    else if (place.x() + outer.width() > monitor.left() + monitor.width())
        place.setX(monitor.left() + monitor.width() - outer.width());
    if (place.y() < monitor.top())
        place.setY(monitor.top());
    else if (place.y() + outer.height() > monitor.top() + monitor.height())
        place.setY(monitor.top() + monitor.height() - outer.height());
    return place;
}

bool TPopupForm::ContainsCursor() const {
    return frameGeometry().contains(TScreen::CursorPos());
}

void TPopupForm::Activated(bool active) {
    TForm::Activated(active);
    Report(active ? TPopupReport::Activated : TPopupReport::Deactivated);
}

void TPopupForm::leaveEvent(QEvent* event) {
    Guarded([this] { CMMouseLeave(); });
    TForm::leaveEvent(event);
}

void TPopupForm::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    Guarded([this] { KeepOnMonitorWithTheRealFrame(); });
}

void TPopupForm::KeepOnMonitorWithTheRealFrame() {
    if (!m_monitorToKeepTo || !windowHandle() || windowHandle()->frameMargins().isNull())
        return;
    const QRect monitor = *m_monitorToKeepTo;
    m_monitorToKeepTo.reset();
    const QPoint kept = KeptOnScreen(frameGeometry(), monitor);
    if (kept != frameGeometry().topLeft())
        move(kept);
}

void TPopupForm::hideEvent(QHideEvent* event) {
    m_frameWatch.stop();
    TForm::hideEvent(event);
}

void TPopupForm::CMMouseLeave() {
    if (ContainsCursor()) {
        FollowCursorOnFrame();
        return;
    }
    Report(TPopupReport::CursorLeft);
}

bool TPopupForm::CursorOnFrame() const {
    return ContainsCursor() && !geometry().contains(TScreen::CursorPos());
}

void TPopupForm::FollowCursorOnFrame() {
    if (isVisible() && CursorOnFrame())
        m_frameWatch.start();
}

void TPopupForm::WatchFrame() {
    if (CursorOnFrame())
        return;
    m_frameWatch.stop();
    // Back in the client area Qt reports the next leave itself.
    if (!geometry().contains(TScreen::CursorPos()))
        CMMouseLeave();
}
