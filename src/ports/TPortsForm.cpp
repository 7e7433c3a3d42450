#include "ports/TPortsForm.h"

#include "platform/Guarded.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "ports/PortCommands.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
#include "porttest/TPortTestForm.h"
#include "sheet/SheetOptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>


namespace {

const char* const ColumnTitles[] = {"Device", "PCI slot",   "Vendor:device", "Driver",
                                    "UART",   "Linux uses", "Clock needs",   "Verdict"};

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TPortsForm::TPortsForm(TForm* host, TComboBox* clockBox, const QString& clockCaption)
    : TForm(host, host), m_clockBox(clockBox), m_clockCaption(clockCaption) {
    SetName(QStringLiteral("PortsForm"));
    SetCaption(QStringLiteral("Serial Ports"));
    SetStayOnTop(true);
    SetAccessibleDialog(true);
    BuildControls();
    // The jumper drawings set the box's item from code and typing changes
    // its text: both reach the box's own signals, which leave the option's
    // events to the main window.
    connect(m_clockBox, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { ShowVerdicts(); }); });
    connect(m_clockBox, &QComboBox::editTextChanged, this, [this] { Guarded([this] { ShowVerdicts(); }); });
    Refresh();
    SetClientWidth(940);
    SetClientHeight(380);
}

void TPortsForm::BuildControls() {
    auto* layout = new QVBoxLayout(ClientArea());
    ClockLabel = new QLabel(ClientArea());
    ClockLabel->setObjectName(QStringLiteral("ClockLabel"));
    ClockLabel->setWordWrap(true);
    ClockLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(ClockLabel);

    PortTable = new QTableWidget(0, colCount, ClientArea());
    PortTable->setObjectName(QStringLiteral("PortTable"));
    PortTable->setAccessibleName(QStringLiteral("Serial ports of the card"));
    QStringList titles;
    for (const char* title : ColumnTitles)
        titles << QString::fromLatin1(title);
    PortTable->setHorizontalHeaderLabels(titles);
    PortTable->verticalHeader()->hide();
    PortTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    PortTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PortTable->setTabKeyNavigation(false);
    // The verdict takes the width the other columns leave; they fit their contents.
    PortTable->horizontalHeader()->setSectionResizeMode(colVerdict, QHeaderView::Stretch);
    layout->addWidget(PortTable, 2);

    DetailsMemo = new QPlainTextEdit(ClientArea());
    DetailsMemo->setObjectName(QStringLiteral("DetailsMemo"));
    DetailsMemo->setAccessibleName(QStringLiteral("What to do"));
    DetailsMemo->setReadOnly(true);
    DetailsMemo->setTabChangesFocus(true);
    layout->addWidget(DetailsMemo, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* created = new TButton(this, ClientArea());
        created->SetName(QString::fromLatin1(name));
        created->SetCaption(caption);
        buttons->addWidget(created);
        return created;
    };
    ApplyButton = button("ApplyButton", QStringLiteral("&Apply"));
    ApplyButton->setAccessibleDescription(
        QStringLiteral("Sets the baud base of the listed ports until the next start."));
    ApplyButton->SetDefault(true);
    ApplyButton->OnClick = [this](TComponent*) { Apply(TBaudBaseApplier::TMode::Now); };
    KeepButton = button("KeepButton", QStringLiteral("&Keep after restart"));
    KeepButton->setAccessibleDescription(
        QStringLiteral("Sets the baud base now and at every start, with a udev rule for the card's slot."));
    KeepButton->OnClick = [this](TComponent*) { Apply(TBaudBaseApplier::TMode::Keep); };
    buttons->addStretch();
    CopyButton = button("CopyButton", QStringLiteral("C&opy"));
    CopyButton->setAccessibleDescription(
        QStringLiteral("Copies the table and the commands that set the baud base."));
    CopyButton->OnClick = [this](TComponent*) { Copy(); };
    TestButton = button("TestButton", QStringLiteral("&Test..."));
    TestButton->setAccessibleDescription(
        QStringLiteral("Tests the selected port with a loopback and measures the card's clock."));
    TestButton->OnClick = [this](TComponent*) { TestSelected(); };
    // The port the table's cursor stands on is the one tested.
    connect(PortTable, &QTableWidget::currentCellChanged, this, [this] { Guarded([this] { UpdateButtons(); }); });
    CloseButton = button("CloseButton", QStringLiteral("Close"));
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TComponent*) { close(); };
    layout->addLayout(buttons);

    setTabOrder(PortTable, DetailsMemo);
    setTabOrder(DetailsMemo, ApplyButton);
    setTabOrder(ApplyButton, KeepButton);
    setTabOrder(KeepButton, CopyButton);
    setTabOrder(CopyButton, TestButton);
    setTabOrder(TestButton, CloseButton);
}

void TPortsForm::Refresh() {
    m_ports = PortReader::Read();
    ShowVerdicts();
}

std::optional<int> TPortsForm::NeededBaudBase() const {
    if (SheetOptions::NamesNoItem(*m_clockBox))
        return std::nullopt;
    return PortVerdict::NeededBaudBase(m_clockBox->itemText(SheetOptions::ChosenItem(*m_clockBox)));
}

void TPortsForm::ShowVerdicts() {
    const std::optional<int> needed = NeededBaudBase();
    ClockLabel->setText(ClockText(needed));
    PortTable->setRowCount(int(m_ports.size()));
    PortTable->setVisible(!m_ports.empty());
    for (int row = 0; row < int(m_ports.size()); ++row)
        FillRow(row, m_ports[std::size_t(row)], needed);
    for (int column = 0; column < colVerdict; ++column)
        PortTable->resizeColumnToContents(column);
    DetailsMemo->setPlainText(Details(needed));
    setAccessibleDescription(ClockLabel->text());
    UpdateButtons();
}

void TPortsForm::FillRow(int row, const TCardPort& port, std::optional<int> needed) {
    const QString driver = port.Driver.isEmpty() ? QStringLiteral("none") : port.Driver;
    PortTable->setItem(row, colDevice, Cell(port.Device));
    PortTable->setItem(row, colSlot, Cell(port.Slot));
    PortTable->setItem(row, colIds, Cell(port.VendorId + u':' + port.DeviceId));
    PortTable->setItem(row, colDriver, Cell(driver));
    PortTable->setItem(row, colUart, Cell(PortReader::UartName(port.UartType)));
    PortTable->setItem(row, colLinux, Cell(PortVerdict::Rate(port.BaudBase)));
    PortTable->setItem(row, colNeeded,
                       Cell(needed ? PortVerdict::Rate(*needed) : QStringLiteral("none chosen")));
    QString verdict = QStringLiteral("No clock setting chosen");
    if (needed) {
        const PortVerdict::TVerdict judged = PortVerdict::Judge(port.BaudBase, *needed);
        verdict = judged.Matches ? QStringLiteral("Matches") : QStringLiteral("Differs: ") + judged.Effect;
    }
    QTableWidgetItem* verdictCell = Cell(verdict);
    // A screen reader on the verdict hears which port it is about.
    verdictCell->setData(Qt::AccessibleTextRole, port.Device + QStringLiteral(": ") + verdict);
    verdictCell->setToolTip(verdict);
    PortTable->setItem(row, colVerdict, verdictCell);
}

QString TPortsForm::ClockText(std::optional<int> needed) const {
    if (m_ports.empty())
        return PortsText::NoneFound(PortReader::CardIds());
    if (SheetOptions::NamesNoItem(*m_clockBox))
        return PortVerdict::NoClockChosen(m_clockCaption);
    if (!needed)
        return QStringLiteral("The %1 setting \"%2\" names no baud base.")
            .arg(m_clockCaption, m_clockBox->Text());
    return QStringLiteral("The %1 setting is %2: each of the card's ports needs a baud base of %3.")
        .arg(m_clockCaption, m_clockBox->itemText(SheetOptions::ChosenItem(*m_clockBox)),
             PortVerdict::Rate(*needed));
}

QString TPortsForm::Details(std::optional<int> needed) const {
    if (m_ports.empty() || !needed)
        return {};
    const bool canApply = TBaudBaseLauncher::Current().has_value();
    QStringList lines;
    for (const TCardPort& port : m_ports) {
        const PortVerdict::TVerdict verdict = PortVerdict::Judge(port.BaudBase, *needed);
        if (verdict.Matches)
            continue;
        const QString advice = canApply ? verdict.Advice
                                        : QStringLiteral("Set its baud base to %1 with the commands below.")
                                              .arg(PortVerdict::Rate(*needed));
        lines << QStringLiteral("%1: %2 %3").arg(port.Device, verdict.Effect, advice);
    }
    if (lines.isEmpty())
        lines << QStringLiteral(
            "Linux already uses the baud base that the clock setting needs on every port.");
    if (!canApply)
        lines << QString()
              << QStringLiteral("This computer has no pkexec to ask for administrator rights, so "
                                "Apply cannot be used. Type these commands instead:")
              << PortCommands::ByHand(m_ports, *needed);
    return lines.join(u'\n');
}

void TPortsForm::UpdateButtons() {
    const bool canApply = !m_ports.empty() && NeededBaudBase() && TBaudBaseLauncher::Current() && !Applying();
    ApplyButton->setEnabled(canApply);
    KeepButton->setEnabled(canApply);
    CopyButton->setEnabled(!m_ports.empty());
    TestButton->setEnabled(PortTable->currentRow() >= 0 && PortTable->currentRow() < int(m_ports.size()));
}

void TPortsForm::Apply(TBaudBaseApplier::TMode mode) {
    const std::optional<int> needed = NeededBaudBase();
    const std::optional<TBaudBaseLauncher> launcher = TBaudBaseLauncher::Current();
    if (!needed || !launcher || m_ports.empty() || Applying())
        return;
    QStringList devices;
    for (const TCardPort& port : m_ports)
        devices << port.Device;
    m_applier.Start(
        *launcher, devices, *needed, mode,
        [this](const QString& failedDevice, const QString& reason) { Applied(failedDevice, reason); });
    UpdateButtons();
}

void TPortsForm::Applied(const QString& failedDevice, const QString& reason) {
    Refresh();
    if (failedDevice.isEmpty())
        return;
    // The message names the port once.
    QString because = reason;
    if (because.startsWith(failedDevice + QStringLiteral(": ")))
        because.remove(0, failedDevice.size() + 2);
    if (because.endsWith(u'.'))
        because.chop(1);
    TApplication::MessageBox({QStringLiteral("The baud base of %1 was not set: %2.\n\n"
                                             "The ports after it were left as they were.")
                                  .arg(failedDevice, because),
                              QStringLiteral("Serial Ports"), QMessageBox::Warning});
}

void TPortsForm::Copy() {
    const std::optional<int> needed = NeededBaudBase();
    QString text = PortsText::Table(m_ports, needed);
    if (needed)
        text += QStringLiteral("\n\n") + PortCommands::ByHand(m_ports, *needed);
    QGuiApplication::clipboard()->setText(text + u'\n');
}

void TPortsForm::TestSelected() {
    const int row = PortTable->currentRow();
    if (row < 0 || row >= int(m_ports.size()))
        return;
    auto* host = qobject_cast<TForm*>(parentWidget());
    QWidget* owner = host ? static_cast<QWidget*>(host) : this;
    // One window per port: a second test of the same port could not open it.
    for (auto* open : owner->findChildren<TPortTestForm*>(QString(), Qt::FindDirectChildrenOnly))
        if (open->Device() == m_ports[std::size_t(row)].Device) {
            open->Show();
            open->activateWindow();
            return;
        }
    const auto* protocolBox = host ? host->findChild<TComboBox*>(QStringLiteral("ProtocolBox")) : nullptr;
    const QString protocol =
        protocolBox && !SheetOptions::NamesNoItem(*protocolBox)
            ? protocolBox->itemText(SheetOptions::ChosenItem(*protocolBox))
            : QString();
    const QString clock = SheetOptions::NamesNoItem(*m_clockBox)
                              ? QString()
                              : m_clockBox->itemText(SheetOptions::ChosenItem(*m_clockBox));
    auto* window = new TPortTestForm(host ? host : this, m_ports[std::size_t(row)], NeededBaudBase(), clock,
                                     protocol);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Show();
    window->activateWindow();
}
