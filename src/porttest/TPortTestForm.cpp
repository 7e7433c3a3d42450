/*
 * Lets the user run a loopback test on one serial port and watch it rate by rate. Start builds a
 * TLoopbackRun and a thread for it; the thread posts queued calls back to the window, where
 * RateStarted and RateEnded fill the progress bar and table and Ended shows the verdict. The
 * widgets are touched on the window's thread only. m_thread doubles as the running flag: it is set
 * in Start and cleared in StopThread, and UpdateButtons has to follow for the buttons to agree
 * with it. StopThread must finish before m_run or the form goes, since the thread uses both.
 */
#include "porttest/TPortTestForm.h"

#include "platform/Guarded.h"
#include "platform/ReadOnlyTable.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "ports/PortVerdict.h"
#include "porttest/LoopbackText.h"
#include "porttest/TPlugDrawing.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// In the order of TColumn, whose values colRate to colResult index these six titles; a column
// added to one has to be added to the other at the same place.
const char* const ColumnTitles[] = {"Rate", "Sent", "Back", "First difference", "Line errors", "Result"};

// Leaving out Qt::ItemIsEditable keeps the user from typing into a result. The item belongs to the
// table once setItem takes it.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Plain text is forced because Qt would otherwise guess, and text that looks like markup would be
// drawn as rich text.
QLabel* TextLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// BuildControls comes before everything that touches a widget: SetVerdict alone writes to
// VerdictLabel, CancelButton and StartButton. ShowLoopChoice is called by hand because no toggle
// has happened yet, and it hides the plug's drawing and text while the internal loopback is
// chosen.
TPortTestForm::TPortTestForm(TForm* host, const TCardPort& port, std::optional<int> chosenBaudBase,
                             const QString& clockSetting, const QString& protocol)
    : TForm(host, host), m_port(port), m_chosenBaudBase(chosenBaudBase), m_clockSetting(clockSetting) {
    SetName(QStringLiteral("PortTestForm"));
    SetCaption(QStringLiteral("Test %1").arg(port.Device));
    SetStayOnTop(true);
    SetAccessibleDialog(true);
    BuildControls();
    PlugDrawing->SetProtocol(protocol);
    PlugLabel->setText(TPlugDrawing::Description(PlugDrawing->Protocol()));
    ShowLoopChoice();
    SetVerdict(QStringLiteral("Start sends a pattern at each rate and times what comes back."));
    UpdateButtons();
    SetClientWidth(720);
    SetClientHeight(560);
}

// Members are destroyed after this body, so the thread has to be finished here, while m_run still
// exists. Calls it posted that have not run yet are dropped by Qt along with their receiver.
TPortTestForm::~TPortTestForm() {
    StopThread();
}

void TPortTestForm::BuildControls() {
    auto* layout = new QVBoxLayout(ClientArea());
    PortLabel = TextLabel("PortLabel", ClientArea());
    QString about = QStringLiteral("%1 (PCI slot %2): Linux uses a baud base of %3")
                        .arg(m_port.Device, m_port.Slot, PortVerdict::Rate(m_port.BaudBase));
    about += m_chosenBaudBase ? QStringLiteral("; the clock setting chosen is %1, which needs %2.")
                                    .arg(m_clockSetting, PortVerdict::Rate(*m_chosenBaudBase))
                              : QStringLiteral("; no clock setting is chosen.");
    PortLabel->setText(about);
    layout->addWidget(PortLabel);
    BuildLoopChoice(layout);

    Progress = new QProgressBar(ClientArea());
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("Progress of the test"));
    // The same list of rates that Start will count, so the bar shows the right total before the
    // first test too.
    Progress->setRange(0, int(TLoopbackRun::Rates(MostRate()).size()));
    Progress->setValue(0);
    Progress->setFormat(QStringLiteral("%v of %m rates"));
    layout->addWidget(Progress);

    QStringList titles;
    for (const char* title : ColumnTitles)
        titles << QString::fromLatin1(title);
    ResultTable = ReadOnlyTable(QStringLiteral("ResultTable"), QStringLiteral("Result of each rate"), titles,
                                colResult, ClientArea());
    layout->addWidget(ResultTable, 1);

    VerdictLabel = TextLabel("VerdictLabel", ClientArea());
    // Its name is its text, which screen readers hear change.
    VerdictLabel->setAccessibleDescription(QStringLiteral("Verdict"));
    layout->addWidget(VerdictLabel);
    // Comes last because the tab order set there names the radio buttons and ResultTable, which
    // must exist by then.
    BuildButtons(layout);
}

void TPortTestForm::BuildLoopChoice(QVBoxLayout* layout) {
    InternalButton =
        new QRadioButton(QStringLiteral("&Internal loopback: the UART's own, no plug needed"), ClientArea());
    InternalButton->setObjectName(QStringLiteral("InternalButton"));
    InternalButton->setChecked(true);
    PlugButton = new QRadioButton(
        QStringLiteral("Loopback &plug: also the line drivers and the protocol and termination jumpers"),
        ClientArea());
    PlugButton->setObjectName(QStringLiteral("PlugButton"));
    auto* group = new QButtonGroup(this);
    group->addButton(InternalButton);
    group->addButton(PlugButton);
    // One connection covers both choices: the group is exclusive, so checking InternalButton
    // unchecks PlugButton, and that toggles it as well.
    connect(PlugButton, &QRadioButton::toggled, this, [this] { Guarded([this] { ShowLoopChoice(); }); });
    layout->addWidget(InternalButton);
    layout->addWidget(PlugButton);
    auto* plugRow = new QHBoxLayout;
    PlugDrawing = new TPlugDrawing(ClientArea());
    PlugDrawing->setFixedSize(PlugDrawing->sizeHint());
    plugRow->addWidget(PlugDrawing);
    PlugLabel = TextLabel("PlugLabel", ClientArea());
    plugRow->addWidget(PlugLabel, 1);
    layout->addLayout(plugRow);
}

void TPortTestForm::BuildButtons(QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* created = new TButton(this, ClientArea());
        created->SetName(QString::fromLatin1(name));
        created->SetCaption(caption);
        buttons->addWidget(created);
        return created;
    };
    StartButton = button("StartButton", QStringLiteral("&Start"));
    StartButton->SetDefault(true);
    StartButton->OnClick = [this](TComponent*) { Start(); };
    CancelButton = button("CancelButton", QStringLiteral("&Cancel test"));
    CancelButton->OnClick = [this](TComponent*) { Cancel(); };
    // The stretch takes the spare width, which sets Close apart at the far end of the row.
    buttons->addStretch();
    CloseButton = button("CloseButton", QStringLiteral("Close"));
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TComponent*) { close(); };
    layout->addLayout(buttons);
    // Qt's own order follows creation and would reach the table, built earlier, before Start. This
    // chain puts the table after the buttons that run the test, and Close at the end.
    setTabOrder(InternalButton, PlugButton);
    setTabOrder(PlugButton, StartButton);
    setTabOrder(StartButton, CancelButton);
    setTabOrder(CancelButton, ResultTable);
    setTabOrder(ResultTable, CloseButton);
}

void TPortTestForm::ShowLoopChoice() {
    const bool plug = PlugButton->isChecked();
    PlugDrawing->setVisible(plug);
    PlugLabel->setVisible(plug);
}

// A call during a test does nothing. Otherwise the last run, report and table rows are discarded
// first, so Report() stays empty until the new test ends.
void TPortTestForm::Start() {
    if (Running())
        return;
    const int most = MostRate();
    // Replacing m_run destroys the earlier run. That is possible here because Running() was false,
    // which means StopThread has already waited for the thread that used it.
    m_run = std::make_unique<TLoopbackRun>(TLoopbackRun::TOptions{
        QFile::encodeName(m_port.Device).toStdString(),
        PlugButton->isChecked() ? TLoopbackRun::TLoop::Plug : TLoopbackRun::TLoop::Internal, most});
    m_report.reset();
    ResultTable->setRowCount(0);
    Progress->setRange(0, int(TLoopbackRun::Rates(most).size()));
    Progress->setValue(0);
    SetVerdict(QStringLiteral("Testing %1...").arg(m_port.Device));
    // The thread gets the bare pointer; m_run keeps the ownership and is not replaced while
    // m_thread is set.
    TLoopbackRun* run = m_run.get();
    // The thread hands its news to the window's thread; news for a window
    // that is gone is dropped with it.
    m_thread = QThread::create([this, run] {
        // Run works on the new thread and calls back there, with a null result when a rate starts
        // and the rate's result when it ends. Each call is only queued for the window, so the
        // thread does not wait for it, and the result is copied because the queued call runs
        // later.
        const TLoopbackRun::TReport report =
            run->Run([this](int index, int count, const TRateResult* finished) {
                if (finished)
                    QMetaObject::invokeMethod(
                        this,
                        [this, index, count, result = *finished] {
                            Guarded([&] { RateEnded(index, count, result); });
                        },
                        Qt::QueuedConnection);
                else
                    QMetaObject::invokeMethod(
                        this, [this, index, count] { Guarded([&] { RateStarted(index, count); }); },
                        Qt::QueuedConnection);
            });
        // Posted after Run has returned, so it is queued behind the calls for the rates, and the
        // window has shown each row before Ended runs.
        QMetaObject::invokeMethod(
            this, [this, report] { Guarded([&] { Ended(report); }); }, Qt::QueuedConnection);
    });
    m_thread->start();
    // Needs m_thread set: Running() is now true, so Start and the loopback choice are disabled and
    // Cancel is enabled. Only then can Cancel take the focus, which Start loses by being disabled.
    UpdateButtons();
    CancelButton->setFocus();
}

// Without a chosen setting both sides are the port's own base. A port at 921600 with a setting
// that needs 460800 gives 460800; a port at 115200 with the same setting gives 115200.
int TPortTestForm::MostRate() const {
    // The clock setting chosen allows up to its baud base, and Linux sets no
    // rate above its own.
    return std::min(m_chosenBaudBase.value_or(m_port.BaudBase), m_port.BaudBase);
}

// Only asks the run to stop and returns at once. The buttons change later, when the run has
// returned and Ended arrives.
void TPortTestForm::Cancel() {
    if (m_run && Running())
        m_run->Cancel();
}

// index counts from 0, so it equals the number of rates already finished when this one starts.
void TPortTestForm::RateStarted(int index, int count) {
    Progress->setRange(0, count);
    Progress->setValue(index);
}

// Adds one row per finished rate, in the order they end. The bar moves to index + 1: the first of
// 13 rates has index 0 and makes it read "1 of 13 rates".
void TPortTestForm::RateEnded(int index, int count, const TRateResult& result) {
    Progress->setRange(0, count);
    Progress->setValue(index + 1);
    const int row = ResultTable->rowCount();
    ResultTable->insertRow(row);
    ResultTable->setItem(row, colRate, Cell(PortVerdict::Rate(result.Rate)));
    ResultTable->setItem(row, colSent, Cell(QString::number(result.Sent)));
    ResultTable->setItem(row, colBack, Cell(QString::number(result.Received)));
    ResultTable->setItem(row, colDifference, Cell(LoopbackText::FirstDifference(result)));
    ResultTable->setItem(row, colErrors, Cell(LoopbackText::LineErrors(result.Errors)));
    QTableWidgetItem* verdict = Cell(LoopbackText::RateVerdict(result));
    // A screen reader on the result hears the whole rate.
    verdict->setData(Qt::AccessibleTextRole, LoopbackText::RateLine(result));
    ResultTable->setItem(row, colResult, verdict);
    // Stops short of colResult, so only the columns before it are fitted to their contents.
    for (int column = 0; column < colResult; ++column)
        ResultTable->resizeColumnToContents(column);
    ResultTable->scrollToItem(verdict);
    SetVerdict(LoopbackText::RateLine(result));
}

void TPortTestForm::ShowProblem(const TLoopbackRun::TReport& report, const QString& problem) {
    using TEnd = TLoopbackRun::TEnd;
    // The other ends, Done among them, leave their text to the verdict label without a box.
    if (report.End != TEnd::Refused && report.End != TEnd::Failure && report.End != TEnd::NoLoopback)
        return;
    TApplication::MessageBox({problem, windowTitle(), QMessageBox::Warning});
}

// Runs on the window's thread. StopThread comes first so that Running() is false for
// UpdateButtons, which enables Start again and so lets it take the focus. Finished is emitted
// last, when listeners find the report stored and the form ready for another Start.
void TPortTestForm::Ended(const TLoopbackRun::TReport& report) {
    StopThread();
    m_report = report;
    QString text = LoopbackText::Problem(m_port.Device, report);
    // A finished test gets its own text in place of Problem's: whether the rates passed, then what
    // they say about the clock.
    if (report.End == TLoopbackRun::TEnd::Done) {
        text = LoopbackText::Passed(report) ? QStringLiteral("Every rate passed. ")
                                            : QStringLiteral("The port failed the test at some rates. ");
        text += LoopbackText::ClockVerdict(report, m_chosenBaudBase, LoopbackText::TAudience::Window);
    }
    SetVerdict(text);
    UpdateButtons();
    ShowProblem(report, text);
    StartButton->setFocus();
    emit Finished();
}

// Everything the user is told about the test goes through here, so the label and what a screen
// reader hears stay the same text.
void TPortTestForm::SetVerdict(const QString& text) {
    VerdictLabel->setText(text);
    setAccessibleDescription(text);
    // A screen reader presents a change to the description of the widget
    // that has the focus: Cancel while the test runs, Start once it ends.
    CancelButton->setAccessibleDescription(text);
    StartButton->setAccessibleDescription(text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt has this event from 6.8 on; with an older Qt the changed descriptions above have to do.
    QAccessibleAnnouncementEvent announcement(VerdictLabel, text);
    QAccessible::updateAccessibility(&announcement);
#endif
}

// Reads the state from m_thread alone, so it has to be called after each change of it. The
// loopback choice is locked as well, because a run takes it once, at its start.
void TPortTestForm::UpdateButtons() {
    StartButton->setEnabled(!Running());
    CancelButton->setEnabled(Running());
    InternalButton->setEnabled(!Running());
    PlugButton->setEnabled(!Running());
}

// Does nothing when no thread is there, so Ended, closeEvent and the destructor may each call it.
// Cancel comes before wait, which blocks the window until Run returns and would otherwise last for
// the remaining rates. The thread cannot be stuck on the window meanwhile, as its calls are
// queued. Deleting follows the wait because Qt aborts when a running QThread is destroyed.
void TPortTestForm::StopThread() {
    if (!m_thread)
        return;
    m_run->Cancel();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TPortTestForm::closeEvent(QCloseEvent* event) {
    // The port gets its settings back before the window goes.
    StopThread();
    TForm::closeEvent(event);
}
