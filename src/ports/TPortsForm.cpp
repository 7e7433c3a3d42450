/*
 * Shows the card's ports with what Linux uses against what the clock setting needs, and has the
 * helper set them. Refresh reads boot configuration, devices and ports into members, and
 * ShowVerdicts draws the label, table, details and buttons from these and the clock box's present
 * value; a change of clock or card redraws without reading the machine again. Apply and Forget
 * hand the work to the applier, whose callback comes back through Applied or Forgotten, which read
 * everything anew before they report a failure. m_ports follows m_choice, so the two are set
 * together, and table rows index into m_ports.
 */
#include "ports/TPortsForm.h"

#include "platform/Guarded.h"
#include "platform/ReadOnlyTable.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "ports/ByHandCommands.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
#include "ports/SetserialBoot.h"
#include "settings/ClockSetting.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// FillRow writes the cells by column index, so these titles must stay in the same order as the col
// values.
const char* const ColumnTitles[] = {"Device", "PCI slot",   "Vendor:device", "Driver",
                                    "UART",   "Linux uses", "Clock needs",   "Verdict"};

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Without Qt::ItemIsEditable the cell can be selected but not changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TPortsForm::TPortsForm(TForm* host, TComboBox* clockBox, const QString& clockCaption,
                       TPortTestOpener openTest)
    : TForm(host, host), m_clockBox(clockBox), m_clockCaption(clockCaption), m_openTest(std::move(openTest)) {
    SetName(QStringLiteral("PortsForm"));
    SetCaption(QStringLiteral("Serial Ports"));
    SetStayOnTop(true);
    SetAccessibleDialog(true);
    // The controls must be there before the signals are connected and Refresh runs, as both lead
    // to ShowVerdicts, which writes to them. PlaceOver comes last because it asks for the minimum
    // size of the filled window.
    BuildControls();
    // The jumper drawings set the box's item from code and typing changes
    // its text: both reach the box's own signals, which leave the option's
    // events to the main window.
    connect(m_clockBox, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { ShowVerdicts(); }); });
    connect(m_clockBox, &QComboBox::editTextChanged, this, [this] { Guarded([this] { ShowVerdicts(); }); });
    Refresh();
    PlaceOver(*host);
}

void TPortsForm::BuildControls() {
    auto* layout = new QVBoxLayout(ClientArea());
    ClockLabel = new QLabel(ClientArea());
    ClockLabel->setObjectName(QStringLiteral("ClockLabel"));
    ClockLabel->setWordWrap(true);
    ClockLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(ClockLabel);

    auto* cardRow = new QHBoxLayout;
    CardLabel = new QLabel(QStringLiteral("&Card:"), ClientArea());
    CardBox = new QComboBox(ClientArea());
    CardBox->setObjectName(QStringLiteral("CardBox"));
    CardBox->setAccessibleName(QStringLiteral("Card"));
    CardBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CardLabel->setBuddy(CardBox);
    // activated comes only from the user's hand, so FillCardBox can clear and fill the box without
    // a choice being remembered.
    connect(CardBox, &QComboBox::activated, this, [this](int index) { Guarded([&] { ChooseCard(index); }); });
    cardRow->addWidget(CardLabel);
    cardRow->addWidget(CardBox, 1);
    layout->addLayout(cardRow);

    // The verdict takes the width the other columns leave; they fit their contents.
    QStringList titles;
    for (const char* title : ColumnTitles)
        titles << QString::fromLatin1(title);
    PortTable = ReadOnlyTable(QStringLiteral("PortTable"), QStringLiteral("Serial ports of the card"), titles,
                              colVerdict, ClientArea());
    layout->addWidget(PortTable, 2);

    DetailsMemo = new QPlainTextEdit(ClientArea());
    DetailsMemo->setObjectName(QStringLiteral("DetailsMemo"));
    DetailsMemo->setAccessibleName(QStringLiteral("What to do"));
    DetailsMemo->setReadOnly(true);
    DetailsMemo->setTabChangesFocus(true);
    layout->addWidget(DetailsMemo, 1);

    BuildButtons(layout);

    // setTabOrder links two widgets at a time, so each call begins with the widget the one before
    // ended with. A button added to the window needs its place in this chain too.
    setTabOrder(CardBox, PortTable);
    setTabOrder(PortTable, DetailsMemo);
    setTabOrder(DetailsMemo, ApplyButton);
    setTabOrder(ApplyButton, KeepButton);
    setTabOrder(KeepButton, ForgetButton);
    setTabOrder(ForgetButton, CopyButton);
    setTabOrder(CopyButton, TestButton);
    setTabOrder(TestButton, CloseButton);
}

void TPortsForm::BuildButtons(QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    // Each button goes into the row as it is made, so the order of the calls is the order on the
    // screen, with the stretch parting the buttons that set ports from the rest.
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
    ForgetButton = button("ForgetButton", QStringLiteral("&Forget"));
    ForgetButton->setAccessibleDescription(
        QStringLiteral("Removes the udev rule for the card's slot, also when the card is no longer there."));
    ForgetButton->OnClick = [this](TComponent*) { Forget(); };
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
    connect(PortTable, &QTableWidget::currentCellChanged, this,
            [this] { Guarded([this] { UpdateButtons(); }); });
    CloseButton = button("CloseButton", QStringLiteral("Close"));
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TComponent*) { close(); };
    layout->addLayout(buttons);
}

namespace {

// The room a window's frame takes: its own once the window manager framed
// it, else the host's, which the same window manager framed alike.
QMargins FrameOf(const QWidget& window, const QWidget& host) {
    const QWindow* handle = window.windowHandle();
    // Null margins count as not known yet. The host's frame is then worked out from its two
    // rectangles: with the frame's top at 100 and the client area's at 130, the top margin is 30.
    if (handle && window.isVisible() && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const QRect frame = host.frameGeometry();
    const QRect inside = host.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// The window's size as laid out: wide enough for every column of a
// two-port card with its verdict, high enough for a table of a few rows.
constexpr QSize LaidOutSize(940, 410);

} // namespace

void TPortsForm::PlaceOver(const TForm& host) {
    // The host's screen is asked for first, since this window may not yet be on the same one
    // before it is placed.
    const QRect area = (host.screen() ? host.screen() : screen())->availableGeometry();
    const QMargins frame = FrameOf(*this, host);
    // The host's client area begins below its menu bar.
    const QWidget* menu = host.menuWidget();
    // A hidden menu bar counts as none. The clamp keeps the top on the screen where the host
    // itself reaches beyond it.
    const int clientTop = std::clamp(
        menu && menu->isVisible() ? menu->mapToGlobal(QPoint(0, menu->height())).y() : host.geometry().top(),
        area.top(), area.bottom());
    // QRect's bottom() is the last row inside, hence the + 1: an area of 1080 rows from 0 has
    // bottom() 1079, and with clientTop at 130 the height is 950 before the frame is taken off.
    const QRect belowMenu =
        QRect(area.left(), clientTop, area.width(), area.bottom() + 1 - clientTop).marginsRemoved(frame);
    const QSize least = minimumSizeHint();
    // Below the menu bar wherever the window's minimum size fits there, else
    // anywhere on the screen.
    const QRect room = belowMenu.width() >= least.width() && belowMenu.height() >= least.height()
                           ? belowMenu
                           : area.marginsRemoved(frame);
    // Cut down to the room first and raised to the minimum afterwards, so the minimum wins where
    // the room is too small: in a room 800 wide the width of 940 becomes 800, or 850 if that is
    // the least width.
    const QSize size = LaidOutSize.boundedTo(room.size()).expandedTo(least);
    // Centred on the host: with its centre at 960 and a width of 940 the left edge is 490. With
    // the centre at 300 it would be -170, which the clamp below moves to the room's left edge.
    QPoint topLeft(host.geometry().center().x() - size.width() / 2, belowMenu.top());
    // Within the room: left and up only as far as it must.
    topLeft.setX(
        std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    // In both directions the inner max keeps the upper bound from falling below the lower one when
    // the window is larger than the room; std::clamp does not allow that.
    topLeft.setY(
        std::clamp(topLeft.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    setGeometry(QRect(topLeft, size));
    // The frame a window manager gives the window is known only once it
    // framed it: the place is measured again then.
    const QWindow* handle = windowHandle();
    // A null m_placedOver means that the place is final; until then it holds the host, for
    // showEvent and moveEvent to place the window once more.
    m_placedOver = handle && isVisible() && !handle->frameMargins().isNull() ? nullptr : &host;
}

// The window becomes the main window's own only as it is first shown, which
// moves it: it is placed again then, before it is on the screen.
void TPortsForm::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    if (m_placedOver)
        Guarded([this] { PlaceOver(*m_placedOver); });
}

void TPortsForm::moveEvent(QMoveEvent* event) {
    TForm::moveEvent(event);
    const QWindow* handle = windowHandle();
    // The pointer is emptied before PlaceOver runs, because its setGeometry can bring another move
    // event, which would otherwise place the window again from within. From then on the user's own
    // moves are left alone.
    if (m_placedOver && isVisible() && handle && !handle->frameMargins().isNull())
        Guarded([this] { PlaceOver(*std::exchange(m_placedOver, nullptr)); });
}

void TPortsForm::Refresh() {
    // The path is kept beside the entries read from it, as Conflicts needs both. FillCardBox and
    // ShowVerdicts come last, since they work from the members set here.
    m_bootFile = SetserialBoot::ConfigFile();
    m_bootEntries = SetserialBoot::Read();
    m_choice = TCardChoice::Read();
    m_ports = m_choice.Ports();
    FillCardBox();
    ShowVerdicts();
}

void TPortsForm::FillCardBox() {
    CardBox->clear();
    for (const TSerialDevice& device : m_choice.Devices())
        CardBox->addItem(device.Description(), device.Slot);
    // A slot chosen for a card that is gone stays, for its rule to be forgotten.
    const QString chosen = m_choice.ChosenSlot();
    if (!chosen.isEmpty() && !m_choice.Card())
        CardBox->addItem(QStringLiteral("%1: no device with serial ports there now").arg(chosen), chosen);
    CardBox->setPlaceholderText(m_choice.Devices().empty()
                                    ? QStringLiteral("No PCI device with serial ports")
                                    : QStringLiteral("Choose which of these devices is the card"));
    const TSerialDevice* card = m_choice.Card();
    // While a choice is wanted no item is selected, so the placeholder asks for one. That holds
    // for a single device too when the build names no IDs: its ports are listed, but it must be
    // picked before they can be set. Otherwise the card's slot is looked up, or the chosen one
    // whose device is gone.
    CardBox->setCurrentIndex(m_choice.NeedsChoice() ? -1 : CardBox->findData(card ? card->Slot : chosen));
    CardBox->setEnabled(CardBox->count() > 0);
}

void TPortsForm::ChooseCard(int index) {
    const QString slot = CardBox->itemData(index).toString();
    // Picking the chosen slot again changes nothing. A card shown without having been chosen
    // leaves ChosenSlot() empty, so picking it does count as a choice.
    if (slot.isEmpty() || slot == m_choice.ChosenSlot())
        return;
    TCardChoice::Remember(slot);
    // The devices read last are used again, so the rates shown stay those of the last Refresh.
    m_choice = TCardChoice(m_choice.Devices(), m_choice.Ids(), slot);
    m_ports = m_choice.Ports();
    ShowVerdicts();
}

std::optional<int> TPortsForm::NeededBaudBase() const {
    return ClockSetting::NeededBaudBase(*m_clockBox);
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
    // This comes last, because the buttons depend on the ports and the table's current row as they
    // now stand.
    UpdateButtons();
}

void TPortsForm::FillRow(int row, const TCardPort& port, std::optional<int> needed) {
    const QString driver = port.Driver.isEmpty() ? QStringLiteral("none") : port.Driver;
    PortTable->setItem(row, colDevice, Cell(port.Device));
    PortTable->setItem(row, colSlot, Cell(port.Slot));
    PortTable->setItem(row, colIds, Cell(port.VendorId + u':' + port.DeviceId));
    PortTable->setItem(row, colDriver, Cell(driver));
    PortTable->setItem(row, colUart, Cell(PortReader::UartName(port.UartType)));
    // Such a row still gets all its cells: the table is reused from one redraw to the next, and a
    // cell left out would keep the text of the port that stood there before.
    if (!port.HasUart()) {
        const QString none = QStringLiteral("No UART found: nothing to set");
        PortTable->setItem(row, colLinux, Cell(QStringLiteral("-")));
        PortTable->setItem(row, colNeeded, Cell(QStringLiteral("-")));
        QTableWidgetItem* verdictCell = Cell(none);
        verdictCell->setData(Qt::AccessibleTextRole, port.Device + QStringLiteral(": ") + none);
        PortTable->setItem(row, colVerdict, verdictCell);
        return;
    }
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
    // The tooltip gives the whole text where the column cuts it short.
    verdictCell->setToolTip(verdict);
    PortTable->setItem(row, colVerdict, verdictCell);
}

QString TPortsForm::ClockText(std::optional<int> needed) const {
    // With such a slot m_ports is empty as well, so this test must come before the next one, which
    // would otherwise say that no port was found at all.
    if (!m_choice.ChosenSlot().isEmpty() && !m_choice.Card())
        return PortsText::NoDeviceAt(m_choice.ChosenSlot());
    if (m_ports.empty())
        return PortsText::NoneFound(m_choice.Ids());
    if (m_clockBox->NamesNoItem())
        return PortVerdict::NoClockChosen(m_clockCaption);
    if (!needed)
        return QStringLiteral("The %1 setting \"%2\" names no baud base.")
            .arg(m_clockCaption, m_clockBox->Text());
    return QStringLiteral("The %1 setting is %2: each of the card's ports needs a baud base of %3.")
        .arg(m_clockCaption, m_clockBox->itemText(m_clockBox->ChosenItem()), PortVerdict::Rate(*needed));
}

QString TPortsForm::Details(std::optional<int> needed) const {
    // An empty list ends here, so AllMatch below, which is true for no ports, cannot claim a match
    // for it.
    if (m_ports.empty() || !needed)
        return {};
    const bool canApply = TBaudBaseLauncher::Current().has_value();
    QStringList lines;
    if (m_choice.NeedsChoice())
        lines << QStringLiteral("Choose which device is the card: Apply, Keep after restart and Forget act "
                                "only on the card's ports.")
              << QString();
    for (const TCardPort& port : m_ports) {
        if (!port.HasUart()) {
            lines << QStringLiteral("%1: the driver found no UART at this port; it is not set.")
                         .arg(port.Device);
            continue;
        }
        const PortVerdict::TVerdict verdict = PortVerdict::Judge(port.BaudBase, *needed);
        if (verdict.Matches)
            continue;
        const QString advice = canApply ? verdict.Advice
                                        : QStringLiteral("Set its baud base to %1 with the commands below.")
                                              .arg(PortVerdict::Rate(*needed));
        lines << QStringLiteral("%1: %2 %3").arg(port.Device, verdict.Effect, advice);
    }
    if (PortsText::AllMatch(m_ports, *needed))
        lines << QStringLiteral(
            "Linux already uses the baud base that the clock setting needs on every port.");
    // Boot conflicts are told only for a known card; without one m_ports may hold the ports of
    // several devices, and the needed baud base is meant for the card's alone.
    if (m_choice.Card()) {
        const QStringList boot = SetserialBoot::Conflicts(m_ports, m_bootEntries, *needed, m_bootFile);
        if (!boot.isEmpty())
            lines << QString() << boot;
    }
    if (!canApply && m_choice.Certain())
        lines << QString()
              << QStringLiteral("This computer has no pkexec to ask for administrator rights, so "
                                "Apply cannot be used. Type these commands instead:")
              << ByHandCommands::ByHand(SettablePorts(), *needed);
    return lines.join(u'\n');
}

// Whether the helper may be run for the card: it is known for certain and
// nothing runs yet.
bool TPortsForm::CanWrite() const {
    return m_choice.Certain() && TBaudBaseLauncher::Current() && !Applying();
}

std::vector<TCardPort> TPortsForm::SettablePorts() const {
    std::vector<TCardPort> ports;
    for (const TCardPort& port : m_ports)
        if (port.HasUart())
            ports.push_back(port);
    return ports;
}

QStringList TPortsForm::PortsToSet() const {
    QStringList devices;
    for (const TCardPort& port : SettablePorts())
        devices << port.Device;
    return devices;
}

void TPortsForm::UpdateButtons() {
    // Setting needs all of it: a certain card, a way to run the helper, no run under way, a needed
    // baud base and a port with a UART. Forget needs neither a port nor a clock setting.
    const bool canApply = CanWrite() && NeededBaudBase() && !PortsToSet().isEmpty();
    ApplyButton->setEnabled(canApply);
    KeepButton->setEnabled(canApply);
    // The rule of a chosen slot can go also when its card did.
    ForgetButton->setEnabled(TBaudBaseLauncher::Current() && !Applying() &&
                             (m_choice.Certain() || !m_choice.ChosenSlot().isEmpty()));
    CopyButton->setEnabled(!m_ports.empty());
    // currentRow() is -1 when no cell is current, and the cursor may move while the row count is
    // being changed, before table and m_ports agree again; hence both bounds.
    const int row = PortTable->currentRow();
    TestButton->setEnabled(row >= 0 && row < int(m_ports.size()) && m_ports[std::size_t(row)].HasUart());
}

void TPortsForm::Apply(TBaudBaseApplier::TMode mode) {
    const std::optional<int> needed = NeededBaudBase();
    const std::optional<TBaudBaseLauncher> launcher = TBaudBaseLauncher::Current();
    // All is asked again here, since pkexec may have gone after the buttons were last updated.
    // CanWrite() includes Certain(), which is false without a card, so Card() can be dereferenced
    // below.
    if (!needed || !launcher || !CanWrite() || PortsToSet().isEmpty())
        return;
    m_applier.Start(
        *launcher, PortsToSet(), *needed, mode, m_choice.Card()->Slot,
        [this](const QString& failedDevice, const QString& reason) { Applied(failedDevice, reason); });
    // With the run under way this turns the writing buttons off; the Refresh in Applied judges
    // them anew.
    UpdateButtons();
}

void TPortsForm::Forget() {
    const std::optional<TBaudBaseLauncher> launcher = TBaudBaseLauncher::Current();
    // A certain card gives its slot even if the user chose none; else the chosen slot is used,
    // whose device may be gone. With neither the slot is empty and nothing is run.
    const QString slot =
        m_choice.Card() && m_choice.Certain() ? m_choice.Card()->Slot : m_choice.ChosenSlot();
    if (!launcher || Applying() || slot.isEmpty())
        return;
    m_applier.Forget(*launcher, slot, [this](const QString& failedSlot, const QString& reason) {
        Forgotten(failedSlot, reason);
    });
    UpdateButtons();
}

void TPortsForm::Applied(const QString& failedDevice, const QString& reason) {
    // The ports are read first, on failure too: those before the failed one have been set, and the
    // table should show that before the message opens.
    Refresh();
    if (failedDevice.isEmpty())
        return;
    // The message names the port once.
    QString because = reason;
    // With /dev/ttyS4 the reason "/dev/ttyS4: busy." loses the name's 10 characters and the two of
    // ": ", then its full stop, which leaves "busy" for a sentence that brings its own.
    if (because.startsWith(failedDevice + QStringLiteral(": ")))
        because.remove(0, failedDevice.size() + 2);
    if (because.endsWith(u'.'))
        because.chop(1);
    TApplication::MessageBox({QStringLiteral("The baud base of %1 was not set: %2.\n\n"
                                             "The ports after it were left as they were.")
                                  .arg(failedDevice, because),
                              QStringLiteral("Serial Ports"), QMessageBox::Warning});
}

void TPortsForm::Forgotten(const QString& failedSlot, const QString& reason) {
    Refresh();
    if (failedSlot.isEmpty())
        return;
    QString because = reason;
    // The message ends the sentence with its own full stop.
    if (because.endsWith(u'.'))
        because.chop(1);
    TApplication::MessageBox(
        {QStringLiteral("The rule for the card at %1 was not removed: %2.").arg(failedSlot, because),
         QStringLiteral("Serial Ports"), QMessageBox::Warning});
}

void TPortsForm::Copy() {
    const std::optional<int> needed = NeededBaudBase();
    QString text = PortsText::Table(m_ports, needed);
    // Commands only for ports that are the card's for certain.
    if (needed && m_choice.Certain() && !SettablePorts().empty())
        text += QStringLiteral("\n\n") + ByHandCommands::ByHand(SettablePorts(), *needed);
    QGuiApplication::clipboard()->setText(text + u'\n');
}

void TPortsForm::TestSelected() {
    const int row = PortTable->currentRow();
    if (row < 0 || row >= int(m_ports.size()))
        return;
    // Calling an empty std::function would throw, so a window built without an opener stops here.
    if (!m_openTest)
        return;
    auto* host = qobject_cast<TForm*>(parentWidget());
    // The protocol box belongs to the host and is found by its object name. Without a host or such
    // a box, or while the box names no item, the test gets an empty text.
    const auto* protocolBox = host ? host->findChild<TComboBox*>(QStringLiteral("ProtocolBox")) : nullptr;
    const QString protocol = protocolBox && !protocolBox->NamesNoItem()
                                 ? protocolBox->itemText(protocolBox->ChosenItem())
                                 : QString();
    const QString clock =
        m_clockBox->NamesNoItem() ? QString() : m_clockBox->itemText(m_clockBox->ChosenItem());
    m_openTest({host ? host : this, m_ports[std::size_t(row)], NeededBaudBase(), clock, protocol});
}
