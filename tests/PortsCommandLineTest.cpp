// pci-card-settings --ports in the port testbed, with no display of any
// kind: the table, the check against --set's clock setting and the exit codes.
#include "PortTestbed.h"
#include "ports/PortsText.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <ostream>

// Messages name the strings, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

struct TRun {
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

TRun RunProgram(const QStringList& arguments) {
    QProcessEnvironment environment = TPortTestbed::Environment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SETTINGS_BINARY), arguments);
    TRun run;
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = program.exitCode();
    run.Output = QString::fromUtf8(program.readAllStandardOutput());
    run.Errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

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
    if (*c.Error) {
        EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(c.Error))) << run.Errors.toStdString();
        EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    } else {
        EXPECT_EQ(run.Errors, QString());
    }
}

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
        const int fd = open(device, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << device;
        serial_struct settings = {};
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

} // namespace
