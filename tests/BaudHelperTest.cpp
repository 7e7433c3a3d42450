#include "PortTestbed.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>

// The baud base helper as pkexec runs it, on the ports of the port testbed:
// its exit code, its one line on standard error, what the testbed's ioctl
// handler was asked and what it leaves in its rule folder. The tests' copy
// of the helper has a folder of the build tree compiled in as its rule
// folder.

// Failures show the strings themselves, not their bytes.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString RulesFolder = QStringLiteral(BAUD_HELPER_TEST_RULES_DIR);
const QString RuleFile = RulesFolder + QStringLiteral("/60-pci-card-settings.rules");
const QByteArray Header =
    "# Written by pci-card-settings: the baud base of the card's serial ports. Do not edit.\n";
const QString CardPort = QStringLiteral("/dev/ttyS4");
const QString OtherCardPort = QStringLiteral("/dev/ttyS5");
const QString AbsentPort = QStringLiteral("/dev/ttyS9");
const QString Prefix = QStringLiteral("pci-card-settings-baud-base: ");

struct THelperRun {
    int ExitCode = -1;
    QStringList ErrorLines;
};

THelperRun RunHelper(const QStringList& arguments) {
    QProcess helper;
    helper.setProcessEnvironment(TPortTestbed::Environment());
    helper.start(QStringLiteral(BAUD_HELPER), arguments);
    if (!helper.waitForFinished(30000) || helper.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("the helper did not end by itself");
    const QString errors = QString::fromLocal8Bit(helper.readAllStandardError());
    return {helper.exitCode(), errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

// Whether the helper ends with exit code 0 and prints nothing.
::testing::AssertionResult Succeeds(const QStringList& arguments) {
    const THelperRun run = RunHelper(arguments);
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

// The rule that keeps baudBase for the card in slot.
QByteArray RuleFor(const QString& slot, int baudBase) {
    return QStringLiteral("ACTION==\"add\", SUBSYSTEM==\"tty\", KERNELS==\"%1\", RUN+=\"%2 now /dev/%k %3\"")
        .arg(slot, QStringLiteral(BAUD_HELPER))
        .arg(baudBase)
        .toUtf8();
}

// A fresh testbed with the standard card (ttyS4 and ttyS5 on its PCI slot,
// the main board's ttyS0 beside it) and an empty rule folder.
class BaudHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir folder(RulesFolder);
        ASSERT_TRUE(!folder.exists() || folder.removeRecursively());
        ASSERT_TRUE(QDir().mkpath(RulesFolder));
        m_testbed.AddStandardCard();
    }

    // A file of the testbed's /dev, made as the test wants it.
    QString TestbedDev(const QString& name) const {
        return m_testbed.RootDir() + QStringLiteral("/dev/") + name;
    }

    // No port was asked to change and each kept the baud base it had.
    void ExpectPortsUntouched() const {
        for (const int number : {0, 4, 5}) {
            EXPECT_EQ(m_testbed.SetRequests(number), 0) << "ttyS" << number;
            EXPECT_EQ(m_testbed.BaudBase(number), 115200) << "ttyS" << number;
        }
    }

    TPortTestbed m_testbed;
};

// What is in the rule folder when the helper is called.
enum class TRuleFolder { Empty, ForeignFile, OwnFileAsLink, FolderAtThePath };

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
    }
}

// Device files that the testbed gets besides its ports.
enum class TDevFiles { Ports, LinkToAPort, RegularFile, Folder };

struct TRefusal {
    const char* Name;
    QStringList Arguments;
    QString Message; // a part of the one line on standard error
    TRuleFolder Folder = TRuleFolder::Empty;
    TDevFiles Dev = TDevFiles::Ports;
};

std::ostream& operator<<(std::ostream& out, const TRefusal& refusal) {
    return out << refusal.Name;
}

class RefusedInputTest : public BaudHelperTest, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(RefusedInputTest, EndsWithExitCode2AndOneLineAndChangesNothing) {
    const TRefusal& refusal = GetParam();
    Prepare(refusal.Folder);
    switch (refusal.Dev) {
    case TDevFiles::Ports:
        break;
    case TDevFiles::LinkToAPort:
        ASSERT_TRUE(QFile::link(QStringLiteral("ttyS4"), TestbedDev(QStringLiteral("ttyCard"))));
        break;
    case TDevFiles::RegularFile:
        WriteFile(TestbedDev(QStringLiteral("card-notes")), "not a port\n");
        break;
    case TDevFiles::Folder:
        ASSERT_TRUE(QDir().mkpath(TestbedDev(QStringLiteral("card-folder"))));
        break;
    }
    const QMap<QString, QByteArray> before = FolderContents();
    const THelperRun run = RunHelper(refusal.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    ASSERT_EQ(run.ErrorLines.size(), 1) << run.ErrorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.ErrorLines[0].startsWith(Prefix));
    EXPECT_TRUE(run.ErrorLines[0].contains(refusal.Message)) << run.ErrorLines[0].toStdString();
    EXPECT_EQ(FolderContents(), before);
    ExpectPortsUntouched();
}

const QString Usage =
    QStringLiteral("usage: now DEVICE 115200|460800, keep DEVICE 115200|460800 or forget DEVICE");
const QString NotUnderDev = QStringLiteral("is not a device file directly under /dev");
const QString NotABaudBase = QStringLiteral("is not a baud base of the card; use 115200 or 460800");
const QString Foreign = QStringLiteral("is not this program's rule file; it was left as it is");

// Each argument list is refused before the helper looks at the system, so
// the card's port that most of them name stays as it is.
const TRefusal ArgumentRefusals[] = {
    {"NoArguments", {}, QStringLiteral("no request; ") + Usage},
    {"UnknownVerb",
     {QStringLiteral("set"), CardPort, QStringLiteral("460800")},
     QStringLiteral("unknown request \"set\"; ") + Usage},
    {"VerbInCapitals",
     {QStringLiteral("NOW"), CardPort, QStringLiteral("460800")},
     QStringLiteral("unknown request \"NOW\"")},
    {"MissingBaudBase",
     {QStringLiteral("now"), CardPort},
     QStringLiteral("\"now\" takes 2 arguments, not 1")},
    {"MissingDevice", {QStringLiteral("keep")}, QStringLiteral("\"keep\" takes 2 arguments, not 0")},
    {"ExtraArgument",
     {QStringLiteral("now"), CardPort, QStringLiteral("460800"), QStringLiteral("460800")},
     QStringLiteral("\"now\" takes 2 arguments, not 3")},
    {"ForgetWithABaudBase",
     {QStringLiteral("forget"), CardPort, QStringLiteral("115200")},
     QStringLiteral("\"forget\" takes 1 argument, not 2")},
    {"RelativePath",
     {QStringLiteral("now"), QStringLiteral("ttyS4"), QStringLiteral("460800")},
     QStringLiteral("\"ttyS4\" ") + NotUnderDev},
    {"PathOutsideDev",
     {QStringLiteral("now"), QStringLiteral("/tmp/ttyS4"), QStringLiteral("460800")},
     QStringLiteral("\"/tmp/ttyS4\" ") + NotUnderDev},
    {"PathInAFolderOfDev",
     {QStringLiteral("keep"), QStringLiteral("/dev/pts/0"), QStringLiteral("460800")},
     QStringLiteral("\"/dev/pts/0\" ") + NotUnderDev},
    {"PathLeavingDev",
     {QStringLiteral("now"), QStringLiteral("/dev/../tmp/ttyS4"), QStringLiteral("460800")},
     NotUnderDev},
    {"DevItself", {QStringLiteral("forget"), QStringLiteral("/dev/")}, NotUnderDev},
    {"DotUnderDev", {QStringLiteral("forget"), QStringLiteral("/dev/.")}, NotUnderDev},
    {"DoubleSlash",
     {QStringLiteral("now"), QStringLiteral("//dev/ttyS4"), QStringLiteral("460800")},
     NotUnderDev},
    {"OtherBaudBase",
     {QStringLiteral("now"), CardPort, QStringLiteral("921600")},
     QStringLiteral("\"921600\" ") + NotABaudBase},
    {"StandardBaudRate",
     {QStringLiteral("keep"), CardPort, QStringLiteral("9600")},
     QStringLiteral("\"9600\" ") + NotABaudBase},
    {"NotANumber",
     {QStringLiteral("now"), CardPort, QStringLiteral("fast")},
     QStringLiteral("\"fast\" ") + NotABaudBase},
    {"LeadingZero", {QStringLiteral("now"), CardPort, QStringLiteral("0460800")}, NotABaudBase},
    {"TrailingCharacters", {QStringLiteral("now"), CardPort, QStringLiteral("460800x")}, NotABaudBase},
    {"SignedNumber", {QStringLiteral("now"), CardPort, QStringLiteral("+115200")}, NotABaudBase},
    {"EmptyBaudBase", {QStringLiteral("now"), CardPort, QString()}, NotABaudBase},
};
INSTANTIATE_TEST_SUITE_P(Arguments, RefusedInputTest, ::testing::ValuesIn(ArgumentRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

// A rule file that is not the program's own is refused before the port is
// touched.
const TRefusal RuleFileRefusals[] = {
    {"KeepOverAForeignFile",
     {QStringLiteral("keep"), CardPort, QStringLiteral("460800")},
     RuleFile + QLatin1Char(' ') + Foreign,
     TRuleFolder::ForeignFile},
    {"ForgetInAForeignFile", {QStringLiteral("forget"), CardPort}, Foreign, TRuleFolder::ForeignFile},
    {"KeepThroughALink",
     {QStringLiteral("keep"), CardPort, QStringLiteral("115200")},
     Foreign,
     TRuleFolder::OwnFileAsLink},
    {"ForgetThroughALink", {QStringLiteral("forget"), CardPort}, Foreign, TRuleFolder::OwnFileAsLink},
    {"KeepOverAFolder",
     {QStringLiteral("keep"), CardPort, QStringLiteral("460800")},
     Foreign,
     TRuleFolder::FolderAtThePath},
};
INSTANTIATE_TEST_SUITE_P(RuleFile, RefusedInputTest, ::testing::ValuesIn(RuleFileRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

// Device files that are not a PCI card's serial port, checked through what
// the file is and what udev knows of it, not by its name.
const TRefusal DeviceRefusals[] = {
    {"LinkToACardPort",
     {QStringLiteral("now"), QStringLiteral("/dev/ttyCard"), QStringLiteral("460800")},
     QStringLiteral("/dev/ttyCard is a symbolic link; name the device file itself"),
     TRuleFolder::Empty,
     TDevFiles::LinkToAPort},
    {"KeepThroughALinkToACardPort",
     {QStringLiteral("keep"), QStringLiteral("/dev/ttyCard"), QStringLiteral("460800")},
     QStringLiteral("is a symbolic link"),
     TRuleFolder::Empty,
     TDevFiles::LinkToAPort},
    {"MainBoardPort",
     {QStringLiteral("now"), QStringLiteral("/dev/ttyS0"), QStringLiteral("460800")},
     QStringLiteral("/dev/ttyS0 is not a port of a PCI device")},
    {"KeepMainBoardPort",
     {QStringLiteral("keep"), QStringLiteral("/dev/ttyS0"), QStringLiteral("115200")},
     QStringLiteral("/dev/ttyS0 is not a port of a PCI device")},
    // umockdev reports every plain file of its /dev as a character device,
    // so there udev's answer refuses it; a real system refuses it earlier,
    // as not a character device.
    {"RegularFile",
     {QStringLiteral("now"), QStringLiteral("/dev/card-notes"), QStringLiteral("460800")},
     QStringLiteral("/dev/card-notes is not a "),
     TRuleFolder::Empty,
     TDevFiles::RegularFile},
    {"Folder",
     {QStringLiteral("forget"), QStringLiteral("/dev/card-folder")},
     QStringLiteral("/dev/card-folder is not a character device"),
     TRuleFolder::Empty,
     TDevFiles::Folder},
};
INSTANTIATE_TEST_SUITE_P(Devices, RefusedInputTest, ::testing::ValuesIn(DeviceRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BaudHelperTest, AbsentDeviceFailsWithTheSystemsReason) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("now"), AbsentPort, QStringLiteral("460800")},
          QStringList{QStringLiteral("keep"), AbsentPort, QStringLiteral("460800")},
          QStringList{QStringLiteral("forget"), AbsentPort}}) {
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
    for (const int baudBase : {460800, 115200}) {
        SCOPED_TRACE(baudBase);
        const THelperRun run = RunHelper({QStringLiteral("now"), CardPort, QString::number(baudBase)});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.ErrorLines, QStringList());
        EXPECT_EQ(m_testbed.BaudBase(4), baudBase);
    }
    EXPECT_EQ(m_testbed.SetRequests(4), 2);
    EXPECT_EQ(m_testbed.SetsChangingMore(4), 0) << "a request changed more than the baud base";
    EXPECT_EQ(m_testbed.SetRequests(5), 0);
    EXPECT_EQ(m_testbed.BaudBase(5), 115200);
    EXPECT_TRUE(FolderContents().isEmpty());
}

// The rule file after keep: the header and the slot's one rule, readable
// by udev (0644), with no temporary file left beside it.
TEST_F(BaudHelperTest, KeepSetsTheBaudBaseAndWritesTheSlotsRule) {
    const THelperRun run = RunHelper({QStringLiteral("keep"), CardPort, QStringLiteral("460800")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.ErrorLines, QStringList());
    EXPECT_EQ(m_testbed.BaudBase(4), 460800);
    EXPECT_EQ(m_testbed.SetsChangingMore(4), 0);
    EXPECT_EQ(FolderContents().keys(), QStringList{QStringLiteral("60-pci-card-settings.rules")});
    EXPECT_EQ(ReadFile(RuleFile),
              Header + RuleFor(QString::fromLatin1(TPortTestbed::CardSlot), 460800) + '\n');
    EXPECT_EQ(QFile::permissions(RuleFile), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
}

// What udev does with the rule when the card's other port appears: the
// command of RUN, with %k made the port's name, run as udev runs it.
TEST_F(BaudHelperTest, KeptRuleMatchesTheSlotAndSetsTheBaudBaseOfItsPorts) {
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), CardPort, QStringLiteral("460800")}));
    const QList<QByteArray> lines = ReadFile(RuleFile).split('\n');
    ASSERT_GE(lines.size(), 2);
    const QString rule = QString::fromUtf8(lines[1]);
    const QRegularExpression shape(
        QString::fromLatin1(R"re(^ACTION=="add", SUBSYSTEM=="tty", KERNELS=="([^"]+)", RUN\+="([^"]+)"$)re"));
    const QRegularExpressionMatch match = shape.match(rule);
    ASSERT_TRUE(match.hasMatch()) << rule.toStdString();
    EXPECT_EQ(match.captured(1), QString::fromLatin1(TPortTestbed::CardSlot));
    QStringList command = match.captured(2).split(QLatin1Char(' '));
    ASSERT_EQ(command.size(), 4) << rule.toStdString();
    EXPECT_EQ(command.takeFirst(), QStringLiteral(BAUD_HELPER));
    command.replaceInStrings(QStringLiteral("%k"), QStringLiteral("ttyS5"));
    const THelperRun run = RunHelper(command);
    EXPECT_EQ(run.ExitCode, 0) << run.ErrorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_testbed.BaudBase(5), 460800);
}

TEST_F(BaudHelperTest, KeepForAnotherPortOfTheSlotReplacesTheSlotsRule) {
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), CardPort, QStringLiteral("460800")}));
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), OtherCardPort, QStringLiteral("115200")}));
    EXPECT_EQ(ReadFile(RuleFile),
              Header + RuleFor(QString::fromLatin1(TPortTestbed::CardSlot), 115200) + '\n');
    EXPECT_EQ(m_testbed.BaudBase(4), 460800);
    EXPECT_EQ(m_testbed.BaudBase(5), 115200);
}

TEST_F(BaudHelperTest, KeepThenForgetLeavesNoFile) {
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), CardPort, QStringLiteral("460800")}));
    const THelperRun run = RunHelper({QStringLiteral("forget"), OtherCardPort});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.ErrorLines, QStringList());
    EXPECT_TRUE(FolderContents().isEmpty()) << FolderContents().keys().join(QLatin1Char(' ')).toStdString();
    // Forgetting leaves the port's baud base of now as it is.
    EXPECT_EQ(m_testbed.BaudBase(4), 460800);
}

TEST_F(BaudHelperTest, RulesOfTwoSlotsAreKeptAndForgottenApart) {
    const QString secondSlot = QStringLiteral("0000:04:00.0");
    m_testbed.AddPort(6, m_testbed.AddPciController(secondSlot, QStringLiteral("0x5a17"),
                                                    QStringLiteral("0x0c42"), QStringLiteral("serial")));
    const QString secondCardPort = QStringLiteral("/dev/ttyS6");
    const QByteArray firstRule = RuleFor(QString::fromLatin1(TPortTestbed::CardSlot), 460800);
    const QByteArray secondRule = RuleFor(secondSlot, 115200);
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), CardPort, QStringLiteral("460800")}));
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), secondCardPort, QStringLiteral("115200")}));
    EXPECT_EQ(ReadFile(RuleFile), Header + firstRule + '\n' + secondRule + '\n');
    ASSERT_TRUE(Succeeds({QStringLiteral("forget"), CardPort}));
    EXPECT_EQ(ReadFile(RuleFile), Header + secondRule + '\n');
    ASSERT_TRUE(Succeeds({QStringLiteral("keep"), CardPort, QStringLiteral("460800")}));
    EXPECT_EQ(ReadFile(RuleFile), Header + secondRule + '\n' + firstRule + '\n');
    ASSERT_TRUE(Succeeds({QStringLiteral("forget"), secondCardPort}));
    ASSERT_TRUE(Succeeds({QStringLiteral("forget"), CardPort}));
    EXPECT_TRUE(FolderContents().isEmpty());
}

TEST_F(BaudHelperTest, ForgetWithoutTheSlotsRuleChangesNothing) {
    const THelperRun withoutFile = RunHelper({QStringLiteral("forget"), CardPort});
    EXPECT_EQ(withoutFile.ExitCode, 0);
    EXPECT_TRUE(FolderContents().isEmpty());
    const QByteArray otherSlot = Header + RuleFor(QStringLiteral("0000:07:00.0"), 460800) + '\n';
    WriteFile(RuleFile, otherSlot);
    const THelperRun withFile = RunHelper({QStringLiteral("forget"), CardPort});
    EXPECT_EQ(withFile.ExitCode, 0);
    EXPECT_EQ(ReadFile(RuleFile), otherSlot);
    ExpectPortsUntouched();
}

// A port that went away between the window's list and the helper: each
// request fails with the system's reason and writes no rule.
TEST_F(BaudHelperTest, VanishedPortFailsWithTheSystemsReason) {
    m_testbed.RemovePort(4);
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("now"), CardPort, QStringLiteral("460800")},
          QStringList{QStringLiteral("keep"), CardPort, QStringLiteral("460800")},
          QStringList{QStringLiteral("forget"), CardPort}}) {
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
        const THelperRun run = RunHelper({verb, CardPort, QStringLiteral("460800")});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.ErrorLines,
                  QStringList{Prefix + CardPort + QStringLiteral(": setting the baud base: ") +
                              SystemReason(EPERM)});
    }
    EXPECT_EQ(m_testbed.BaudBase(4), 115200);
    EXPECT_TRUE(FolderContents().isEmpty());
}

// When the rule cannot be written, keep puts the port back as it was.
TEST_F(BaudHelperTest, KeepThatCannotWriteTheRuleLeavesThePortAsItWas) {
    ASSERT_TRUE(QDir(RulesFolder).removeRecursively());
    const THelperRun run = RunHelper({QStringLiteral("keep"), CardPort, QStringLiteral("460800")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.ErrorLines,
              QStringList{Prefix + RulesFolder + QStringLiteral(": ") + SystemReason(ENOENT)});
    EXPECT_EQ(m_testbed.BaudBase(4), 115200);
    EXPECT_EQ(m_testbed.SetRequests(4), 2);
    EXPECT_EQ(m_testbed.SetsChangingMore(4), 0);
    EXPECT_FALSE(QFileInfo::exists(RulesFolder));
}

} // namespace
