#include "SetupCtrls/THelpForm.h"

#include "SetupCtrls/TBoardImage.h"
#include "platform/FitToControls.h"
#include "platform/RtfReader.h"
#include "platform/TAnchorKeeper.h"
#include "platform/TButton.h"
#include "platform/TLabel.h"
#include "platform/TScreen.h"

#include <QShowEvent>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace {

const QRect HelpRichBounds(0, 24, 305, 73);
const QRect StartButtonBounds(0, 105, 173, 25);
constexpr int ExtraClientHeight = 8;

} // namespace

THelpForm::THelpForm(TForm* host, const QByteArray& helpRtf) : TForm(host, host) {
    SetName(QStringLiteral("HelpForm"));
    SetCaption(QStringLiteral("Instructions for Settings utility"));
    SetStayOnTop(true);
    SetAccessibleDialog(true);
    BuildTitle(HelpRichBounds.width());
    // Created before the text, so that it comes first in tab order.
    BuildStartButton();
    BuildText(helpRtf);
    DescribeForScreenReaders();
    LayOut();
}

// A screen reader reads a dialog's description when the dialog opens, in
// place of its loose labels; the title labels the text instead, so the
// help text is what is read, before the focused Start button.
void THelpForm::DescribeForScreenReaders() {
    HelpLabel->setBuddy(HelpRich);
    setAccessibleDescription(HelpRich->toPlainText());
}

void THelpForm::BuildTitle(int width) {
    HelpLabel = new TLabel(this, ClientArea());
    HelpLabel->SetName(QStringLiteral("HelpLabel"));
    HelpLabel->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    HelpLabel->SetAlignment(taCenter);
    HelpLabel->setTextFormat(Qt::PlainText);
    HelpLabel->setText(QStringLiteral("How to use this program"));
    HelpLabel->setGeometry(0, 0, width, HelpLabel->sizeHint().height());
}

void THelpForm::BuildText(const QByteArray& helpRtf) {
    HelpRich = new QTextEdit(ClientArea());
    HelpRich->setObjectName(QStringLiteral("HelpRich"));
    HelpRich->setReadOnly(true);
    HelpRich->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    HelpRich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = HelpRich->palette();
    palette.setColor(QPalette::Base, QColor(221, 221, 221));
    HelpRich->setPalette(palette);
    ReadRtf(helpRtf, *HelpRich->document());
    // The text is read in at the control's cursor, which ends up after it: show the top.
    HelpRich->moveCursor(QTextCursor::Start);
    HelpRich->setGeometry(HelpRichBounds);
}

void THelpForm::BuildStartButton() {
    StartButton = new TButton(this, ClientArea());
    StartButton->SetName(QStringLiteral("StartButton"));
    StartButton->SetCaption(QStringLiteral("Start"));
    StartButton->SetDefault(true);
    StartButton->SetCancel(true);
    StartButton->setGeometry(StartButtonBounds);
    StartButton->OnClick = [this](TComponent* sender) { StartButtonClick(sender); };
}

void THelpForm::LayOut() {
    const QSize fitted = FitToControls(ClientArea());
    const QSize design(fitted.width(), fitted.height() + ExtraClientHeight);
    StartButton->move((design.width() - StartButton->width()) / 2, StartButton->y());

    TAnchorKeeper* anchors = TAnchorKeeper::Of(ClientArea());
    anchors->Anchor(HelpLabel, akLeft | akTop | akRight, design);
    anchors->Anchor(HelpRich, akLeft | akTop | akRight | akBottom, design);
    anchors->Anchor(StartButton, akBottom, design);

    // Scaled for the monitor that shows the main window, on which the window opens.
    const QSize scaled =
        ScaledClientSize(design, TScreen::MonitorOf(dynamic_cast<const QWidget*>(Owner())).size());
    SetClientWidth(scaled.width());
    SetClientHeight(scaled.height());
    anchors->Realign(scaled);
}

QSize THelpForm::ScaledClientSize(QSize designSize, QSize screenSize) {
    const double factor = std::max(1.0, std::min(screenSize.width() / 800.0, screenSize.height() / 450.0));
    return QSize(static_cast<int>(std::nearbyint(designSize.width() * factor)),
                 static_cast<int>(std::nearbyint(designSize.height() * factor)));
}

void THelpForm::StartButtonClick(TComponent*) {
    hide();
    auto* host = dynamic_cast<TForm*>(Owner());
    if (!host)
        return;
    // The first board image in child order; a class derived from it does not count.
    for (QObject* child : host->ClientArea()->children()) {
        auto* board = qobject_cast<TBoardImage*>(child);
        if (board && board->IsClass("TBoardImage")) {
            board->WMBoardStart(0);
            return;
        }
    }
}

void THelpForm::showEvent(QShowEvent* event) {
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        CenterOverMainWindow();
    }
    TForm::showEvent(event);
}

void THelpForm::CenterOverMainWindow() {
    const auto* host = dynamic_cast<TForm*>(Owner());
    if (!host)
        return;
    const QRect hostFrame = host->frameGeometry();
    const QSize frame = frameGeometry().size();
    move(hostFrame.x() + (hostFrame.width() - frame.width()) / 2,
         hostFrame.y() + (hostFrame.height() - frame.height()) / 2);
}
