#include "FileSizeLimit.h"
#include "MachinePorts.h"
#include "PortTestbed.h"
#include "RootOnlyFolders.h"
#include "config/SettingsConfig.h"
#include "ports/ByHandCommands.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <set>
#include <stdexcept>

// The baud base helper as pkexec runs it, on the ports of the port testbed:
// its exit code, its one line on standard error, what the testbed's ioctl
// handler was asked, which device files it opened and what it leaves in its
// rule folder. The tests' copies of the helper have a folder of the build
// tree compiled in as their rule folder and run themselves from their rules;
// one of them knows the card's IDs.

// Failures show the strings themselves, not their bytes.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString RulesFolder = QStringLiteral(BAUD_HELPER_TEST_RULES_DIR);
const QString RuleFileName = QString::fromUtf8(SettingsConfig::UdevRulesFile);
const QString RuleFile = RulesFolder + u'/' + RuleFileName;
const QByteArray Header = QByteArray(SettingsConfig::UdevRulesHeader) + '\n';
const QString CardPort = QStringLiteral("/dev/ttyS4");
const QString OtherCardPort = QStringLiteral("/dev/ttyS5");
const QString AbsentPort = QStringLiteral("/dev/ttyS9");
const QString Prefix = QString::fromUtf8(SettingsConfig::BaudHelperName) + QStringLiteral(": ");
const QString CardSlot = QString::fromLatin1(TPortTestbed::CardSlot);
const QString CardVendor = QString::fromLatin1(TPortTestbed::CardVendor);
const QString CardDevice = QString::fromLatin1(TPortTestbed::CardDevice);
const QString CardFunction = QStringLiteral("/sys/devices/") + CardSlot;
const QString PlainHelper = QStringLiteral(BAUD_HELPER);
// Built with the card's IDs 5a17:0c42 and 5a17:0c43.
const QString HelperWithIds = QStringLiteral(BAUD_HELPER_WITH_IDS);

struct THelperRun {
    int ExitCode = -1;
    QStringList ErrorLines;
};

THelperRun RunHelper(const QStringList& arguments, const QString& program = PlainHelper) {
    QProcess helper;
    helper.setProcessEnvironment(TPortTestbed::Environment());
    helper.start(program, arguments);
    if (!helper.waitForFinished(30000) || helper.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("the helper did not end by itself");
    const QString errors = QString::fromLocal8Bit(helper.readAllStandardError());
    return {helper.exitCode(), errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

// Whether the helper ends with exit code 0 and prints nothing.
::testing::AssertionResult Succeeds(const QStringList& arguments, const QString& program = PlainHelper) {
    const THelperRun run = RunHelper(arguments, program);
    if (run.ExitCode == 0 && run.ErrorLines.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "exit code " << run.ExitCode << ": " << run.ErrorLines.join(QLatin1Char('\n')).toStdString();
}

// Every file of the rule folder, hidden ones too, with its contents; a
// symbolic link by its target.
QMap<QString, QByteArray> FolderContents() {
    QMap<QString, QByteArray> contents;
    const QDir folder(RulesFolder);
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(entry.filePath());
        if (entry.isSymLink())
            contents.insert(entry.fileName(), "-> " + entry.symLinkTarget().toUtf8());
        else if (entry.isDir())
            contents.insert(entry.fileName(), "folder");
        else if (file.open(QIODevice::ReadOnly))
            contents.insert(entry.fileName(), file.readAll());
        else
            throw std::runtime_error("cannot read " + entry.filePath().toStdString());
    }
    return contents;
}

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The system's reason for errnum as the helper prints it: untranslated,
// since the helper never sets a locale.
QString SystemReason(int errnum) {
    return QString::fromLatin1(strerrordesc_np(errnum));
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// The rule that keeps baudBase for the card in slot with the IDs vendor and
// device ("0x5a17"), running helper.
QByteArray RuleFor(const QString& slot, int baudBase, const QString& vendor = CardVendor,
                   const QString& device = CardDevice, const QString& helper = PlainHelper) {
    return QStringLiteral("ACTION==\"add\", SUBSYSTEM==\"tty\", KERNELS==\"%1\", ATTRS{vendor}==\"%2\", "
                          "ATTRS{device}==\"%3\", RUN+=\"%4 now /dev/%k %5 %1\"")
        .arg(slot, vendor, device, helper)
        .arg(baudBase)
        .toUtf8();
}

// The device files of the testbed's /dev that are opened while the object
// lives, as inotify reports them: the kernel queues each event as the file
// is opened, so once a helper has ended its opens are all there to read.
class TDeviceOpens {
public:
    explicit TDeviceOpens(const QString& devFolder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd < 0 || inotify_add_watch(m_fd, devFolder.toLocal8Bit().constData(), IN_OPEN) < 0)
            throw std::runtime_error("cannot watch " + devFolder.toStdString());
    }
    ~TDeviceOpens() { close(m_fd); }
    TDeviceOpens(const TDeviceOpens&) = delete;
    TDeviceOpens& operator=(const TDeviceOpens&) = delete;

    // The names opened so far.
    QStringList Names() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    m_names.insert(QString::fromLocal8Bit(event->name));
                at += sizeof(inotify_event) + event->len;
            }
        return QStringList(m_names.begin(), m_names.end());
    }

private:
    int m_fd;
    std::set<QString> m_names;
};

// The folder that holds the rule folder, and the helpers' lock file.
const QString RulesParent = QFileInfo(RulesFolder).path();
const QString LockFile = RulesParent + u'/' + QString::fromUtf8(SettingsConfig::BaudHelperLockFile);

// An empty rule folder, only root's, as /etc/udev/rules.d is: the helper
// writes into nothing less. A test that changed the folders' owners or
// modes leaves them to the next one's SetUp.
void FreshRulesFolder() {
    QFile::remove(RulesFolder); // a symbolic link made by a test
    QFile::remove(LockFile);
    QDir folder(RulesFolder);
    ASSERT_TRUE(!folder.exists() || folder.removeRecursively());
    ASSERT_TRUE(QDir().mkpath(RulesFolder));
    for (const QString& path : {RulesParent, RulesFolder}) {
        ASSERT_EQ(chown(path.toLocal8Bit().constData(), 0, 0), 0) << path.toStdString();
        ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0755), 0) << path.toStdString();
    }
}

// A fresh testbed with the standard card (ttyS4 and ttyS5 on its PCI slot,
// the main board's ttyS0 beside it) and an empty rule folder.
class BaudHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = RootOnlyFolders::WhyTheHelperCannotKeepRules(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        FreshRulesFolder();
        m_testbed.AddStandardCard();
    }

    // A file of the testbed's /dev, made as the test wants it.
    QString TestbedDev(const QString& name) const {
        return m_testbed.RootDir() + QStringLiteral("/dev/") + name;
    }

    // No port was asked to change and each kept the baud base it had;
    // more names ports that a test added.
    void ExpectPortsUntouched(std::initializer_list<int> more = {}) const {
        std::vector<int> numbers{0, 4, 5};
        numbers.insert(numbers.end(), more);
        for (const int number : numbers) {
            EXPECT_EQ(m_testbed.SetRequests(number), 0) << "ttyS" << number;
            EXPECT_EQ(m_testbed.BaudBase(number), 115200) << "ttyS" << number;
        }
    }

    TPortTestbed m_testbed;
};

// What is in the rule folder when the helper is called.
enum class TRuleFolder {
    Empty,
    ForeignFile,
    OwnFileAsLink,
    FolderAtThePath,
    // The folder or a folder above it, or the file, may be changed by
    // someone else than root.
    FolderWritableByOthers,
    FolderWritableByItsGroup,
    FolderOfAnotherUser,
    FolderAboveWritableByOthers,
    FolderIsALink,
    OwnFileOfAnotherUser,
    OwnFileWritableByOthers,
    // The helpers' lock file, which another user could lock if they could
    // open it.
    LockFileReadableByOthers,
};

constexpr uid_t Nobody = 65534;

void ChangeMode(const QString& path, mode_t mode) {
    if (chmod(path.toLocal8Bit().constData(), mode) != 0)
        throw std::runtime_error("cannot change the mode of " + path.toStdString());
}

void ChangeOwner(const QString& path, uid_t owner) {
    if (chown(path.toLocal8Bit().constData(), owner, owner) != 0)
        throw std::runtime_error("cannot change the owner of " + path.toStdString());
}

// A rule file of the program's own for a card in another slot.
QByteArray OwnFileOfAnotherSlot() {
    return Header + RuleFor(QStringLiteral("0000:07:00.0"), 460800) + '\n';
}

void Prepare(TRuleFolder state) {
    switch (state) {
    case TRuleFolder::Empty:
        return;
    case TRuleFolder::ForeignFile:
        WriteFile(
            RuleFile,
            "# A rule of the administrator's own.\nACTION==\"add\", KERNEL==\"ttyS9\", MODE=\"0600\"\n");
        return;
    case TRuleFolder::OwnFileAsLink:
        // The target reads as the program's own; a helper that followed the
        // link would write through it.
        WriteFile(RulesFolder + QStringLiteral("/elsewhere"), Header);
        ASSERT_TRUE(QFile::link(QStringLiteral("elsewhere"), RuleFile));
        return;
    case TRuleFolder::FolderAtThePath:
        ASSERT_TRUE(QDir().mkpath(RuleFile));
        return;
    case TRuleFolder::FolderWritableByOthers:
        ChangeMode(RulesFolder, 0757);
        return;
    case TRuleFolder::FolderWritableByItsGroup:
        ChangeMode(RulesFolder, 0775);
        return;
    case TRuleFolder::FolderOfAnotherUser:
        ChangeOwner(RulesFolder, Nobody);
        return;
    case TRuleFolder::FolderAboveWritableByOthers:
        ChangeMode(RulesParent, 0777);
        return;
    case TRuleFolder::FolderIsALink:
        // A link to a folder that is root's alone: whoever may change the
        // link may point it anywhere.
        ASSERT_TRUE(QDir(RulesFolder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(RulesParent + QStringLiteral("/rules.real")));
        ASSERT_TRUE(QFile::link(QStringLiteral("rules.real"), RulesFolder));
        return;
    case TRuleFolder::OwnFileOfAnotherUser:
        WriteFile(RuleFile, OwnFileOfAnotherSlot());
        ChangeOwner(RuleFile, Nobody);
        return;
    case TRuleFolder::OwnFileWritableByOthers:
        WriteFile(RuleFile, OwnFileOfAnotherSlot());
        ChangeMode(RuleFile, 0646);
        return;
    case TRuleFolder::LockFileReadableByOthers:
        WriteFile(LockFile, QByteArray());
        ChangeMode(LockFile, 0644);
        return;
    }
}

// What the testbed holds besides the standard card, and the port that a
// case names for it.
enum class TMachine {
    Card,
    LinkToAPort,
    RegularFile,
    Folder,
    UsbSerialAdapter, // ttyS20, an FTDI adapter's layout below the USB controller 0000:00:14.0
    CdcAcmModem,      // ttyS21, a CDC modem's layout below the same controller
    LpssUart,         // ttyS13 on a dw-apb-uart platform device below 0000:00:1e.0
    LpssUartOldLayout,
    SerialOverLan,    // ttyS1 of the chipset's PCI function 0000:00:16.3, driver serial
    OtherVendorsCard, // ttyS8 of a card with the IDs 13a8:0152 at 0000:05:00.0
    PortWithoutUart,  // ttyS6 on the card, UART type 0
};

constexpr const char UsbController[] = "0000:00:14.0";
constexpr const char LpssFunction[] = "0000:00:1e.0";
constexpr const char OtherCardSlot[] = "0000:05:00.0";

// The ports that the machine adds, for the check that none was touched.
std::vector<int> Build(TMachine machine, TPortTestbed& testbed) {
    const QString dev = testbed.RootDir() + QStringLiteral("/dev/");
    switch (machine) {
    case TMachine::Card:
        return {};
    case TMachine::LinkToAPort:
        if (!QFile::link(QStringLiteral("ttyS4"), dev + QStringLiteral("ttyCard")))
            throw std::runtime_error("cannot link ttyCard");
        return {};
    case TMachine::RegularFile:
        WriteFile(dev + QStringLiteral("card-notes"), "not a port\n");
        return {};
    case TMachine::Folder:
        if (!QDir().mkpath(dev + QStringLiteral("card-folder")))
            throw std::runtime_error("cannot make card-folder");
        return {};
    case TMachine::UsbSerialAdapter:
        MachinePorts::AddUsbSerialPort(testbed, 20,
                                       testbed.AddPciController(UsbController, QStringLiteral("0x8086"),
                                                                QStringLiteral("0xa36d"),
                                                                QStringLiteral("xhci_hcd")));
        return {20};
    case TMachine::CdcAcmModem:
        MachinePorts::AddCdcAcmPort(testbed, 21,
                                    testbed.AddPciController(UsbController, QStringLiteral("0x8086"),
                                                             QStringLiteral("0xa36d"),
                                                             QStringLiteral("xhci_hcd")));
        return {21};
    case TMachine::LpssUart:
    case TMachine::LpssUartOldLayout: {
        const QString function = testbed.AddPciController(
            LpssFunction, QStringLiteral("0x8086"), QStringLiteral("0x9d27"), QStringLiteral("intel-lpss"));
        if (machine == TMachine::LpssUart) {
            MachinePorts::AddLpssPort(testbed, 13, function);
        } else {
            const QString uart =
                MachinePorts::AddDevice(testbed, function, QStringLiteral("dw-apb-uart.0"),
                                        QStringLiteral("platform"), QStringLiteral("dw-apb-uart"));
            testbed.AddPort(13, uart + QStringLiteral("/tty"));
        }
        return {13};
    }
    case TMachine::SerialOverLan:
        testbed.AddPort(1, testbed.AddPciController(QStringLiteral("0000:00:16.3"), QStringLiteral("0x8086"),
                                                    QStringLiteral("0xa13d"), QStringLiteral("serial")));
        return {1};
    case TMachine::OtherVendorsCard:
        testbed.AddPort(8, testbed.AddPciController(OtherCardSlot, QStringLiteral("0x13a8"),
                                                    QStringLiteral("0x0152"), QStringLiteral("exar_serial")));
        return {8};
    case TMachine::PortWithoutUart:
        testbed.AddPort(6, CardFunction, 1843200, 0);
        return {6};
    }
    return {};
}

struct TRefusal {
    const char* Name;
    QStringList Arguments;
    QString Message; // a part of the one line on standard error
    TRuleFolder Folder = TRuleFolder::Empty;
    TMachine Machine = TMachine::Card;
    const QString* Helper = &PlainHelper;
};

std::ostream& operator<<(std::ostream& out, const TRefusal& refusal) {
    return out << refusal.Name;
}

class RefusedInputTest : public BaudHelperTest, public ::testing::WithParamInterface<TRefusal> {};

// A refusal leaves everything as it was: no rule, no request to any port,
// and no device file even opened, since opening a port can act on what is
// plugged into it.
TEST_P(RefusedInputTest, EndsWithExitCode2AndOneLineAndChangesNothing) {
    const TRefusal& refusal = GetParam();
    Prepare(refusal.Folder);
    const std::vector<int> added = Build(refusal.Machine, m_testbed);
    const QMap<QString, QByteArray> before = FolderContents();
    TDeviceOpens opens(m_testbed.RootDir() + QStringLiteral("/dev"));
    const THelperRun run = RunHelper(refusal.Arguments, *refusal.Helper);
    EXPECT_EQ(run.ExitCode, 2);
    ASSERT_EQ(run.ErrorLines.size(), 1) << run.ErrorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.ErrorLines[0].startsWith(Prefix));
    EXPECT_TRUE(run.ErrorLines[0].contains(refusal.Message)) << run.ErrorLines[0].toStdString();
    EXPECT_EQ(FolderContents(), before);
    EXPECT_EQ(opens.Names(), QStringList());
    ExpectPortsUntouched();
    for (const int number : added) {
        EXPECT_EQ(m_testbed.SetRequests(number), 0) << "ttyS" << number;
        EXPECT_EQ(m_testbed.BaudBase(number), 115200) << "ttyS" << number;
    }
}

const QString Usage =
    QStringLiteral("usage: now DEVICE 115200|460800 SLOT, keep DEVICE 115200|460800 SLOT or forget SLOT");
const QString NotUnderDev = QStringLiteral("is not a device file directly under /dev");
const QString NotABaudBase = QStringLiteral("is not a baud base of the card; use 115200 or 460800");
const QString NotASlot = QStringLiteral("is not a PCI slot such as 0000:03:00.0");
const QString Foreign = QStringLiteral("is not this program's rule file; it was left as it is");
const QString NotRootsAlone = QStringLiteral("may be changed by others than root; nothing was written");
const QString NotACardPort = QStringLiteral("is not a port of a PCI serial card");

// The arguments of a request that sets device to baudBase for the card at
// slot, now or at every start.
QStringList Now(const QString& device, const QString& baudBase = QStringLiteral("460800"),
                const QString& slot = CardSlot) {
    return {QStringLiteral("now"), device, baudBase, slot};
}

QStringList Keep(const QString& device, const QString& baudBase = QStringLiteral("460800"),
                 const QString& slot = CardSlot) {
    return {QStringLiteral("keep"), device, baudBase, slot};
}

// Each argument list is refused before the helper looks at the system, so
// the card's port that most of them name stays as it is.
const TRefusal ArgumentRefusals[] = {
    {"NoArguments", {}, QStringLiteral("no request; ") + Usage},
    {"UnknownVerb",
     {QStringLiteral("set"), CardPort, QStringLiteral("460800"), CardSlot},
     QStringLiteral("unknown request \"set\"; ") + Usage},
    {"VerbInCapitals",
     {QStringLiteral("NOW"), CardPort, QStringLiteral("460800"), CardSlot},
     QStringLiteral("unknown request \"NOW\"")},
    {"MissingSlot",
     {QStringLiteral("now"), CardPort, QStringLiteral("460800")},
     QStringLiteral("\"now\" takes 3 arguments, not 2")},
    {"MissingBaudBase",
     {QStringLiteral("keep"), CardPort, CardSlot},
     QStringLiteral("\"keep\" takes 3 arguments, not 2")},
    {"MissingDevice", {QStringLiteral("keep")}, QStringLiteral("\"keep\" takes 3 arguments, not 0")},
    {"ExtraArgument",
     {QStringLiteral("now"), CardPort, QStringLiteral("460800"), CardSlot, CardSlot},
     QStringLiteral("\"now\" takes 3 arguments, not 4")},
    {"ForgetWithADevice",
     {QStringLiteral("forget"), CardPort, CardSlot},
     QStringLiteral("\"forget\" takes 1 argument, not 2")},
    {"ForgetWithoutASlot", {QStringLiteral("forget")}, QStringLiteral("\"forget\" takes 1 argument, not 0")},
    {"ForgetNamingADevice",
     {QStringLiteral("forget"), CardPort},
     QStringLiteral("\"/dev/ttyS4\" ") + NotASlot},
    {"RelativePath", Now(QStringLiteral("ttyS4")), QStringLiteral("\"ttyS4\" ") + NotUnderDev},
    {"PathOutsideDev", Now(QStringLiteral("/tmp/ttyS4")), QStringLiteral("\"/tmp/ttyS4\" ") + NotUnderDev},
    {"PathInAFolderOfDev", Keep(QStringLiteral("/dev/pts/0")),
     QStringLiteral("\"/dev/pts/0\" ") + NotUnderDev},
    {"PathLeavingDev", Now(QStringLiteral("/dev/../tmp/ttyS4")), NotUnderDev},
    {"DevItself", Now(QStringLiteral("/dev/")), NotUnderDev},
    {"DotUnderDev", Keep(QStringLiteral("/dev/.")), NotUnderDev},
    {"DoubleSlash", Now(QStringLiteral("//dev/ttyS4")), NotUnderDev},
    {"OtherBaudBase", Now(CardPort, QStringLiteral("921600")), QStringLiteral("\"921600\" ") + NotABaudBase},
    {"StandardBaudRate", Keep(CardPort, QStringLiteral("9600")), QStringLiteral("\"9600\" ") + NotABaudBase},
    {"NotANumber", Now(CardPort, QStringLiteral("fast")), QStringLiteral("\"fast\" ") + NotABaudBase},
    {"LeadingZero", Now(CardPort, QStringLiteral("0460800")), NotABaudBase},
    {"TrailingCharacters", Now(CardPort, QStringLiteral("460800x")), NotABaudBase},
    {"SignedNumber", Now(CardPort, QStringLiteral("+115200")), NotABaudBase},
    {"EmptyBaudBase", Now(CardPort, QString()), NotABaudBase},
    // The slot goes into the rule between quotes.
    {"SlotWithAQuote",
     Keep(CardPort, QStringLiteral("460800"), CardSlot + QStringLiteral("\", RUN+=\"/bin/sh")), NotASlot},
    {"SlotInCapitals", Keep(CardPort, QStringLiteral("460800"), QStringLiteral("0000:0A:00.0")), NotASlot},
    {"SlotWithoutFunction", Now(CardPort, QStringLiteral("460800"), QStringLiteral("0000:03:00")), NotASlot},
    {"SlotWithTrailingCharacters", Now(CardPort, QStringLiteral("460800"), CardSlot + QStringLiteral("0")),
     NotASlot},
    {"SlotWithDeviceBeyond1f", Now(CardPort, QStringLiteral("460800"), QStringLiteral("0000:03:20.0")),
     NotASlot},
    {"SlotWithFunctionBeyond7", Now(CardPort, QStringLiteral("460800"), QStringLiteral("0000:03:00.8")),
     NotASlot},
    {"SlotWithShortDomain", {QStringLiteral("forget"), QStringLiteral("000:03:00.0")}, NotASlot},
    {"EmptySlot", {QStringLiteral("forget"), QString()}, NotASlot},
};
INSTANTIATE_TEST_SUITE_P(Arguments, RefusedInputTest, ::testing::ValuesIn(ArgumentRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

const QStringList KeepCardPort = Keep(CardPort);
const QStringList ForgetCard = {QStringLiteral("forget"), CardSlot};

// A rule file that is not the program's own, or that someone else than root
// could change, is refused before the port is touched: root runs its rules
// at every boot.
const TRefusal RuleFileRefusals[] = {
    {"KeepOverAForeignFile", KeepCardPort, RuleFile + QLatin1Char(' ') + Foreign, TRuleFolder::ForeignFile},
    {"ForgetInAForeignFile", ForgetCard, Foreign, TRuleFolder::ForeignFile},
    {"KeepThroughALink", KeepCardPort, Foreign, TRuleFolder::OwnFileAsLink},
    {"ForgetThroughALink", ForgetCard, Foreign, TRuleFolder::OwnFileAsLink},
    {"KeepOverAFolder", KeepCardPort, Foreign, TRuleFolder::FolderAtThePath},
    {"KeepInAFolderWritableByOthers", KeepCardPort, RulesFolder + QLatin1Char(' ') + NotRootsAlone,
     TRuleFolder::FolderWritableByOthers},
    {"ForgetInAFolderWritableByOthers", ForgetCard, NotRootsAlone, TRuleFolder::FolderWritableByOthers},
    {"KeepInAFolderWritableByItsGroup", KeepCardPort, NotRootsAlone, TRuleFolder::FolderWritableByItsGroup},
    {"KeepInAFolderOfAnotherUser", KeepCardPort, RulesFolder + QLatin1Char(' ') + NotRootsAlone,
     TRuleFolder::FolderOfAnotherUser},
    {"KeepBelowAFolderWritableByOthers", KeepCardPort, RulesParent + QLatin1Char(' ') + NotRootsAlone,
     TRuleFolder::FolderAboveWritableByOthers},
    {"ForgetBelowAFolderWritableByOthers", ForgetCard, RulesParent + QLatin1Char(' ') + NotRootsAlone,
     TRuleFolder::FolderAboveWritableByOthers},
    {"KeepInAFolderThatIsALink", KeepCardPort, RulesFolder + QStringLiteral(" is a symbolic link"),
     TRuleFolder::FolderIsALink},
    {"KeepOverAFileOfAnotherUser", KeepCardPort, RuleFile + QLatin1Char(' ') + NotRootsAlone,
     TRuleFolder::OwnFileOfAnotherUser},
    {"ForgetInAFileOfAnotherUser", ForgetCard, RuleFile + QLatin1Char(' ') + NotRootsAlone,
     TRuleFolder::OwnFileOfAnotherUser},
    {"KeepOverAFileWritableByOthers", KeepCardPort, RuleFile + QLatin1Char(' ') + NotRootsAlone,
     TRuleFolder::OwnFileWritableByOthers},
    {"KeepWithALockFileThatOthersMayOpen", KeepCardPort,
     LockFile + QStringLiteral(" may be opened by others than root; nothing was written"),
     TRuleFolder::LockFileReadableByOthers},
    {"ForgetWithALockFileThatOthersMayOpen", ForgetCard,
     LockFile + QStringLiteral(" may be opened by others"), TRuleFolder::LockFileReadableByOthers},
};
INSTANTIATE_TEST_SUITE_P(RuleFile, RefusedInputTest, ::testing::ValuesIn(RuleFileRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

// Device files that are not a port of the card, checked through what the
// file is and what udev knows of it, not by its name. Each foreign port is
// named with the slot of its own PCI ancestor, so that only its place in the
// device tree refuses it.
const TRefusal DeviceRefusals[] = {
    {"LinkToACardPort", Now(QStringLiteral("/dev/ttyCard")),
     QStringLiteral("/dev/ttyCard is a symbolic link; name the device file itself"), TRuleFolder::Empty,
     TMachine::LinkToAPort},
    {"KeepThroughALinkToACardPort", Keep(QStringLiteral("/dev/ttyCard")),
     QStringLiteral("is a symbolic link"), TRuleFolder::Empty, TMachine::LinkToAPort},
    {"MainBoardPort", Now(QStringLiteral("/dev/ttyS0")), QStringLiteral("/dev/ttyS0 ") + NotACardPort},
    {"KeepMainBoardPort", Keep(QStringLiteral("/dev/ttyS0"), QStringLiteral("115200")),
     QStringLiteral("/dev/ttyS0 ") + NotACardPort},
    // umockdev reports every plain file of its /dev as a character device,
    // so there udev's answer refuses it; a real system refuses it earlier,
    // as not a character device.
    {"RegularFile", Now(QStringLiteral("/dev/card-notes")), QStringLiteral("/dev/card-notes is not a "),
     TRuleFolder::Empty, TMachine::RegularFile},
    {"Folder", Now(QStringLiteral("/dev/card-folder")),
     QStringLiteral("/dev/card-folder is not a character device"), TRuleFolder::Empty, TMachine::Folder},
    {"UsbSerialAdapter",
     Now(QStringLiteral("/dev/ttyS20"), QStringLiteral("460800"), QLatin1String(UsbController)),
     QStringLiteral("/dev/ttyS20 ") + NotACardPort, TRuleFolder::Empty, TMachine::UsbSerialAdapter},
    {"KeepUsbSerialAdapter",
     Keep(QStringLiteral("/dev/ttyS20"), QStringLiteral("460800"), QLatin1String(UsbController)),
     NotACardPort, TRuleFolder::Empty, TMachine::UsbSerialAdapter},
    {"CdcAcmModem",
     Now(QStringLiteral("/dev/ttyS21"), QStringLiteral("460800"), QLatin1String(UsbController)),
     QStringLiteral("/dev/ttyS21 ") + NotACardPort, TRuleFolder::Empty, TMachine::CdcAcmModem},
    {"LpssUart", Now(QStringLiteral("/dev/ttyS13"), QStringLiteral("460800"), QLatin1String(LpssFunction)),
     QStringLiteral("/dev/ttyS13 ") + NotACardPort, TRuleFolder::Empty, TMachine::LpssUart},
    {"KeepLpssUartOfTheOldLayout",
     Keep(QStringLiteral("/dev/ttyS13"), QStringLiteral("460800"), QLatin1String(LpssFunction)), NotACardPort,
     TRuleFolder::Empty, TMachine::LpssUartOldLayout},
    {"SerialOverLanForTheCardsSlot", Now(QStringLiteral("/dev/ttyS1")),
     QStringLiteral("/dev/ttyS1 is a port of 0000:00:16.3, not of the card at 0000:03:00.0"),
     TRuleFolder::Empty, TMachine::SerialOverLan},
    {"CardPortForAnotherSlot", Now(CardPort, QStringLiteral("460800"), QLatin1String(OtherCardSlot)),
     QStringLiteral("/dev/ttyS4 is a port of 0000:03:00.0, not of the card at 0000:05:00.0")},
    {"KeepCardPortForAnotherSlot", Keep(CardPort, QStringLiteral("460800"), QStringLiteral("0000:04:00.0")),
     QStringLiteral("not of the card at 0000:04:00.0")},
    {"OtherVendorsCardWhereTheBuildNamesTheCard",
     Now(QStringLiteral("/dev/ttyS8"), QStringLiteral("460800"), QLatin1String(OtherCardSlot)),
     QStringLiteral("/dev/ttyS8 is a port of a PCI device with the IDs 13a8:0152, not of the card"),
     TRuleFolder::Empty, TMachine::OtherVendorsCard, &HelperWithIds},
    {"KeepOtherVendorsCardWhereTheBuildNamesTheCard",
     Keep(QStringLiteral("/dev/ttyS8"), QStringLiteral("460800"), QLatin1String(OtherCardSlot)),
     QStringLiteral("with the IDs 13a8:0152"), TRuleFolder::Empty, TMachine::OtherVendorsCard,
     &HelperWithIds},
    {"PortWithoutUart", Now(QStringLiteral("/dev/ttyS6")), QStringLiteral("/dev/ttyS6 has no UART"),
     TRuleFolder::Empty, TMachine::PortWithoutUart},
    {"KeepPortWithoutUart", Keep(QStringLiteral("/dev/ttyS6")), QStringLiteral("/dev/ttyS6 has no UART"),
     TRuleFolder::Empty, TMachine::PortWithoutUart},
};
INSTANTIATE_TEST_SUITE_P(Devices, RefusedInputTest, ::testing::ValuesIn(DeviceRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

// The ports that are the card's, in each layout the kernel gives them: each
// is set and kept, by the copy that knows no IDs and by the one that knows
// the card's.
// Where the card's port lies below its PCI function.
enum class TCardPlace { OnTheFunction, ThroughSerialCorePortDevices, BehindABridge };

struct TCardLayout {
    const char* Name;
    TCardPlace Place;
    int Number;
    QString Slot;
    QString Device; // the card's PCI device ID
};

std::ostream& operator<<(std::ostream& out, const TCardLayout& layout) {
    return out << layout.Name;
}

class CardLayoutTest : public BaudHelperTest, public ::testing::WithParamInterface<TCardLayout> {
protected:
    // The card's port of the layout, with the other kinds of ports beside it.
    void AddLayout(const TCardLayout& layout) {
        for (const TMachine machine :
             {TMachine::UsbSerialAdapter, TMachine::LpssUart, TMachine::SerialOverLan})
            Build(machine, m_testbed);
        const QString device = QStringLiteral("0x") + layout.Device;
        const QString serial = QStringLiteral("serial");
        switch (layout.Place) {
        case TCardPlace::OnTheFunction:
            return; // the standard card's ttyS4
        case TCardPlace::ThroughSerialCorePortDevices:
            MachinePorts::AddPortThroughSerialBase(
                m_testbed, layout.Number,
                m_testbed.AddPciController(layout.Slot, CardVendor, device, serial));
            return;
        case TCardPlace::BehindABridge: {
            const QString bridge =
                m_testbed.AddPciController(QStringLiteral("0000:00:1c.0"), QStringLiteral("0x8086"),
                                           QStringLiteral("0xa110"), QStringLiteral("pcieport"));
            const QString function =
                MachinePorts::AddPciFunction(m_testbed, bridge, layout.Slot, CardVendor, device, serial);
            m_testbed.AddPort(layout.Number, function + QStringLiteral("/tty"));
            return;
        }
        }
    }
};

TEST_P(CardLayoutTest, EachCopySetsAndKeepsTheCardsPort) {
    const TCardLayout& layout = GetParam();
    AddLayout(layout);
    const QString device = QStringLiteral("/dev/ttyS%1").arg(layout.Number);
    for (const QString* helper : {&PlainHelper, &HelperWithIds}) {
        SCOPED_TRACE(helper->toStdString());
        ASSERT_TRUE(
            Succeeds({QStringLiteral("now"), device, QStringLiteral("460800"), layout.Slot}, *helper));
        EXPECT_EQ(m_testbed.BaudBase(layout.Number), 460800);
        ASSERT_TRUE(
            Succeeds({QStringLiteral("keep"), device, QStringLiteral("115200"), layout.Slot}, *helper));
        EXPECT_EQ(m_testbed.BaudBase(layout.Number), 115200);
        EXPECT_EQ(ReadFile(RuleFile), Header +
                                          RuleFor(layout.Slot, 115200, CardVendor,
                                                  QStringLiteral("0x") + layout.Device, *helper) +
                                          '\n');
        ASSERT_TRUE(Succeeds({QStringLiteral("forget"), layout.Slot}, *helper));
    }
    EXPECT_EQ(m_testbed.SetRequests(layout.Number), 4);
    EXPECT_EQ(m_testbed.SetsChangingMore(layout.Number), 0);
    for (const int other : {20, 13, 1})
        EXPECT_EQ(m_testbed.SetRequests(other), 0) << "ttyS" << other;
}

const TCardLayout CardLayouts[] = {
    {"PortOfThePciFunction", TCardPlace::OnTheFunction, 4, CardSlot, QStringLiteral("0c42")},
    {"SerialCorePortDevices", TCardPlace::ThroughSerialCorePortDevices, 7, QStringLiteral("0000:06:00.0"),
     QStringLiteral("0c43")},
    {"BehindABridge", TCardPlace::BehindABridge, 9, QStringLiteral("0000:07:00.0"), QStringLiteral("0c42")},
};
INSTANTIATE_TEST_SUITE_P(Layouts, CardLayoutTest, ::testing::ValuesIn(CardLayouts),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BaudHelperTest, AbsentDeviceFailsWithTheSystemsReason) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("now"), AbsentPort, QStringLiteral("460800"), CardSlot},
          QStringList{QStringLiteral("keep"), AbsentPort, QStringLiteral("460800"), CardSlot}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const THelperRun run = RunHelper(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.ErrorLines,
                  QStringList{Prefix + AbsentPort + QStringLiteral(": ") + SystemReason(ENOENT)});
        EXPECT_TRUE(FolderContents().isEmpty());
    }
    ExpectPortsUntouched();
}

TEST_F(BaudHelperTest, NowSetsTheBaudBaseOfThatPortOnly) {
    TDeviceOpens opens(m_testbed.RootDir() + QStringLiteral("/dev"));
    for (const int baudBase : {460800, 115200}) {
        SCOPED_TRACE(baudBase);
        const THelperRun run =
            RunHelper({QStringLiteral("now"), CardPort, QString::number(baudBase), CardSlot});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.ErrorLines, QStringList());
        EXPECT_EQ(m_testbed.BaudBase(4), baudBase);
    }
    EXPECT_EQ(opens.Names(), QStringList{QStringLiteral("ttyS4")});
    EXPECT_EQ(m_testbed.SetRequests(4), 2);
    EXPECT_EQ(m_testbed.SetsChangingMore(4), 0) << "a request changed more than the baud base";
    EXPECT_EQ(m_testbed.SetRequests(5), 0);
    EXPECT_EQ(m_testbed.BaudBase(5), 115200);
    EXPECT_TRUE(FolderContents().isEmpty());
}

// The rule file after keep: the header and the card's one rule, readable
// by udev (0644), with no temporary file left beside it.
TEST_F(BaudHelperTest, KeepSetsTheBaudBaseAndWritesTheCardsRule) {
    const THelperRun run = RunHelper(KeepCardPort);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.ErrorLines, QStringList());
    EXPECT_EQ(m_testbed.BaudBase(4), 460800);
    EXPECT_EQ(m_testbed.SetsChangingMore(4), 0);
    EXPECT_EQ(FolderContents().keys(), QStringList{RuleFileName});
    EXPECT_EQ(ReadFile(RuleFile), Header + RuleFor(CardSlot, 460800) + '\n');
    EXPECT_EQ(QFile::permissions(RuleFile), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    // The lock file beside the rule folder is root's alone: no other user
    // can open it, so none can take its lock and hold keeps back.
    struct stat lock = {};
    ASSERT_EQ(stat(LockFile.toLocal8Bit().constData(), &lock), 0);
    EXPECT_EQ(lock.st_uid, 0u);
    EXPECT_EQ(lock.st_mode & 07777, 0600u);
}

// What udev does with the rule when the card's other port appears: the
// command of RUN, with %k made the port's name, run as udev runs it.
TEST_F(BaudHelperTest, KeptRuleRunsTheHelperThatSetsTheBaudBaseOfTheCardsPorts) {
    ASSERT_TRUE(Succeeds(KeepCardPort));
    const QList<QByteArray> lines = ReadFile(RuleFile).split('\n');
    ASSERT_GE(lines.size(), 2);
    const QString rule = QString::fromUtf8(lines[1]);
    const QRegularExpression shape(QString::fromLatin1(
        R"re(^ACTION=="add", SUBSYSTEM=="tty", KERNELS=="([^"]+)", ATTRS\{vendor\}=="([^"]+)", )re"
        R"re(ATTRS\{device\}=="([^"]+)", RUN\+="([^"]+)"$)re"));
    const QRegularExpressionMatch match = shape.match(rule);
    ASSERT_TRUE(match.hasMatch()) << rule.toStdString();
    EXPECT_EQ(match.captured(1), CardSlot);
    EXPECT_EQ(match.captured(2), CardVendor);
    EXPECT_EQ(match.captured(3), CardDevice);
    QStringList command = match.captured(4).split(QLatin1Char(' '));
    ASSERT_EQ(command.size(), 5) << rule.toStdString();
    // The tests' copy runs itself; the installed helper runs the installed path.
    EXPECT_EQ(command.takeFirst(), PlainHelper);
    command.replaceInStrings(QStringLiteral("%k"), QStringLiteral("ttyS5"));
    const THelperRun run = RunHelper(command);
    EXPECT_EQ(run.ExitCode, 0) << run.ErrorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_testbed.BaudBase(5), 460800);
}

TEST_F(BaudHelperTest, KeepForAnotherPortOfTheCardReplacesTheCardsRule) {
    ASSERT_TRUE(Succeeds(KeepCardPort));
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), OtherCardPort, QStringLiteral("115200"), CardSlot}));
    EXPECT_EQ(ReadFile(RuleFile), Header + RuleFor(CardSlot, 115200) + '\n');
    EXPECT_EQ(m_testbed.BaudBase(4), 460800);
    EXPECT_EQ(m_testbed.BaudBase(5), 115200);
}

TEST_F(BaudHelperTest, KeepThenForgetLeavesNoFile) {
    ASSERT_TRUE(Succeeds(KeepCardPort));
    const THelperRun run = RunHelper(ForgetCard);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.ErrorLines, QStringList());
    EXPECT_TRUE(FolderContents().isEmpty()) << FolderContents().keys().join(QLatin1Char(' ')).toStdString();
    // Forgetting leaves the port's baud base of now as it is.
    EXPECT_EQ(m_testbed.BaudBase(4), 460800);
}

const QString SecondSlot = QStringLiteral("0000:04:00.0");
const QString SecondCardPort = QStringLiteral("/dev/ttyS6");

TEST_F(BaudHelperTest, RulesOfTwoCardsAreKeptAndForgottenApart) {
    m_testbed.AddPort(6, m_testbed.AddPciController(SecondSlot, CardVendor, QStringLiteral("0x0c43"),
                                                    QStringLiteral("serial")));
    const QByteArray firstRule = RuleFor(CardSlot, 460800);
    const QByteArray secondRule = RuleFor(SecondSlot, 115200, CardVendor, QStringLiteral("0x0c43"));
    ASSERT_TRUE(Succeeds(KeepCardPort));
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), SecondCardPort, QStringLiteral("115200"), SecondSlot}));
    EXPECT_EQ(ReadFile(RuleFile), Header + firstRule + '\n' + secondRule + '\n');
    ASSERT_TRUE(Succeeds(ForgetCard));
    EXPECT_EQ(ReadFile(RuleFile), Header + secondRule + '\n');
    ASSERT_TRUE(Succeeds(KeepCardPort));
    EXPECT_EQ(ReadFile(RuleFile), Header + secondRule + '\n' + firstRule + '\n');
    ASSERT_TRUE(Succeeds({QStringLiteral("forget"), SecondSlot}));
    ASSERT_TRUE(Succeeds(ForgetCard));
    EXPECT_TRUE(FolderContents().isEmpty());
}

// Keeps for two cards started together, round after round: each keep reads
// the file, adds its rule and writes the file whole, so without one keep
// waiting for the other the later write would drop the earlier rule.
TEST_F(BaudHelperTest, TwoKeepsAtOnceKeepBothRules) {
    m_testbed.AddPort(6, m_testbed.AddPciController(SecondSlot, CardVendor, QStringLiteral("0x0c43"),
                                                    QStringLiteral("serial")));
    const QByteArray firstRule = RuleFor(CardSlot, 460800);
    const QByteArray secondRule = RuleFor(SecondSlot, 460800, CardVendor, QStringLiteral("0x0c43"));
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(RuleFile);
        QProcess first;
        QProcess second;
        for (QProcess* keep : {&first, &second})
            keep->setProcessEnvironment(TPortTestbed::Environment());
        first.start(PlainHelper, KeepCardPort);
        second.start(PlainHelper,
                     {QStringLiteral("keep"), SecondCardPort, QStringLiteral("460800"), SecondSlot});
        for (QProcess* keep : {&first, &second}) {
            ASSERT_TRUE(keep->waitForFinished(30000));
            EXPECT_EQ(keep->exitCode(), 0) << keep->readAllStandardError().toStdString();
        }
        const QByteArray rules = ReadFile(RuleFile);
        EXPECT_TRUE(rules == Header + firstRule + '\n' + secondRule + '\n' ||
                    rules == Header + secondRule + '\n' + firstRule + '\n')
            << rules.toStdString();
        if (HasFailure())
            break;
    }
}

// The file that the window's typed instructions tell the administrator to
// write, taken from the instructions as they stand, is one that keep and
// forget go on from.
TEST_F(BaudHelperTest, RuleFileWrittenByHandIsKeptAndForgottenFrom) {
    TCardPort card;
    card.Device = CardPort;
    card.Slot = CardSlot;
    card.VendorId = CardVendor.mid(2);
    card.DeviceId = CardDevice.mid(2);
    TCardPort otherCard = card;
    otherCard.Device = QStringLiteral("/dev/ttyS8");
    otherCard.Slot = QStringLiteral("0000:07:00.0");
    const QStringList instructions =
        ByHandCommands::ByHand({card, otherCard}, 115200).split(QLatin1Char('\n'));
    const auto where = std::find_if(instructions.begin(), instructions.end(), [](const QString& line) {
        return line.contains(ByHandCommands::RuleFile());
    });
    ASSERT_NE(where, instructions.end());
    const QStringList byHand(where + 1, instructions.end());
    ASSERT_EQ(byHand.size(), 3) << instructions.join(QLatin1Char('\n')).toStdString();
    WriteFile(RuleFile, byHand.join(QLatin1Char('\n')).toUtf8() + '\n');
    ASSERT_TRUE(Succeeds(KeepCardPort));
    EXPECT_EQ(m_testbed.BaudBase(4), 460800);
    // The card's rule in its place, the other card's as it was typed.
    EXPECT_EQ(ReadFile(RuleFile), Header + RuleFor(CardSlot, 460800) + '\n' + byHand[2].toUtf8() + '\n');
    ASSERT_TRUE(Succeeds({QStringLiteral("forget"), otherCard.Slot}));
    EXPECT_EQ(ReadFile(RuleFile), Header + RuleFor(CardSlot, 460800) + '\n');
}

// The typed instructions give the file that the helper writes, by the name
// it writes it under, with the very lines it writes there: its header and
// the card's rule, which runs the installed helper where the helper's own
// rules run itself. The installed helper takes its folder from where the
// instructions take theirs.
TEST_F(BaudHelperTest, TypedInstructionsGiveTheFileAndTheLinesThatTheHelperWrites) {
    TCardPort card;
    card.Device = CardPort;
    card.Slot = CardSlot;
    card.VendorId = CardVendor.mid(2);
    card.DeviceId = CardDevice.mid(2);
    ASSERT_TRUE(Succeeds(KeepCardPort));
    const QMap<QString, QByteArray> written = FolderContents();
    ASSERT_EQ(written.size(), 1) << written.keys().join(u' ').toStdString();
    const QFileInfo typedFile(ByHandCommands::RuleFile());
    EXPECT_EQ(typedFile.fileName(), written.firstKey());
    EXPECT_EQ(typedFile.path(), QString::fromUtf8(SettingsConfig::UdevRulesDir));
    QByteArray installedText = written.first();
    installedText.replace(PlainHelper.toUtf8(), QByteArray(SettingsConfig::BaudHelperInstalledPath));
    EXPECT_EQ(ByHandCommands::RuleFileText({card}, 460800).toUtf8(), installedText);
    const QString byHand = ByHandCommands::ByHand({card}, 460800);
    EXPECT_TRUE(byHand.endsWith(QString::fromUtf8(installedText).chopped(1))) << byHand.toStdString();
}

// A rule of the card's slot as the helper wrote them before it matched the
// card's IDs, by the slot alone: keep puts the card's rule in its place,
// forget takes it away.
TEST_F(BaudHelperTest, RuleOfTheSlotAloneGivesWayToTheCardsRule) {
    const QByteArray slotAlone = "ACTION==\"add\", SUBSYSTEM==\"tty\", KERNELS==\"" + CardSlot.toUtf8() +
                                 "\", RUN+=\"" + QByteArray(SettingsConfig::BaudHelperInstalledPath) +
                                 " now /dev/%k 460800\"\n";
    WriteFile(RuleFile, Header + slotAlone + OwnFileOfAnotherSlot().mid(Header.size()));
    ASSERT_TRUE(Succeeds(KeepCardPort));
    EXPECT_EQ(ReadFile(RuleFile), Header + RuleFor(CardSlot, 460800) + '\n' +
                                      RuleFor(QStringLiteral("0000:07:00.0"), 460800) + '\n');
    WriteFile(RuleFile, Header + slotAlone);
    ASSERT_TRUE(Succeeds(ForgetCard));
    EXPECT_TRUE(FolderContents().isEmpty());
}

TEST_F(BaudHelperTest, ForgetWithoutTheCardsRuleChangesNothing) {
    const THelperRun withoutFile = RunHelper(ForgetCard);
    EXPECT_EQ(withoutFile.ExitCode, 0);
    EXPECT_TRUE(FolderContents().isEmpty());
    WriteFile(RuleFile, OwnFileOfAnotherSlot());
    const THelperRun withFile = RunHelper(ForgetCard);
    EXPECT_EQ(withFile.ExitCode, 0);
    EXPECT_EQ(ReadFile(RuleFile), OwnFileOfAnotherSlot());
    ExpectPortsUntouched();
}

// A card that was taken out keeps no rule: forget needs only its slot.
TEST_F(BaudHelperTest, ForgetRemovesTheRuleOfACardThatIsGone) {
    ASSERT_TRUE(Succeeds(KeepCardPort));
    m_testbed.RemovePort(4);
    m_testbed.RemovePort(5);
    const THelperRun run = RunHelper(ForgetCard);
    EXPECT_EQ(run.ExitCode, 0) << run.ErrorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FolderContents().isEmpty());
}

// A port that went away between the window's list and the helper: each
// request fails with the system's reason and writes no rule.
TEST_F(BaudHelperTest, VanishedPortFailsWithTheSystemsReason) {
    m_testbed.RemovePort(4);
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("now"), CardPort, QStringLiteral("460800"), CardSlot}, KeepCardPort}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const THelperRun run = RunHelper(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.ErrorLines,
                  QStringList{Prefix + CardPort + QStringLiteral(": ") + SystemReason(ENOENT)});
    }
    EXPECT_TRUE(FolderContents().isEmpty());
    EXPECT_EQ(m_testbed.SetRequests(5), 0);
}

TEST_F(BaudHelperTest, KernelsRefusalFailsWithItsReasonAndWritesNoRule) {
    m_testbed.RefuseSet(4, EPERM);
    for (const QString& verb : {QStringLiteral("now"), QStringLiteral("keep")}) {
        SCOPED_TRACE(verb.toStdString());
        const THelperRun run = RunHelper({verb, CardPort, QStringLiteral("460800"), CardSlot});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.ErrorLines,
                  QStringList{Prefix + CardPort + QStringLiteral(": setting the baud base: ") +
                              SystemReason(EPERM)});
    }
    EXPECT_EQ(m_testbed.BaudBase(4), 115200);
    EXPECT_TRUE(FolderContents().isEmpty());
}

// Without its rule folder, keep stops before it touches the port.
TEST_F(BaudHelperTest, KeepWithoutTheRuleFolderFailsAndLeavesThePort) {
    ASSERT_TRUE(QDir(RulesFolder).removeRecursively());
    const THelperRun run = RunHelper(KeepCardPort);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.ErrorLines,
              QStringList{Prefix + RulesFolder + QStringLiteral(": ") + SystemReason(ENOENT)});
    ExpectPortsUntouched();
    EXPECT_FALSE(QFileInfo::exists(RulesFolder));
}

// When the rule cannot be written (here: the file would cross the size
// limit, as on a full disk), keep puts the port back as it was.
TEST_F(BaudHelperTest, KeepThatCannotWriteTheRuleLeavesThePortAsItWas) {
    THelperRun run;
    {
        const TFileSizeLimit limit(16);
        run = RunHelper(KeepCardPort);
    }
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.ErrorLines, QStringList{Prefix + RulesFolder + QStringLiteral("/.") + RuleFileName +
                                          QStringLiteral(".new: ") + SystemReason(EFBIG)});
    EXPECT_EQ(m_testbed.BaudBase(4), 115200);
    EXPECT_EQ(m_testbed.SetRequests(4), 2);
    EXPECT_EQ(m_testbed.SetsChangingMore(4), 0);
    EXPECT_TRUE(FolderContents().isEmpty());
}

// The rule runs its program as root at every boot: keep writes none that
// runs a program someone else than root could replace.
TEST_F(BaudHelperTest, KeepRefusesARuleRunningAProgramOthersMayChange) {
    const QByteArray helper = HelperWithIds.toLocal8Bit();
    struct stat status = {};
    ASSERT_EQ(stat(helper.constData(), &status), 0);
    ASSERT_EQ(chmod(helper.constData(), (status.st_mode & 07777) | S_IWGRP), 0);
    const THelperRun run = RunHelper(KeepCardPort, HelperWithIds);
    ASSERT_EQ(chmod(helper.constData(), status.st_mode & 07777), 0);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.ErrorLines, QStringList{Prefix + HelperWithIds + QLatin1Char(' ') + NotRootsAlone});
    ExpectPortsUntouched();
    EXPECT_TRUE(FolderContents().isEmpty());
    EXPECT_TRUE(Succeeds(KeepCardPort, HelperWithIds)) << "the helper's mode was not restored";
}

// udev itself with the rule file: udevadm test (which lists the programs a
// rule would run, and runs none) on a port of the testbed, in a mount
// namespace where udev's rule folders hold the rule folder alone.
struct TUdevTest {
    int ExitCode = -1;
    QString Output;
};

TUdevTest UdevTest(const QString& sysPath) {
    QProcess udevadm;
    udevadm.setProcessEnvironment(TPortTestbed::Environment());
    udevadm.setProcessChannelMode(QProcess::MergedChannels);
    udevadm.start(QStringLiteral(PRIVATE_UDEV_RULES_SCRIPT),
                  {RulesFolder, QStringLiteral("udevadm"), QStringLiteral("test"),
                   QStringLiteral("--action=add"), sysPath});
    if (!udevadm.waitForFinished(60000) || udevadm.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("udevadm test did not end by itself");
    return {udevadm.exitCode(), QString::fromLocal8Bit(udevadm.readAll())};
}

constexpr int UdevTestSkipped = 77;

// The programs that udevadm test says the rules run for the device: one
// "run: '...'" line each (systemd 252, Debian 12), the indented lines below
// "Run programs:" (systemd 256), or the "  RUN{program} : ..." lines below
// "Queued commands:" (systemd 257, Debian 13), where built-in commands are
// listed apart as RUN{builtin}.
QStringList RunPrograms(const QString& output) {
    QStringList programs;
    static const QRegularExpression run(QStringLiteral("^run: '(.*)'$"));
    static const QRegularExpression queuedProgram(QStringLiteral("^  RUN\\{program\\} : (.*)$"));
    enum class TSection { Other, RunPrograms, QueuedCommands } section = TSection::Other;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const bool indented = line.startsWith(QLatin1String("  "));
        if (const QRegularExpressionMatch match = run.match(line); match.hasMatch())
            programs << match.captured(1);
        else if (line == QLatin1String("Run programs:"))
            section = TSection::RunPrograms;
        else if (line == QLatin1String("Queued commands:"))
            section = TSection::QueuedCommands;
        else if (section == TSection::RunPrograms && indented)
            programs << line.trimmed();
        else if (section == TSection::QueuedCommands && indented) {
            if (const QRegularExpressionMatch queued = queuedProgram.match(line); queued.hasMatch())
                programs << queued.captured(1);
        } else
            section = TSection::Other;
    }
    return programs;
}

TEST_F(BaudHelperTest, UdevRunsTheKeptRuleForTheCardsPortAfterRenumbering) {
    ASSERT_TRUE(Succeeds(KeepCardPort));
    m_testbed.RemovePort(4);
    m_testbed.RemovePort(5);
    const QString renumbered = m_testbed.AddPort(7, CardFunction);
    const TUdevTest udev = UdevTest(renumbered);
    if (udev.ExitCode == UdevTestSkipped)
        GTEST_SKIP() << "no private mount namespace on this machine: " << udev.Output.toStdString();
    ASSERT_EQ(udev.ExitCode, 0) << udev.Output.toStdString();
    EXPECT_EQ(RunPrograms(udev.Output),
              QStringList{PlainHelper + QStringLiteral(" now /dev/ttyS7 460800 ") + CardSlot})
        << udev.Output.toStdString();
}

// The card taken out and another kind of card put into its slot: the card's
// rule names the card's vendor and device, so udev runs nothing for the
// other card's port, where a rule by the slot alone would re-clock it.
TEST(UdevRuleTest, RunsNothingForAnotherKindOfCardInTheCardsSlot) {
    if (const QString why = RootOnlyFolders::WhyTheHelperCannotKeepRules(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    FreshRulesFolder();
    TPortTestbed testbed;
    const QString port = testbed.AddPort(4, testbed.AddPciController(CardSlot, QStringLiteral("0x1415"),
                                                                     QStringLiteral("0xc158"),
                                                                     QStringLiteral("parport_serial")));
    const QByteArray slotAlone = "ACTION==\"add\", SUBSYSTEM==\"tty\", KERNELS==\"" + CardSlot.toUtf8() +
                                 "\", RUN+=\"" + PlainHelper.toUtf8() + " now /dev/%k 460800 " +
                                 CardSlot.toUtf8() + "\"\n";
    WriteFile(RuleFile, Header + slotAlone);
    const TUdevTest control = UdevTest(port);
    if (control.ExitCode == UdevTestSkipped)
        GTEST_SKIP() << "no private mount namespace on this machine: " << control.Output.toStdString();
    ASSERT_EQ(RunPrograms(control.Output).size(), 1) << control.Output.toStdString();
    WriteFile(RuleFile, Header + RuleFor(CardSlot, 460800) + '\n');
    const TUdevTest udev = UdevTest(port);
    ASSERT_EQ(udev.ExitCode, 0) << udev.Output.toStdString();
    EXPECT_EQ(RunPrograms(udev.Output), QStringList()) << udev.Output.toStdString();
    EXPECT_EQ(testbed.SetRequests(4), 0);
}

// Forget with the card gone, then the card back: udev, which ran the helper
// for the card's port before, runs nothing for it.
TEST_F(BaudHelperTest, UdevRunsNothingOnceTheRuleOfACardThatWasGoneIsForgotten) {
    ASSERT_TRUE(Succeeds(KeepCardPort));
    const TUdevTest kept = UdevTest(CardFunction + QStringLiteral("/ttyS4"));
    if (kept.ExitCode == UdevTestSkipped)
        GTEST_SKIP() << "no private mount namespace on this machine: " << kept.Output.toStdString();
    ASSERT_EQ(RunPrograms(kept.Output).size(), 1) << kept.Output.toStdString();
    m_testbed.RemovePort(4);
    m_testbed.RemovePort(5);
    ASSERT_TRUE(Succeeds(ForgetCard));
    EXPECT_FALSE(QFileInfo::exists(RuleFile));
    const TUdevTest udev = UdevTest(m_testbed.AddPort(4, CardFunction));
    ASSERT_EQ(udev.ExitCode, 0) << udev.Output.toStdString();
    EXPECT_EQ(RunPrograms(udev.Output), QStringList()) << udev.Output.toStdString();
}

} // namespace
