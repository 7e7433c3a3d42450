#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>

// The baud base helper as pkexec runs it: its exit code, its one line on
// standard error and what it leaves in its rule folder. The tests' copy of
// the helper has a folder of the build tree compiled in as its rule folder.

namespace {

const QString RulesFolder = QStringLiteral(BAUD_HELPER_TEST_RULES_DIR);
const QString RuleFile = RulesFolder + QStringLiteral("/60-pci-card-settings.rules");
const QByteArray Header =
    "# Written by pci-card-settings: the baud base of the card's serial ports. Do not edit.\n";
// A name under /dev that no machine has, so that a helper that wrongly got
// as far as the device finds nothing to change.
const QString AbsentPort = QStringLiteral("/dev/pcs-test-absent-port");

struct THelperRun {
    int ExitCode = -1;
    QStringList ErrorLines;
};

THelperRun RunHelper(const QStringList& arguments) {
    QProcess helper;
    helper.start(QStringLiteral(BAUD_HELPER), arguments);
    if (!helper.waitForFinished(30000) || helper.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("the helper did not end by itself");
    const QString errors = QString::fromLocal8Bit(helper.readAllStandardError());
    return {helper.exitCode(), errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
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

class BaudHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir folder(RulesFolder);
        ASSERT_TRUE(!folder.exists() || folder.removeRecursively());
        ASSERT_TRUE(QDir().mkpath(RulesFolder));
    }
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

struct TRefusal {
    const char* Name;
    QStringList Arguments;
    QString Message; // a part of the one line on standard error
    TRuleFolder Folder = TRuleFolder::Empty;
};

std::ostream& operator<<(std::ostream& out, const TRefusal& refusal) {
    return out << refusal.Name;
}

class RefusedInputTest : public BaudHelperTest, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(RefusedInputTest, EndsWithExitCode2AndOneLineAndChangesNothing) {
    const TRefusal& refusal = GetParam();
    Prepare(refusal.Folder);
    const QMap<QString, QByteArray> before = FolderContents();
    const THelperRun run = RunHelper(refusal.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    ASSERT_EQ(run.ErrorLines.size(), 1) << run.ErrorLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.ErrorLines[0].startsWith(QLatin1String("pci-card-settings-baud-base: ")));
    EXPECT_TRUE(run.ErrorLines[0].contains(refusal.Message)) << run.ErrorLines[0].toStdString();
    EXPECT_EQ(FolderContents(), before);
}

const QString Usage =
    QStringLiteral("usage: now DEVICE 115200|460800, keep DEVICE 115200|460800 or forget DEVICE");
const QString NotUnderDev = QStringLiteral("is not a device file directly under /dev");
const QString NotABaudBase = QStringLiteral("is not a baud base of the card; use 115200 or 460800");
const QString Foreign = QStringLiteral("is not this program's rule file; it was left as it is");

// The port named in these lines is never reached: each argument list is
// refused before the helper looks at the system.
const TRefusal ArgumentRefusals[] = {
    {"NoArguments", {}, QStringLiteral("no request; ") + Usage},
    {"UnknownVerb",
     {QStringLiteral("set"), AbsentPort, QStringLiteral("460800")},
     QStringLiteral("unknown request \"set\"; ") + Usage},
    {"VerbInCapitals",
     {QStringLiteral("NOW"), AbsentPort, QStringLiteral("460800")},
     QStringLiteral("unknown request \"NOW\"")},
    {"MissingBaudBase",
     {QStringLiteral("now"), AbsentPort},
     QStringLiteral("\"now\" takes 2 arguments, not 1")},
    {"MissingDevice", {QStringLiteral("keep")}, QStringLiteral("\"keep\" takes 2 arguments, not 0")},
    {"ExtraArgument",
     {QStringLiteral("now"), AbsentPort, QStringLiteral("460800"), QStringLiteral("460800")},
     QStringLiteral("\"now\" takes 2 arguments, not 3")},
    {"ForgetWithABaudBase",
     {QStringLiteral("forget"), AbsentPort, QStringLiteral("115200")},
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
     {QStringLiteral("now"), AbsentPort, QStringLiteral("921600")},
     QStringLiteral("\"921600\" ") + NotABaudBase},
    {"StandardBaudRate",
     {QStringLiteral("keep"), AbsentPort, QStringLiteral("9600")},
     QStringLiteral("\"9600\" ") + NotABaudBase},
    {"NotANumber",
     {QStringLiteral("now"), AbsentPort, QStringLiteral("fast")},
     QStringLiteral("\"fast\" ") + NotABaudBase},
    {"LeadingZero", {QStringLiteral("now"), AbsentPort, QStringLiteral("0460800")}, NotABaudBase},
    {"TrailingCharacters", {QStringLiteral("now"), AbsentPort, QStringLiteral("460800x")}, NotABaudBase},
    {"SignedNumber", {QStringLiteral("now"), AbsentPort, QStringLiteral("+115200")}, NotABaudBase},
    {"EmptyBaudBase", {QStringLiteral("now"), AbsentPort, QString()}, NotABaudBase},
};
INSTANTIATE_TEST_SUITE_P(Arguments, RefusedInputTest, ::testing::ValuesIn(ArgumentRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

// A rule file that is not the program's own is refused before the port is
// looked at: the absent port would otherwise end in exit code 1.
const TRefusal RuleFileRefusals[] = {
    {"KeepOverAForeignFile",
     {QStringLiteral("keep"), AbsentPort, QStringLiteral("460800")},
     RuleFile + QLatin1Char(' ') + Foreign,
     TRuleFolder::ForeignFile},
    {"ForgetInAForeignFile", {QStringLiteral("forget"), AbsentPort}, Foreign, TRuleFolder::ForeignFile},
    {"KeepThroughALink",
     {QStringLiteral("keep"), AbsentPort, QStringLiteral("115200")},
     Foreign,
     TRuleFolder::OwnFileAsLink},
    {"ForgetThroughALink", {QStringLiteral("forget"), AbsentPort}, Foreign, TRuleFolder::OwnFileAsLink},
    {"KeepOverAFolder",
     {QStringLiteral("keep"), AbsentPort, QStringLiteral("460800")},
     Foreign,
     TRuleFolder::FolderAtThePath},
};
INSTANTIATE_TEST_SUITE_P(RuleFile, RefusedInputTest, ::testing::ValuesIn(RuleFileRefusals),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BaudHelperTest, AbsentDeviceFailsWithTheSystemsReason) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("now"), AbsentPort, QStringLiteral("460800")},
          QStringList{QStringLiteral("keep"), AbsentPort, QStringLiteral("460800")},
          QStringList{QStringLiteral("forget"), AbsentPort}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const THelperRun run = RunHelper(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.ErrorLines, QStringList{QStringLiteral("pci-card-settings-baud-base: ") + AbsentPort +
                                              QStringLiteral(": ") + SystemReason(ENOENT)});
        EXPECT_TRUE(FolderContents().isEmpty());
    }
}

} // namespace
