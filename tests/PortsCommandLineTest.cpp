// pci-card-settings --ports in the port testbed, with no display of any
// kind: the table, the check against --set's clock setting and the exit codes.
#include "PdfFile.h"
#include "PortTestbed.h"
#include "ports/PortsText.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

// Messages name the strings, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The result of one run. ExitCode stays -1, which no case expects, when the program does not
// start, crashes or overruns its time.
struct TRun {
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

// The program in the testbed, with no display and no runtime folder, as
// under cron, ssh or sudo.
TRun RunProgram(const QStringList& arguments) {
    QProcessEnvironment environment = TPortTestbed::Environment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SETTINGS_BINARY), arguments);
    TRun run;
    // Sixty seconds at most. The early return leaves both texts empty, so a failed run shows up as
    // exit code -1 and not only as a wrong table.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = program.exitCode();
    run.Output = QString::fromUtf8(program.readAllStandardOutput());
    run.Errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// Six fields parted by tabs, with no line end: the cases add either a newline alone or, with
// --set, the needed baud base and the verdict.
const QString Port4 = QStringLiteral("/dev/ttyS4\t0000:03:00.0\t5a17:0c42\tserial\t16550A\t115200");
const QString Port5 = QStringLiteral("/dev/ttyS5\t0000:03:00.0\t5a17:0c42\tserial\t16550A\t115200");

struct TPortsCase {
    const char* Name;
    QStringList Arguments;
    bool Card; // the standard card in the testbed, else only the board's ttyS0
    int ExitCode;
    QString Output;
    const char* Error; // a part of the one line on standard error; empty for none
};

void PrintTo(const TPortsCase& c, std::ostream* out) {
    *out << c.Name;
}

class PortsCommandLine : public ::testing::TestWithParam<TPortsCase> {};

TEST_P(PortsCommandLine, PrintsTheTableAndEndsWithItsExitCode) {
    const TPortsCase& c = GetParam();
    TPortTestbed testbed;
    if (c.Card)
        testbed.AddStandardCard();
    else
        testbed.AddPlatformPort();
    const TRun run = RunProgram(QStringList{QStringLiteral("--ports")} + c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Errors.toStdString();
    EXPECT_EQ(run.Output, c.Output);
    // An expected error needs exactly one line end, so a second message fails the case even if the
    // first is right; with none expected, standard error has to be empty.
    if (*c.Error) {
        EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(c.Error))) << run.Errors.toStdString();
        EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    } else {
        EXPECT_EQ(run.Errors, QString());
    }
}

// Exit code 0 stands for a plain list or for matching ports, 3 for ports that differ, 4 for no
// card port and 2 for arguments the program refuses. At 4X the needed baud base is 4 * 115200 =
// 460800, which the untouched ports do not have, so both rows end in differs. That case also
// writes the setting in lower case, so names and values have to be found without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortsCommandLine,
    ::testing::Values(TPortsCase{"Listed", {}, true, 0, Port4 + u'\n' + Port5 + u'\n', ""},
                      TPortsCase{"OneXMatches",
                                 {QStringLiteral("--set"), QStringLiteral("Clock Rate=1X")},
                                 true,
                                 0,
                                 Port4 + QStringLiteral("\t115200\tmatches\n") + Port5 +
                                     QStringLiteral("\t115200\tmatches\n"),
                                 ""},
                      TPortsCase{"FourXDiffers",
                                 {QStringLiteral("--set"), QStringLiteral("clock rate=4x")},
                                 true,
                                 3,
                                 Port4 + QStringLiteral("\t460800\tdiffers\n") + Port5 +
                                     QStringLiteral("\t460800\tdiffers\n"),
                                 ""},
                      TPortsCase{
                          "NoCardPort", {}, false, 4, QString(), "No serial port of the card was found"},
                      TPortsCase{"UnknownValue",
                                 {QStringLiteral("--set"), QStringLiteral("Clock Rate=3X")},
                                 true,
                                 2,
                                 QString(),
                                 "\"Clock Rate\" has no value \"3X\""},
                      TPortsCase{"WithSheet",
                                 {QStringLiteral("--sheet"), QStringLiteral("card.pdf")},
                                 true,
                                 2,
                                 QString(),
                                 "--ports and --sheet cannot be given together"}),
    [](const ::testing::TestParamInfo<TPortsCase>& info) { return std::string(info.param.Name); });

TEST(PortsCommandLineApplied, PortsSetToTheClocksBaudBaseMatch) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    // Set as the helper sets them; the sysfs clock follows.
    for (const char* device : {"/dev/ttyS4", "/dev/ttyS5"}) {
        // O_NONBLOCK keeps open from waiting for a carrier, O_NOCTTY keeps the port from becoming
        // the test's controlling terminal, and O_CLOEXEC keeps the descriptor out of programs
        // started later.
        const int fd = open(device, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << device;
        serial_struct settings = {};
        // Read first, so that the set request carries every other field back as it was and changes
        // the baud base alone.
        ASSERT_EQ(ioctl(fd, TIOCGSERIAL, &settings), 0);
        settings.baud_base = 460800;
        ASSERT_EQ(ioctl(fd, TIOCSSERIAL, &settings), 0);
        close(fd);
    }
    const TRun run =
        RunProgram({QStringLiteral("--ports"), QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Output.count(QStringLiteral("\t460800\t460800\tmatches\n")), 2) << run.Output.toStdString();
}

// The settings sheet written in the testbed names the card's ports, the
// baud base the clock needs and the command that sets it, below the table
// and inside the page's margins.
TEST(PortsSheetSection, NamesThePortsTheBaudBaseAndTheCommandInsideThePage) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    const TRun run = RunProgram(
        {QStringLiteral("--sheet"), path, QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    // simplified turns the line breaks and runs of spaces of the page layout into single spaces,
    // so a sentence wrapped on the page can still be found.
    const QString text = PdfFile::Text(path).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Serial ports in Linux"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Linux must use a baud base of 460,800"))) << text.toStdString();
    for (const char* port : {"ttyS4", "ttyS5"})
        EXPECT_TRUE(
            text.contains(QStringLiteral("/dev/%1 (0000:03:00.0): Linux uses 115,200, differs. setserial "
                                         "/dev/%1 baud_base 460800")
                              .arg(QLatin1String(port))))
            << text.toStdString();
    // Everything the page holds stays inside its margins of 0.6 inch: the
    // rendered page's bottom 0.5 inch is white.
    const int dpi = 50;
    const QImage page = PdfFile::Rendered(path, dpi, folder.path());
    ASSERT_FALSE(page.isNull());
    // Rows count downwards, so the last row with ink is the lowest one; -1 means a blank page. The
    // mask drops the alpha byte, leaving pure white as 0xFFFFFF.
    int lowestInk = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                lowestInk = y;
    // Half an inch at 50 dpi is 25 rows: on a page 550 rows high, ink may reach row 524 at most.
    EXPECT_LT(lowestInk, page.height() - dpi / 2) << "ink below the margin";
    const QList<PdfFile::TWord> words = PdfFile::Words(path);
    // Searched from the end, because the number stands in the setserial command of each port and
    // the last one is wanted.
    const auto last = std::find_if(words.rbegin(), words.rend(), [](const PdfFile::TWord& word) {
        return word.Text == QLatin1String("460800");
    });
    ASSERT_NE(last, words.rend());
    // The margin check alone would pass if the section were in the document's text but drawn off
    // the page. Word boxes are in points, 72 to the inch, so a top of 720 becomes row 500 at 50
    // dpi; there has to be ink below it.
    EXPECT_GT(lowestInk, last->Box.top() * dpi / 72) << "the section is on the page";
}

} // namespace
