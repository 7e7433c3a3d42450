#include "SetupCtrls/TPopupForm.h"

#include "SetupCtrls/ReadOnlyMemo.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/TAnchorKeeper.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TScreen.h"

#include <QComboBox>
#include <QLabel>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QWindow>
#include <algorithm>

namespace {

// The window's client area, top to bottom: the option panel, a gap of
// PanelGap, the memo, a gap of Margin, the row of buttons, the status bar.
// Margin also keeps the memo and the buttons off the left and right edges.
constexpr int DefaultMemoHeight = 58;
constexpr int MinimumWidth = 194;
constexpr int MinimumHeight = 122;
constexpr int StatusHeight = 19;
constexpr int ButtonWidth = 58;
constexpr int ButtonHeight = 25;
constexpr int Margin = 6;
constexpr int PanelGap = 1;
// From the buttons' top, and from the memo's bottom, to the client area's bottom.
constexpr int ButtonsFromBottom = ButtonHeight + StatusHeight;
constexpr int MemoFromBottom = ButtonsFromBottom + Margin;
// A window without a panel counts its outer height as its memo, the status
// bar and this: the buttons with their gaps and the window's caption and borders.
constexpr int PanellessButtonsAndFrame = 64;
// A window without a panel stands this far below the board image.
constexpr int BelowBoard = 38;
// How often the cursor is looked at while it is on the window's frame.
constexpr int FrameWatchInterval = 30;

// The window that holds the highlight's board: the popup stays above it and goes with it.
QWidget* HostWindow(TBoardHighlight* highlight) {
    QWidget* parent = highlight->Parent();
    return parent ? parent->window() : nullptr;
}

} // namespace

TPopupForm::TPopupForm(TBoardHighlight* builder) : TForm(builder, HostWindow(builder)), m_highlight(builder) {
    // A sizeable tool window whose small caption bar has only a close box.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The caption comes first: until a window holds its title, Qt measures
    // the frame of a window with a shown parent one pixel short, and the
    // outer sizes written below would come out a pixel too large.
    SetCaption(builder->PopupCaption());
    int memoHeight = DefaultMemoHeight;
    const QPoint panelPlace = HostPanel(memoHeight);
    SetWidth(std::max(MinimumWidth, Width()));
    SetHeight(std::max(MinimumHeight, Height()));
    setMinimumSize(size());
    SetTag(static_cast<int>(builder->HighlightType()));
    // The designed place is in the main window's client coordinates, taken
    // from the corner of the monitor that shows the main window.
    const QRect monitor = TScreen::MonitorOf(HostWindow(builder));
    move(monitor.topLeft() + DesignedPosition(panelPlace));
    OnClose = [builder](TComponent* sender, TCloseAction&) { builder->PopupClose(sender); };
    AddControls(memoHeight);
    DescribeForScreenReaders();
    move(KeptOnScreen(frameGeometry(), monitor));
    // Until the window manager frames the window, its frame's size is a
    // guess: once known, the window is kept on the monitor once more.
    m_monitorToKeepTo = monitor;
    m_frameWatch.setInterval(FrameWatchInterval);
    connect(&m_frameWatch, &QTimer::timeout, this, [this] { Guarded([this] { WatchFrame(); }); });
}

TPopupForm::~TPopupForm() = default;

// Takes the option panel in at the top of the window and sizes the client
// area around it; returns the panel's place on the main window.
QPoint TPopupForm::HostPanel(int& memoHeight) {
    TRadioPanel* panel = m_highlight->RadioPanel();
    if (!panel) {
        SetWidth(MinimumWidth);
        SetHeight(DefaultMemoHeight + PanellessButtonsAndFrame + StatusHeight);
        return QPoint(0, 0);
    }
    memoHeight = panel->MemoHeight();
    OnActivate = panel->OnActivate;
    OnDeactivate = panel->OnDeactivate;
    const QPoint place = panel->pos();
    panel->move(0, 0);
    SetClientWidth(panel->width());
    SetClientHeight(panel->height() + PanelGap + memoHeight + MemoFromBottom);
    panel->setParent(ClientArea());
    panel->SetVisible(true);
    panel->SetAnchors(panel->FinalAnchors());
    panel->SetHosted();
    // The client area learns its size only when the window shows: anchor against the size set above.
    TAnchorKeeper::Of(ClientArea())->Anchor(panel, panel->Anchors(), QSize(ClientWidth(), ClientHeight()));
    return place;
}

QPoint TPopupForm::DesignedPosition(QPoint panelPlace) const {
    QWidget* parent = m_highlight->Parent();
    if (!parent)
        return pos();
    const auto* board = qobject_cast<const TBoardImage*>(parent);
    const bool exactBoard = m_highlight->Parent()->IsClass("TBoardImage");
    if (m_highlight->RadioPanel() && exactBoard)
        return QPoint(board->x() - (board->DesignLeft() - panelPlace.x()),
                      board->y() - (board->DesignTop() - panelPlace.y()));
    if (m_highlight->RadioPanel())
        return parent->pos();
    return QPoint(parent->x(), parent->y() + parent->height() + BelowBoard);
}

void TPopupForm::AddControls(int memoHeight) {
    const int cw = ClientWidth(), ch = ClientHeight();
    const int buttonsTop = ch - ButtonsFromBottom;
    const QSize client(cw, ch);
    TAnchorKeeper* anchors = TAnchorKeeper::Of(ClientArea());

    PopupStatus = new QStatusBar(ClientArea());
    PopupStatus->setObjectName(QStringLiteral("PopupStatus"));
    PopupStatus->setGeometry(0, ch - StatusHeight, cw, StatusHeight);
    anchors->Anchor(PopupStatus, akLeft | akRight | akBottom, client);

    PreviousButton = AddButton("PreviousButton", QStringLiteral("Previous"),
                               QRect(Margin, buttonsTop, ButtonWidth, ButtonHeight), akLeft | akBottom,
                               &TBoardHighlight::PreviousClick);
    NextButton = AddButton("NextButton", QStringLiteral("Next"),
                           QRect((cw - ButtonWidth) / 2, buttonsTop, ButtonWidth, ButtonHeight),
                           TAnchors(akBottom), &TBoardHighlight::NextClick);
    DoneButton = AddButton("DoneButton", QStringLiteral("Done"),
                           QRect(cw - Margin - ButtonWidth, buttonsTop, ButtonWidth, ButtonHeight),
                           akRight | akBottom, &TBoardHighlight::DoneClick);

    StatusMemo =
        NewReadOnlyMemo(ClientArea(), QStringLiteral("StatusMemo"),
                        QRect(Margin, ch - MemoFromBottom - memoHeight, cw - 2 * Margin, memoHeight));
    if (TRadioPanel* panel = m_highlight->RadioPanel())
        StatusMemo->setPlainText(panel->Lines().join(QLatin1Char('\n')));
    anchors->Anchor(StatusMemo, akLeft | akTop | akRight | akBottom, client);
}

// What the window's controls are to a screen reader: the option's box named
// by the option, the walk's buttons by where they go, and the option's text
// as a stop of the Tab key with a caret, so that it can be read line by line
// or whole.
void TPopupForm::DescribeForScreenReaders() {
    NamePanelBoxes();
    PreviousButton->setAccessibleName(QStringLiteral("Previous: ") + m_highlight->WalkTargetCaption(-1));
    NextButton->setAccessibleName(QStringLiteral("Next: ") + m_highlight->WalkTargetCaption(+1));
    StatusMemo->setAccessibleName(QStringLiteral("Explanation"));
    StatusMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    StatusMemo->setFocusPolicy(Qt::StrongFocus);
}

// Screen readers name a combo box by the label that names it as its buddy.
// The option's name is the window's caption, drawn in no label of the panel:
// a label that is never shown carries it.
void TPopupForm::NamePanelBoxes() {
    TRadioPanel* panel = m_highlight->RadioPanel();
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

TButton* TPopupForm::AddButton(const char* name, const QString& caption, const QRect& bounds,
                               TAnchors anchors, void (TBoardHighlight::*handler)(TComponent*)) {
    auto* button = new TButton(this, ClientArea());
    button->SetName(QLatin1String(name));
    button->SetCaption(caption);
    button->setGeometry(bounds);
    TBoardHighlight* highlight = m_highlight;
    button->OnClick = [highlight, handler](TComponent* sender) { (highlight->*handler)(sender); };
    TAnchorKeeper::Of(ClientArea())->Anchor(button, anchors, QSize(ClientWidth(), ClientHeight()));
    return button;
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

bool TPopupForm::CursorEntered() const {
    return m_highlight->CursorEntered();
}

void TPopupForm::Activated(bool active) {
    TForm::Activated(active);
    m_highlight->PopupActivated(active);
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
    const QPoint local = TScreen::CursorPos() - QPoint(Left(), Top());
    if (QRect(0, 0, Width(), Height()).contains(local)) {
        FollowCursorOnFrame();
        return;
    }
    m_highlight->PopupCursorLeft();
}

bool TPopupForm::CursorOnFrame() const {
    const QPoint cursor = TScreen::CursorPos();
    return frameGeometry().contains(cursor) && !geometry().contains(cursor);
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
