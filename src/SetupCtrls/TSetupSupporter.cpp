/*
 * Builds the header line and the windows once the application falls idle, then does its timed work
 * on a single 100 ms timer. AppIdle leads to BuildWindows, which marks the help window as pending
 * and starts the timer; the next tick shows that window, and later ticks run calibration while it
 * is switched on. m_helpPending and m_calibrating together decide whether the timer runs, so a
 * change to either has to be followed by UpdateTimer. The identity texts and OnGetCardString are
 * read during the build, so they have to be set before it.
 */
#include "SetupCtrls/TSetupSupporter.h"

#include "SetupCtrls/HelpTexts.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TPCIForm.h"
#include "SetupCtrls/TTechForm.h"
#include "driver/LLTALDRV.h"
#include "platform/TAnchorKeeper.h"
#include "platform/TButton.h"
#include "platform/TEventTable.h"
#include "platform/TForm.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "platform/TMessageWindow.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr int TimerId = 1;
constexpr int TimerPeriodMs = 100;

// A handler that calls method on supporter while the supporter lives; the
// windows and the menu command that hold it belong to the main window and
// may outlive the supporter.
TNotifyEvent Bound(TSetupSupporter* supporter, void (TSetupSupporter::*method)(TComponent*)) {
    return [guard = QPointer<TSetupSupporter>(supporter), method](TComponent* sender) {
        if (guard)
            (guard.data()->*method)(sender);
    };
}

} // namespace

TSetupSupporter::TSetupSupporter(TComponent* owner)
    : TComponent(owner),
      m_messageWindow(new TMessageWindow([this](int timerId) { TimerMessage(timerId); }, this)) {
    // The owner's QObject becomes the Qt parent too, so Qt deletes the supporter along with it.
    setParent(owner ? owner->Object() : nullptr);
}

TSetupSupporter::~TSetupSupporter() {
    // Calibration off and the timer with it; a destructor cannot report a
    // refused timer, and the message window goes next anyway.
    m_calibrating = false;
    m_messageWindow->KillTimer(TimerId);
    // Deleted by hand while the supporter is still whole, because the window's callback captures
    // this.
    delete m_messageWindow;
}

const TEventTable& TSetupSupporter::Events() const {
    // OnBeginCalib is bound through its setter, since assigning it must also restart the timer;
    // the other two are plain members.
    static constexpr TEventTable::TEntry events[] = {
        {"OnBeginCalib", &BindThroughSetter<TSetupSupporter, &TSetupSupporter::SetOnBeginCalib>},
        {"OnStopButtonClick", &BindMember<TSetupSupporter, &TSetupSupporter::OnStopButtonClick>},
        {"OnStartButtonClick", &BindMember<TSetupSupporter, &TSetupSupporter::OnStartButtonClick>},
    };
    static const TEventTable table{events, &TComponent::Events()};
    return table;
}

void TSetupSupporter::SetChannelsValue(int value) {
    // Checked while still an int: the cast alone would turn 256 into 0 and -1 into 255.
    if (value < 0 || value > 255)
        throw std::out_of_range("Channels must lie between 0 and 255");
    SetChannels(static_cast<quint8>(value));
}

QString TSetupSupporter::CardName() const {
    return HelpTexts::CardName(m_cardNameA, m_cardNameB, m_useCardNameB);
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent handler) {
    // Stored before the timer is touched, so the new handler stays in place even if UpdateTimer
    // throws.
    m_onBeginCalib = std::move(handler);
    UpdateTimer();
}

void TSetupSupporter::AppIdle(TApplication* Sender, bool&) {
    // Removed before the build, so that an exception from BuildWindows does not leave the idle
    // handler installed.
    if (Sender)
        Sender->SetOnIdle(nullptr);
    BuildWindows();
}

TForm* TSetupSupporter::HostForm() const {
    // The owner's type is checked only here, at the build; the constructor accepts any owner.
    auto* host = dynamic_cast<TForm*>(Owner());
    if (!host)
        throw std::logic_error("The setup supporter must sit on a form.");
    return host;
}

void TSetupSupporter::BuildWindows() {
    // Marked first: a build that fails half-way is not tried again.
    if (std::exchange(m_windowsBuilt, true))
        return;
    TForm* host = HostForm();
    const QString cardName = CardName();
    BuildHeaderLabel(host);
    m_helpForm = new THelpForm(host, HelpTexts::HelpRtf({m_companyName, cardName, m_bSeries, m_multiPort,
                                                         static_cast<bool>(OnGetCardString)}));
    m_techForm = new TTechForm(host, HelpTexts::SupportText(m_companyName, m_callHow),
                               Bound(this, &TSetupSupporter::CloseButtonClick));
    // Stays true without OnGetCardString, so the header is told of missing cards only after a
    // search was made.
    bool cardsFound = true;
    if (OnGetCardString) {
        AddDisplayPCICommand(host);
        BuildCardList(host);
        cardsFound = FillCardList();
    }
    m_headerLabel->setText(HelpTexts::HeaderText(cardName, m_bSeries, cardsFound));
    // Docked a second time because the height comes from sizeHint(), and the label was still empty
    // when BuildHeaderLabel docked it.
    DockHeaderLabel();
    m_helpPending = true;
    UpdateTimer();
}

void TSetupSupporter::BuildHeaderLabel(TForm* host) {
    m_headerLabel = new TLabel(host, host->ClientArea());
    m_headerLabel->SetName(QStringLiteral("HeaderLabel"));
    m_headerLabel->setTextFormat(Qt::PlainText);
    m_headerLabel->SetAlignment(taCenter);
    m_headerLabel->setFont(QFont(QStringLiteral("Tahoma"), 18, QFont::Bold));
    QPalette palette = m_headerLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_headerLabel->setPalette(palette);
    DockHeaderLabel();
    m_headerLabel->show();
}

// Across the top of the client area, as high as its font makes it.
void TSetupSupporter::DockHeaderLabel() {
    QWidget* client = m_headerLabel->parentWidget();
    m_headerLabel->setGeometry(0, 0, client->width(), m_headerLabel->sizeHint().height());
    TAnchorKeeper::Of(client)->Anchor(m_headerLabel, akLeft | akTop | akRight);
}

// Without a menu, or without an item captioned exactly "&File", the command is left out silently.
// Its caption is fixed here, so a later change of card name does not reach it.
void TSetupSupporter::AddDisplayPCICommand(TForm* host) {
    const TMainMenu* menu = host->Menu();
    if (!menu)
        return;
    const auto& items = menu->Items();
    const auto file = std::find_if(items.begin(), items.end(), [](const TMenuItem* item) {
        return item->Caption() == QLatin1String("&File");
    });
    if (file == items.end())
        return;
    auto* command = new TMenuItem(host);
    command->SetName(QStringLiteral("DisplayPCI"));
    command->SetCaption(QStringLiteral("Display ") + CardName() + QStringLiteral(" Cards Installed"));
    command->OnClick = Bound(this, &TSetupSupporter::DisplayPCIClick);
    (*file)->Insert(0, command);
}

void TSetupSupporter::BuildCardList(TForm* host) {
    m_pciForm = new TPCIForm(host, CardName(), Bound(this, &TSetupSupporter::CloseButtonClick));
    m_pciForm->Show();
}

// Fills the installed-cards list; true when at least one card line was added.
bool TSetupSupporter::FillCardList() {
    QPlainTextEdit* memo = m_pciForm->PCIMemo;
    BindDriverLibrary();
    const std::int32_t count = CardCount();
    bool found = false;
    if (count > 0) {
        memo->clear();
        for (std::int32_t index = 0; index < count; ++index) {
            // Copied and tested anew for each card, since the handler is host code that may
            // reassign or clear OnGetCardString while it runs.
            const TPCIEvent handler = OnGetCardString;
            const QString line = handler ? handler(this, index) : QString();
            // Empty lines do not count as cards: three cards with one empty line give two lines in
            // the memo, while three empty lines end in "No Card Found".
            if (line.isEmpty())
                continue;
            memo->appendPlainText(line);
            found = true;
        }
    }
    if (!found)
        memo->setPlainText(QStringLiteral("No Card Found"));
    return found;
}

void TSetupSupporter::UpdateTimer() {
    m_messageWindow->KillTimer(TimerId);
    // One flag is enough to start the timer again; with both false it stays off and nothing can be
    // thrown.
    if ((m_helpPending || m_calibrating) && !m_messageWindow->SetTimer(TimerId, TimerPeriodMs))
        throw EOutOfResources("Not enough timers available");
}

bool TSetupSupporter::TimerRunning() const {
    return m_messageWindow->TimerRunning(TimerId);
}

void TSetupSupporter::TimerMessage(int timerId) {
    if (timerId != TimerId)
        return;
    // A tick waits while an error report or another modal window is open, so
    // that a handler failing on every tick cannot stack up message boxes.
    if (QApplication::activeModalWidget())
        return;
    TimerTick();
}

void TSetupSupporter::TimerTick() {
    // Help goes first. If calibration was switched on before the help window appeared, this tick
    // only shows the window, and UpdateTimer keeps the timer going so that calibration starts one
    // period later. Without calibration the same call stops the timer.
    if (m_helpPending) {
        if (m_helpForm)
            m_helpForm->Show();
        m_helpPending = false;
        UpdateTimer();
        return;
    }
    CalibrationTick();
}

void TSetupSupporter::SetCalibrating(bool calibrating) {
    // A repeated call with the same value must not restart the period of a running timer.
    if (calibrating == m_calibrating)
        return;
    m_calibrating = calibrating;
    UpdateTimer();
}

TLabel* TSetupSupporter::HeaderLabel() const {
    return m_headerLabel;
}

THelpForm* TSetupSupporter::HelpForm() const {
    return m_helpForm;
}

TTechForm* TSetupSupporter::TechForm() const {
    return m_techForm;
}

TPCIForm* TSetupSupporter::PCIForm() const {
    return m_pciForm;
}

void TSetupSupporter::CloseButtonClick(TComponent* Sender) {
    // The window is hidden and not destroyed, so it keeps its contents and DisplayPCIClick can
    // show it again. A sender that is no widget is ignored.
    if (auto* button = dynamic_cast<QWidget*>(Sender))
        button->window()->hide();
}

void TSetupSupporter::DisplayPCIClick(TComponent*) {
    if (m_pciForm)
        m_pciForm->Show();
}

void TSetupSupporter::AddCalibRecord(const TCalibRecord& record) {
    if (m_calibRecords.size() >= MaxCalibRecords)
        throw std::length_error("At most 256 calibration records can be registered.");
    m_calibRecords.push_back(record);
}

void TSetupSupporter::RemoveCalibRecord(const TCalibRecord& record) {
    // A record registered twice stays registered once after this call.
    const auto it = std::find(m_calibRecords.begin(), m_calibRecords.end(), record);
    if (it != m_calibRecords.end())
        m_calibRecords.erase(it);
}

void TSetupSupporter::StopCalibration() {
    // The buttons are reset even when calibration is already off. ReportMissingCalibString and
    // AskAfterTotalFailure depend on this, as both switch it off before they come here.
    if (m_changeButtons) {
        for (const TCalibRecord& record : m_calibRecords) {
            // A record refers to the place where the host keeps its control, so two things may be
            // null: that reference, and the control found there now.
            TButton* button = record.CalibButton ? *record.CalibButton : nullptr;
            if (!button)
                continue;
            button->OnClick = OnStartButtonClick;
            button->SetCaption(QStringLiteral("Start"));
        }
    }
    SetCalibrating(false);
}

void TSetupSupporter::WriteChannelLine(quint8 channel, const QString& text) {
    const QString line = QStringLiteral("Channel ") + QString::number(channel) + u'\t' + text;
    for (const TCalibRecord& record : m_calibRecords) {
        QListWidget* list = record.ListControl ? *record.ListControl : nullptr;
        if (!list)
            continue;
        // A list shorter than the channels grows to hold the line at its index.
        while (list->count() <= channel)
            list->addItem(QString());
        // For channel 5 and a list of two items, the loop above has added four empty ones, at
        // indexes 2 to 5, so this item exists.
        list->item(channel)->setText(line);
    }
}

void TSetupSupporter::CalibrationTick() {
    // Called through a local copy, so that a handler which replaces OnBeginCalib does not destroy
    // the function it is running in.
    const TNotifyEvent beginCalib = m_onBeginCalib;
    if (beginCalib)
        beginCalib(this);
    // Read after OnBeginCalib has run, so a handler assigned there already serves this tick.
    const TCalibEvent getCalibString = OnGetCalibString;
    if (!getCalibString) {
        ReportMissingCalibString();
        return;
    }
    HideCalibControls();
    // One flag passes by reference through the calls for all channels. With 8 channels, a single
    // call that clears it prevents the failure question, provided no later call sets it again.
    bool itsAllBad = true;
    for (int channel = 0; channel < m_channels; ++channel) {
        const quint8 number = static_cast<quint8>(channel);
        WriteChannelLine(number, getCalibString(this, number, itsAllBad));
    }
    if (itsAllBad)
        AskAfterTotalFailure();
}

void TSetupSupporter::HideCalibControls() {
    for (const TCalibRecord& record : m_calibRecords)
        if (QWidget* control = record.HideControl ? *record.HideControl : nullptr)
            control->hide();
}

void TSetupSupporter::ReportMissingCalibString() {
    // The timer stops before the box opens, so no tick falls due while it waits. StopCalibration
    // then has only the buttons left to reset.
    SetCalibrating(false);
    TMessageBoxRequest request;
    request.Text = QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned.");
    request.Caption = QStringLiteral("OnGetCalibString Not Assigned");
    request.Icon = QMessageBox::Warning;
    request.Buttons = QMessageBox::Ok;
    TApplication::MessageBox(request);
    StopCalibration();
}

void TSetupSupporter::AskAfterTotalFailure() {
    SetCalibrating(false);
    TMessageBoxRequest request;
    request.Text =
        QStringLiteral("Total A/D failure. The card may not be installed, or it may be installed at "
                       "a different base address.");
    request.Caption = QStringLiteral("Total A/D failure");
    request.Icon = QMessageBox::Warning;
    request.Buttons = QMessageBox::Retry | QMessageBox::Cancel;
    // Pressing Enter therefore ends calibration instead of repeating it.
    request.DefaultButton = QMessageBox::Cancel;
    // Retry starts a fresh period, so the next attempt comes about 100 ms after the answer; the
    // buttons are left as they are. Any other answer resets them.
    if (TApplication::MessageBox(request) == QMessageBox::Retry)
        SetCalibrating(true);
    else
        StopCalibration();
}
