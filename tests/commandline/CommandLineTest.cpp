/*
 * Checks the program's command line at two levels: the parser TCommandLine called directly inside
 * the test process, and the built program started as a child process, with its exit code, standard
 * output and standard error examined. Most tests are tables: a struct holds the arguments and the
 * expected outcome, a PrintTo overload gives gtest a label, and a fixture's TEST_P bodies run once
 * per row. The process tests fill a TProgramLaunch, mostly through RunWithoutDisplay, and hand it
 * to ProgramRun::Run. The parser tests thus pin which action is decided, and the process tests pin
 * the wording, the stream and the exit code that a script sees.
 */
#include "ProgramRun.h"
#include "config/SettingsConfig.h"
#include "program/TCommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

namespace {

using TAction = TCommandLine::TAction;

// One command line and what the parser must decide from it. The rows pair TAction::Fail with
// TExitCode::UsageError and the other actions with TExitCode::Success, because at this stage
// nothing has been carried out yet that could fail in another way.
struct TParseCase {
    const char* name;
    QStringList arguments; // after the program's name
    TAction action;
    TExitCode exitCode;
};

// gtest finds this overload by the argument's type, so it has to stay in the same namespace as
// TParseCase. Without it gtest would print a failing row as raw bytes instead of its name.
void PrintTo(const TParseCase& parseCase, std::ostream* os) {
    *os << parseCase.name;
}

class CommandLineParseTest : public ::testing::TestWithParam<TParseCase> {};

// Builds the parser from one row and compares only its decision. No file is written, no port is
// opened and no application object is created, so the rows may name devices and cards that do not
// exist.
TEST_P(CommandLineParseTest, DecidesWhatTheProgramDoes) {
    // The parser expects the program's name as the first element, as in argv, so the row's
    // arguments follow it. The row "None" therefore parses a list of one element, not an empty
    // list.
    const TCommandLine commandLine(QStringList{QStringLiteral("/usr/bin/pci-card-settings")} +
                                   GetParam().arguments);
    // The parser's text is printed on a mismatch, so a row that is refused unexpectedly shows what
    // the parser had to say about it.
    EXPECT_EQ(commandLine.Action(), GetParam().action) << commandLine.Text().toStdString();
    // Compared as int so that a mismatch shows the numbers a shell would see.
    EXPECT_EQ(int(commandLine.ExitCode()), int(GetParam().exitCode));
}

// The rows also fix which rule wins when several apply. A stray argument beats --help and
// --version on either side of it, and two commands together, such as --ports with --sheet, are
// refused. A value is taken by its option before strays are looked for: in "-platform xcb
// board.jpg", xcb belongs to -platform and board.jpg alone is left over. The lambda at the end
// makes the row's name part of the test's name, so names must be unique and hold letters, digits
// or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineParseTest,
    ::testing::Values(
        TParseCase{"None", {}, TAction::Run, TExitCode::Success},
        TParseCase{"Help", {QStringLiteral("--help")}, TAction::ShowHelp, TExitCode::Success},
        TParseCase{"ShortHelp", {QStringLiteral("-h")}, TAction::ShowHelp, TExitCode::Success},
        TParseCase{"Version", {QStringLiteral("--version")}, TAction::ShowVersion, TExitCode::Success},
        TParseCase{"ShortVersion", {QStringLiteral("-v")}, TAction::ShowVersion, TExitCode::Success},
        // Qt's own options, in each of the forms the application object takes.
        TParseCase{"QtOptionWithValue",
                   {QStringLiteral("-platform"), QStringLiteral("xcb")},
                   TAction::Run,
                   TExitCode::Success},
        TParseCase{"QtOptionWithEquals", {QStringLiteral("-style=fusion")}, TAction::Run, TExitCode::Success},
        TParseCase{"QtOptionWithTwoDashes",
                   {QStringLiteral("--style"), QStringLiteral("fusion")},
                   TAction::Run,
                   TExitCode::Success},
        TParseCase{"QtFlag", {QStringLiteral("-reverse")}, TAction::Run, TExitCode::Success},
        TParseCase{"QtOptionsTogether",
                   {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"),
                    QStringLiteral(":1"), QStringLiteral("-reverse")},
                   TAction::Run,
                   TExitCode::Success},
        TParseCase{"UnknownOption", {QStringLiteral("--frobnicate")}, TAction::Fail, TExitCode::UsageError},
        TParseCase{"UnknownSingleDashWord", {QStringLiteral("-abc")}, TAction::Fail, TExitCode::UsageError},
        TParseCase{"StrayArgument", {QStringLiteral("board.jpg")}, TAction::Fail, TExitCode::UsageError},
        TParseCase{"StrayArgumentAfterQtOption",
                   {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("board.jpg")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{
            "QtOptionWithoutItsValue", {QStringLiteral("-platform")}, TAction::Fail, TExitCode::UsageError},
        TParseCase{"StrayArgumentBeforeHelp",
                   {QStringLiteral("x"), QStringLiteral("--help")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"StrayArgumentAfterHelp",
                   {QStringLiteral("--help"), QStringLiteral("extra")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"StrayArgumentAfterVersion",
                   {QStringLiteral("--version"), QStringLiteral("extra")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"HelpWithAQtOption",
                   {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--help")},
                   TAction::ShowHelp,
                   TExitCode::Success},
        // The settings sheet.
        TParseCase{"Sheet",
                   {QStringLiteral("--sheet"), QStringLiteral("card.pdf")},
                   TAction::WriteSheet,
                   TExitCode::Success},
        TParseCase{
            "SheetWithSettings",
            {QStringLiteral("--set"), QStringLiteral("Clock Rate=4X"), QStringLiteral("--sheet=card.pdf")},
            TAction::WriteSheet,
            TExitCode::Success},
        TParseCase{"SheetWithoutItsFile", {QStringLiteral("--sheet")}, TAction::Fail, TExitCode::UsageError},
        TParseCase{"SetWithoutSheet",
                   {QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"SheetTwice",
                   {QStringLiteral("--sheet"), QStringLiteral("a.pdf"), QStringLiteral("--sheet=b.pdf")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"SheetAndAStrayArgument",
                   {QStringLiteral("--sheet"), QStringLiteral("card.pdf"), QStringLiteral("x")},
                   TAction::Fail,
                   TExitCode::UsageError},
        // The card's serial ports.
        TParseCase{"Ports", {QStringLiteral("--ports")}, TAction::ListPorts, TExitCode::Success},
        TParseCase{"PortsWithSettings",
                   {QStringLiteral("--set"), QStringLiteral("Clock Rate=4X"), QStringLiteral("--ports")},
                   TAction::ListPorts,
                   TExitCode::Success},
        TParseCase{"PortsAndSheet",
                   {QStringLiteral("--ports"), QStringLiteral("--sheet"), QStringLiteral("card.pdf")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{
            "PortsWithAValue", {QStringLiteral("--ports=ttyS4")}, TAction::Fail, TExitCode::UsageError},
        TParseCase{"PortsAndAStrayArgument",
                   {QStringLiteral("--ports"), QStringLiteral("ttyS4")},
                   TAction::Fail,
                   TExitCode::UsageError},
        // The card among the PCI devices with serial ports.
        TParseCase{"PortsOfTheCardAtASlot",
                   {QStringLiteral("--ports"), QStringLiteral("--card"), QStringLiteral("0000:03:00.0")},
                   TAction::ListPorts,
                   TExitCode::Success},
        TParseCase{
            "SheetOfTheCardAtASlot",
            {QStringLiteral("--card=0000:03:00.0"), QStringLiteral("--sheet"), QStringLiteral("card.pdf")},
            TAction::WriteSheet,
            TExitCode::Success},
        TParseCase{"WindowForTheCardAtASlot",
                   {QStringLiteral("--card=0001:0a:1f.7")},
                   TAction::Run,
                   TExitCode::Success},
        TParseCase{"CardWithoutItsSlot",
                   {QStringLiteral("--ports"), QStringLiteral("--card")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"CardNamingNoSlot",
                   {QStringLiteral("--card=0000:03:00"), QStringLiteral("--ports")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"CardTwice",
                   {QStringLiteral("--card=0000:03:00.0"), QStringLiteral("--card=0000:04:00.0"),
                    QStringLiteral("--ports")},
                   TAction::Fail,
                   TExitCode::UsageError},
        // The loopback test of a serial port.
        TParseCase{"TestPort",
                   {QStringLiteral("--test-port"), QStringLiteral("/dev/ttyS4")},
                   TAction::TestPort,
                   TExitCode::Success},
        TParseCase{"TestPortThroughAPlug",
                   {QStringLiteral("--plug"), QStringLiteral("--test-port=/dev/ttyS4")},
                   TAction::TestPort,
                   TExitCode::Success},
        TParseCase{
            "TestPortWithoutADevice", {QStringLiteral("--test-port")}, TAction::Fail, TExitCode::UsageError},
        TParseCase{"PlugAlone", {QStringLiteral("--plug")}, TAction::Fail, TExitCode::UsageError},
        TParseCase{"TestPortTwice",
                   {QStringLiteral("--test-port"), QStringLiteral("/dev/ttyS4"),
                    QStringLiteral("--test-port"), QStringLiteral("/dev/ttyS5")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"TestPortAndPorts",
                   {QStringLiteral("--test-port"), QStringLiteral("/dev/ttyS4"), QStringLiteral("--ports")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"TestPortWithSettings",
                   {QStringLiteral("--test-port"), QStringLiteral("/dev/ttyS4"), QStringLiteral("--set"),
                    QStringLiteral("Clock Rate=4X")},
                   TAction::Fail,
                   TExitCode::UsageError},
        TParseCase{"TestPortWithACard",
                   {QStringLiteral("--test-port"), QStringLiteral("/dev/ttyS4"), QStringLiteral("--card"),
                    QStringLiteral("0000:03:00.0")},
                   TAction::Fail,
                   TExitCode::UsageError}),
    [](const ::testing::TestParamInfo<TParseCase>& info) { return std::string(info.param.name); });

TEST(CommandLineTextTest, TestPortGivesItsDeviceAndThePlug) {
    // "Settings" stands in the place of the program's name and is not an argument. --plug comes
    // after the device here and before --test-port in the parse table, so its position must not
    // matter.
    const TCommandLine commandLine({QStringLiteral("Settings"), QStringLiteral("--test-port"),
                                    QStringLiteral("/dev/serial/by-id/usb-x"), QStringLiteral("--plug")});
    // The path must come back as it was typed. A by-id path is normally a symbolic link, and the
    // parser is not to resolve it or ask whether it exists.
    EXPECT_EQ(commandLine.TestPortDevice(), QStringLiteral("/dev/serial/by-id/usb-x"));
    EXPECT_TRUE(commandLine.Plug());
    // The counterpart: without --plug the flag is false, here with the device joined to its option
    // by an equals sign.
    EXPECT_FALSE(TCommandLine({QStringLiteral("Settings"), QStringLiteral("--test-port=/dev/ttyS0")}).Plug());
}

TEST(CommandLineTextTest, SheetGivesItsFileAndEverySettingInOrder) {
    // One --set stands before --sheet and one after it, and both name the same setting, so the
    // test would notice a parser that stops collecting at --sheet or keeps one value per name.
    const TCommandLine commandLine({QStringLiteral("Settings"), QStringLiteral("--set"),
                                    QStringLiteral("Clock Rate=4X"), QStringLiteral("--sheet"),
                                    QStringLiteral("card 7.pdf"), QStringLiteral("--set"),
                                    QStringLiteral("Clock Rate=1X")});
    // The space belongs to the file name: the shell has already split the arguments, and the
    // parser must not split them again.
    EXPECT_EQ(commandLine.SheetPath(), QStringLiteral("card 7.pdf"));
    // Both values of "Clock Rate" are expected, first 4X and then 1X. The parser neither merges
    // nor reorders them, which leaves the order intact for whatever applies them.
    EXPECT_EQ(commandLine.SheetSettings(),
              (QStringList{QStringLiteral("Clock Rate=4X"), QStringLiteral("Clock Rate=1X")}));
}

// One command line in raw bytes and the exact bytes expected as the sheet's path. Bytes are needed
// because a file name on Linux may hold sequences that no text decoding can give back.
struct TNativePathCase {
    const char* name;
    QList<QByteArray> arguments; // after the program's name, in the system's bytes
    QByteArray path;
};

void PrintTo(const TNativePathCase& pathCase, std::ostream* os) {
    *os << pathCase.name;
}

class SheetNativePathTest : public ::testing::TestWithParam<TNativePathCase> {};

// The parser sees the arguments as text, where bytes that are not UTF-8
// are U+FFFD; the sheet's file is the argument's own bytes, found where
// the parser found its value.
TEST_P(SheetNativePathTest, IsTheBytesOfTheValueTheParserRead) {
    // The program's name goes into the byte list too, so that an argument has the same index there
    // and in the text list made from it.
    QList<QByteArray> native{QByteArrayLiteral("Settings")};
    native += GetParam().arguments;
    QStringList text;
    // Decoding argument by argument keeps both lists equally long. This step loses information on
    // purpose: in a UTF-8 locale the byte FF becomes U+FFFD, and encoding the text again would
    // give a different file name.
    for (const QByteArray& argument : native)
        text << QString::fromLocal8Bit(argument);
    const TCommandLine commandLine(text, native);
    // Stops here if the row was not parsed as a sheet, since the path would then say nothing about
    // where the value was found.
    ASSERT_EQ(commandLine.Action(), TAction::WriteSheet) << commandLine.Text().toStdString();
    EXPECT_EQ(commandLine.SheetNativePath(), GetParam().path);
}

// In "AfterAValueThatLooksLikeIt" the list is Settings, --set, --sheet, --sheet, real\xff.pdf and
// so on. The --sheet at index 2 is the value of --set, the one at index 3 is the option, and the
// file is at index 4. A plain search for the first "--sheet" would return the string "--sheet" as
// the file. When adding rows, note that a \x escape swallows all hexadecimal digits after it; here
// the dot ends it.
INSTANTIATE_TEST_SUITE_P(
    Forms, SheetNativePathTest,
    ::testing::Values(
        TNativePathCase{"Separate", {"--sheet", "bad\xff\xfe.pdf"}, "bad\xff\xfe.pdf"},
        TNativePathCase{"WithEquals", {"--sheet=bad\xff.pdf"}, "bad\xff.pdf"},
        TNativePathCase{"SingleDash", {"-sheet", "caf\xe9.pdf"}, "caf\xe9.pdf"},
        TNativePathCase{"StandardOutput", {"--sheet", "-"}, "-"},
        // "--sheet" here is the value of --set, not the option.
        TNativePathCase{"AfterAValueThatLooksLikeIt",
                        {"--set", "--sheet", "--sheet", "real\xff.pdf", "--set", "Clock Rate=4X"},
                        "real\xff.pdf"},
        TNativePathCase{
            "AfterQtOptions", {"-platform", "xcb", "-reverse", "--sheet", "\xff.pdf"}, "\xff.pdf"}),
    [](const ::testing::TestParamInfo<TNativePathCase>& info) { return std::string(info.param.name); });

// Without the system's bytes the text serves, encoded as Qt encodes file
// names.
TEST(CommandLineTextTest, SheetNativePathWithoutNativeArgumentsIsTheTextsBytes) {
    const TCommandLine commandLine(
        {QStringLiteral("Settings"), QStringLiteral("--sheet"), QStringLiteral("Karte-ä.pdf")});
    // The letter ä is U+00E4, which UTF-8 writes as the two bytes C3 A4. The expected value spells
    // them out so that it does not depend on how the source file is read.
    EXPECT_EQ(commandLine.SheetNativePath(), QByteArray("Karte-\xc3\xa4.pdf"));
}

// Covers the three cases a caller meets: value in its own argument, value after an equals sign,
// and option absent.
TEST(CommandLineTextTest, QtPlatformIsTheValueOfItsOption) {
    EXPECT_EQ(
        TCommandLine({QStringLiteral("Settings"), QStringLiteral("-platform"), QStringLiteral("offscreen")})
            .QtPlatform(),
        QStringLiteral("offscreen"));
    EXPECT_EQ(TCommandLine({QStringLiteral("Settings"), QStringLiteral("-platform=offscreen")}).QtPlatform(),
              QStringLiteral("offscreen"));
    // An absent option gives an empty string. QString compares null and empty as equal, so this
    // check does not tell the two apart.
    EXPECT_EQ(TCommandLine({QStringLiteral("Settings")}).QtPlatform(), QString());
}

TEST(CommandLineTextTest, HelpNamesTheProgramAndItsOptionsButNotQtsHiddenOnes) {
    // The name is given as a full path so that the usage line can show that only its last part,
    // pci-card-settings, is printed.
    const TCommandLine commandLine({QStringLiteral("/usr/bin/pci-card-settings"), QStringLiteral("--help")});
    // The checks look for fragments, not the whole text, so options can be added without touching
    // this test. The last check first collapses runs of white space with simplified(), so it does
    // not depend on where the description is wrapped or how far it is indented.
    const QString help = commandLine.Text();
    EXPECT_TRUE(help.startsWith(QLatin1String("Usage: pci-card-settings [options]\n"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QLatin1String("-h, --help"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QLatin1String("-v, --version"))) << help.toStdString();
    // Qt's options are accepted by the parser but must not be listed, and -platform serves as the
    // sample for them.
    EXPECT_FALSE(help.contains(QLatin1String("--platform"))) << help.toStdString();
    // --set chooses the settings for both commands that read them.
    EXPECT_TRUE(help.simplified().contains(QLatin1String("With --sheet or --ports: choose")))
        << help.toStdString();
}

// The program itself, started without any display: what a user sees in a
// terminal, and what a script sees in the exit code.
struct TProcessCase {
    const char* name;
    QStringList arguments;
    // A plain number rather than TExitCode, because this is the value that crosses the process
    // boundary and that scripts compare.
    int exitCode;
    // An empty pattern matches empty output only, so QString() in a row demands that the stream
    // stayed silent.
    QString standardOutput; // a regular expression the whole output matches
    QString standardError;  // the same
};

void PrintTo(const TProcessCase& processCase, std::ostream* os) {
    *os << processCase.name;
}

// The program's end as a terminal and a script see it.
struct TTerminalEnd {
    // Tells a normal exit from a crash. The code below has a meaning only after a normal exit,
    // which is why tests check both.
    QProcess::ExitStatus status;
    int code;
    QString output;
    QString error;
};

// Runs the program with neither an X server nor a Wayland compositor named
// and no runtime folder, as under cron, ssh or sudo, plus the variables given.
TTerminalEnd RunWithoutDisplay(const QStringList& arguments, const QStringList& variables = {}) {
    TProgramLaunch launch;
    // SETTINGS_BINARY must be a macro that expands to a string literal, since QStringLiteral
    // accepts nothing else. It names the program under test.
    launch.Program = QStringLiteral(SETTINGS_BINARY);
    launch.Arguments = arguments;
    // Removes what the developer's own session would pass on. Otherwise the result would differ
    // between a desktop and a build machine.
    launch.Unset = ProgramRun::DisplayAndRuntimeFolder;
    // Entries have the form NAME=value. Callers pass WAYLAND_DISPLAY and XDG_RUNTIME_DIR here, so
    // they rely on these settings taking effect over the removal above.
    launch.Settings = variables;
    const TProgramEnd end = ProgramRun::Run(launch);
    // The output arrives as bytes and is decoded for comparison as text. That is enough for
    // messages and for the first characters of a PDF, but the decoded string is no faithful copy
    // of binary output.
    return {end.Status, end.ExitCode, QString::fromLocal8Bit(end.Output), QString::fromLocal8Bit(end.Errors)};
}

// True if the pattern covers the text from its first to its last character. An unanchored match
// would accept extra lines before or after the expected ones, such as a warning from a library.
bool MatchesWhole(const QString& text, const QString& pattern) {
    // The dot must also match line breaks, because the pattern for --help uses ".*" to skip over
    // several lines between the options it names.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(text)
        .hasMatch();
}

class CommandLineProcessTest : public ::testing::TestWithParam<TProcessCase> {};

// Runs the real program with a row's arguments and checks both streams. Since no display is named,
// an answer also proves that the program did not need to open a window to give it.
TEST_P(CommandLineProcessTest, AnswersWithoutADisplay) {
    const TTerminalEnd end = RunWithoutDisplay(GetParam().arguments);
    EXPECT_EQ(end.status, QProcess::NormalExit);
    // Standard error is printed with a wrong code because that is where the program explains a
    // failure.
    EXPECT_EQ(end.code, GetParam().exitCode) << end.error.toStdString();
    EXPECT_TRUE(MatchesWhole(end.output, GetParam().standardOutput)) << end.output.toStdString();
    EXPECT_TRUE(MatchesWhole(end.error, GetParam().standardError)) << end.error.toStdString();
}

// The messages begin with "Settings", the name under which the test starts the program, not the
// pci-card-settings of the parser tests. Answers go to standard output with code 0 and leave
// standard error empty; refusals do the reverse with code 2. The patterns are regular expressions
// inside C++ strings, so a literal dot or bracket needs two backslashes.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineProcessTest,
    ::testing::Values(
        TProcessCase{"Help",
                     {QStringLiteral("--help")},
                     0,
                     QStringLiteral("Usage: Settings \\[options\\]\n.*-h, --help .*-v, --version .*\n"),
                     QString()},
        TProcessCase{"Version",
                     {QStringLiteral("--version")},
                     0,
                     QStringLiteral("Settings ") + QString::fromUtf8(SettingsConfig::Version) + u'\n',
                     QString()},
        TProcessCase{"UnknownOption",
                     {QStringLiteral("--frobnicate")},
                     2,
                     QString(),
                     QStringLiteral("Settings: Unknown option 'frobnicate'\\. Try 'Settings --help'\\.\n")},
        TProcessCase{
            "StrayArgument",
            {QStringLiteral("board.jpg")},
            2,
            QString(),
            QStringLiteral("Settings: Unexpected argument 'board\\.jpg'\\. Try 'Settings --help'\\.\n")},
        TProcessCase{"HelpAndAStrayArgument",
                     {QStringLiteral("--help"), QStringLiteral("extra")},
                     2,
                     QString(),
                     QStringLiteral("Settings: Unexpected argument 'extra'\\. Try 'Settings --help'\\.\n")},
        TProcessCase{
            "SheetTwice",
            {QStringLiteral("--sheet"), QStringLiteral("a.pdf"), QStringLiteral("--sheet"),
             QStringLiteral("b.pdf")},
            2,
            QString(),
            QStringLiteral("Settings: --sheet may be given only once\\. Try 'Settings --help'\\.\n")}),
    [](const ::testing::TestParamInfo<TProcessCase>& info) { return std::string(info.param.name); });

// An option whose answer goes to standard output. The expected result is the same for each row and
// therefore stands in the test's body.
struct TUnwritableOutputCase {
    const char* name;
    const char* option;
};

void PrintTo(const TUnwritableOutputCase& outputCase, std::ostream* os) {
    *os << outputCase.name;
}

class UnwritableOutputTest : public ::testing::TestWithParam<TUnwritableOutputCase> {};

// An answer that cannot be written is a failure, as with GNU programs:
// "--help >/dev/full" must not end as if the help had been read.
TEST_P(UnwritableOutputTest, EndsWithCodeOneAndSaysWhyOnStandardError) {
    // Filled by hand rather than through RunWithoutDisplay, which has no way to send standard
    // output to a file.
    TProgramLaunch launch;
    launch.Program = QStringLiteral(SETTINGS_BINARY);
    launch.Arguments = {QString::fromLatin1(GetParam().option)};
    // On Linux this device accepts being opened but fails every write with "no space left". Output
    // that is buffered may report this no sooner than the flush, so the program has to check that
    // step as well.
    launch.OutputFile = QStringLiteral("/dev/full");
    const TProgramEnd end = ProgramRun::Run(launch);
    EXPECT_EQ(end.Status, QProcess::NormalExit);
    // Code 1 keeps a failed write apart from a wrong command line, which ends with 2.
    EXPECT_EQ(end.ExitCode, 1);
    const QString error = QString::fromLocal8Bit(end.Errors);
    // Just the beginning is compared, which leaves the wording of the reason after it open.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Settings: write error: "))) << error.toStdString();
    EXPECT_EQ(error.count(u'\n'), 1) << error.toStdString();
}

// Both options print and exit without doing anything else, so a lost answer means that the whole
// run failed.
INSTANTIATE_TEST_SUITE_P(Answers, UnwritableOutputTest,
                         ::testing::Values(TUnwritableOutputCase{"Help", "--help"},
                                           TUnwritableOutputCase{"Version", "--version"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Wayland session without XWayland, on a system without a working Qt
// platform plugin for it: Qt gives up while the application object starts.
TEST(StartWithoutXServerTest, WaylandSessionWithoutUsablePlatformEndsWithOneLineAndCodeOne) {
    // One empty folder serves twice: as the session's runtime folder, where no compositor's socket
    // is found, and as the plugin path, where Qt finds no platform plugin.
    const QTemporaryDir noPlugins;
    ASSERT_TRUE(noPlugins.isValid());
    // A Wayland session has a runtime folder, where its compositor's socket lies.
    const TTerminalEnd end =
        RunWithoutDisplay({}, {QStringLiteral("WAYLAND_DISPLAY=wayland-test"),
                               QStringLiteral("XDG_RUNTIME_DIR=") + noPlugins.path(),
                               QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH=") + noPlugins.path()});
    // Qt by default aborts the process when it can load no platform plugin, which would show here
    // as a crash. A normal exit proves that the program ended in its own way instead.
    EXPECT_EQ(end.status, QProcess::NormalExit) << end.error.toStdString();
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.output.toStdString(), "");
    // The entire text is compared, including the final line break, so a message of Qt's own before
    // or after this line fails the test. Both sides are std::string, which gtest prints readably.
    EXPECT_EQ(end.error.toStdString(), "Settings: cannot open a window on this Wayland session without an X "
                                       "server; install Qt's Wayland platform plugin (package qt6-wayland) "
                                       "or start XWayland\n");
}

// Whatever runtime folder the environment names, or none, the headless
// commands print their own output and nothing of Qt's on standard error.
struct TRuntimeFolderCase {
    // The folder is made by a function, not stored as a path, because the table is built before
    // any test has its temporary folder.
    const char* name;
    // Sets up the folder inside the test's own and returns XDG_RUNTIME_DIR's
    // value; empty leaves the variable unset.
    std::function<QString(const QString& inside)> make;
};

void PrintTo(const TRuntimeFolderCase& folderCase, std::ostream* os) {
    *os << folderCase.name;
}

// Creates the folder with the given permissions and returns its path, so that a row can use the
// call as its value. It throws on failure because gtest's ASSERT macros work only in functions
// that return void; gtest reports the exception as a failed test.
QString MakeFolder(const QString& path, QFile::Permissions permissions) {
    // The permissions are set in a second step because the mode of a new folder depends on the
    // umask of whoever runs the tests.
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, permissions))
        throw std::runtime_error("cannot make " + path.toStdString());
    return path;
}

// Lets both tests below run under each runtime folder in the table. Every test gets its own
// fixture object and so its own temporary folder, which is removed with it.
class RuntimeFolderTest : public ::testing::TestWithParam<TRuntimeFolderCase> {
protected:
    TTerminalEnd Run(const QStringList& arguments) {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder");
        // The row's function runs here, at the start of the run, when the folder that it builds in
        // is known to exist.
        const QString runtime = GetParam().make(folder.path());
        // With an empty value nothing is passed, and the variable stays unset because
        // RunWithoutDisplay removes the inherited one. Passing "XDG_RUNTIME_DIR=" would set it to
        // an empty string, which is a different case.
        return RunWithoutDisplay(arguments, runtime.isEmpty()
                                                ? QStringList()
                                                : QStringList{QStringLiteral("XDG_RUNTIME_DIR=") + runtime});
    }
    QTemporaryDir folder;
};

TEST_P(RuntimeFolderTest, SheetToStandardOutputLeavesStandardErrorEmpty) {
    // "-" as the file means standard output. A warning must then not mix with the document, and
    // standard error is checked to be silent too.
    const TTerminalEnd end = Run({QStringLiteral("--sheet"), QStringLiteral("-")});
    EXPECT_EQ(end.status, QProcess::NormalExit);
    EXPECT_EQ(end.code, 0) << end.error.toStdString();
    // A PDF file starts with these characters, so the check also fails if any other text was
    // printed ahead of the document.
    EXPECT_TRUE(end.output.startsWith(QLatin1String("%PDF-")));
    EXPECT_EQ(end.error.toStdString(), "");
}

// The path lies in a folder that does not exist, so opening it fails for root too, whom missing
// permissions would not stop.
TEST_P(RuntimeFolderTest, SheetThatCannotBeWrittenSaysSoInItsOneLine) {
    const TTerminalEnd end =
        Run({QStringLiteral("--sheet"), folder.filePath(QStringLiteral("no/such/folder.pdf"))});
    EXPECT_EQ(end.code, 1) << end.error.toStdString();
    EXPECT_TRUE(end.error.startsWith(QLatin1String("Settings: "))) << end.error.toStdString();
    // Exactly one line break means one message. A complaint from Qt about the runtime folder would
    // add a second line and fail the test.
    EXPECT_EQ(end.error.count(u'\n'), 1) << end.error.toStdString();
}

// The four states are: variable unset, a path where nothing exists, a folder with permissions that
// are too wide, and a path that is a file. Both tests run in each of them, eight runs in all.
INSTANTIATE_TEST_SUITE_P(
    Environments, RuntimeFolderTest,
    ::testing::Values(TRuntimeFolderCase{"Unset", [](const QString&) { return QString(); }},
                      TRuntimeFolderCase{
                          "Missing",
                          [](const QString& inside) { return inside + QStringLiteral("/runtime"); }},
                      TRuntimeFolderCase{"OpenToAll",
                                         [](const QString& inside) {
                                             // Owner 7, group 0 and others 5 give mode 0705. Qt
                                             // expects a runtime folder of mode 0700 and warns
                                             // about others, which is the kind of message that
                                             // must not reach the user here.
                                             return MakeFolder(inside + QStringLiteral("/runtime"),
                                                               QFile::ReadOwner | QFile::WriteOwner |
                                                                   QFile::ExeOwner | QFile::ReadOther |
                                                                   QFile::ExeOther);
                                         }},
                      TRuntimeFolderCase{"NoFolder",
                                         [](const QString& inside) {
                                             const QString file = inside + QStringLiteral("/runtime");
                                             // Opening for writing creates an empty file. The
                                             // temporary QFile closes it at the end of this
                                             // statement, so the path is a regular file before the
                                             // program starts.
                                             QFile(file).open(QIODevice::WriteOnly);
                                             return file;
                                         }}),
    [](const ::testing::TestParamInfo<TRuntimeFolderCase>& info) { return std::string(info.param.name); });

} // namespace
