// pci-card-settings --test-port on ports of the test's own that loop back,
// with no display of any kind: one line per rate, the clock's verdict, the
// exit codes, and the ports it refuses.
#include "LoopbackTestbed.h"
#include "ProgramRun.h"
#include "porttest/TLoopbackRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace {

using TRun = TProgramText;

// The program and the leak suppressions it reads, copied to a folder that
// every user may reach: the build tree may lie where only its owner may go
// (such as root's home, mode 0700), and another user could start neither.
class TProgramForEveryone {
public:
    TProgramForEveryone() {
        if (!m_folder.isValid() || !QFile::setPermissions(m_folder.path(), Readable | Searchable))
            throw std::runtime_error("no folder for the program's copy");
        m_program = CopyReadable(QStringLiteral(SETTINGS_BINARY), Readable | Searchable);
    }

    const QString& Program() const { return m_program; }

    // The sanitizers' settings with each file they name (the leak
    // suppressions) replaced by a copy that the other user may read.
    QString Options(const QString& options) {
        QStringList settings = options.split(u':', Qt::SkipEmptyParts);
        for (QString& setting : settings) {
            const qsizetype equals = setting.indexOf(u'=');
            const QString value = setting.mid(equals + 1);
            if (equals > 0 && value.startsWith(u'/') && QFileInfo(value).isFile())
                setting = setting.left(equals + 1) + CopyReadable(value, Readable);
        }
        return settings.join(u':');
    }

private:
    static constexpr QFileDevice::Permissions Readable =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions Searchable =
        QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

    QString CopyReadable(const QString& file, QFileDevice::Permissions permissions) {
        const QString copy = QDir(m_folder.path()).filePath(QFileInfo(file).fileName());
        if (QFileInfo::exists(copy))
            return copy;
        if (!QFile::copy(file, copy) || !QFile::setPermissions(copy, permissions))
            throw std::runtime_error("cannot copy " + file.toStdString() + " for another user");
        return copy;
    }

    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/program-for-everyone-XXXXXX")};
    QString m_program;
};

TProgramForEveryone& ProgramForEveryone() {
    static TProgramForEveryone program;
    return program;
}

// The user nobody, in no group that may use serial ports; run in the child.
void BecomeNobody() {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        _exit(99);
}

TRun RunProgram(const QStringList& arguments, const QStringList& settings = {}, bool asNobody = false) {
    TProgramLaunch launch;
    launch.Program = QStringLiteral(SETTINGS_BINARY);
    launch.Arguments = arguments;
    launch.Unset = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                    QStringLiteral("QT_QPA_PLATFORM")};
    launch.Settings = settings;
    launch.TimeoutMs = 120000;
    // Another user cannot reach the testbed's folder: such a run sees the machine.
    if (asNobody) {
        launch.Program = ProgramForEveryone().Program();
        launch.Unset << QStringLiteral("LD_PRELOAD");
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const QString variable = QString::fromLatin1(name);
            if (launch.Environment.contains(variable))
                launch.Settings << variable + u'=' +
                                       ProgramForEveryone().Options(launch.Environment.value(variable));
        }
        launch.InChild = BecomeNobody;
    }
    return ProgramRun::AsUtf8(ProgramRun::Run(launch));
}

TLoopbackTestbed::TPortSetup Port(int linuxBaudBase, int clockBaudBase, bool plug = false) {
    TLoopbackTestbed::TPortSetup setup;
    setup.LinuxBaudBase = linuxBaudBase;
    setup.ClockBaudBase = clockBaudBase;
    setup.Plug = plug;
    return setup;
}

struct TTestPortCase {
    const char* Name;
    TLoopbackTestbed::TPortSetup Setup;
    bool Plug; // --plug
    int ExitCode;
    int RateLines;    // lines of rates on standard output
    const char* Said; // part of the output's last line, or of standard error where no rate ran
};

void PrintTo(const TTestPortCase& c, std::ostream* out) {
    *out << c.Name;
}

TLoopbackTestbed::TPortSetup Lossy() {
    TLoopbackTestbed::TPortSetup setup = Port(115200, 115200);
    setup.Faults = {{9600, 4, TLoopbackTestbed::TFaultKind::Drop}};
    return setup;
}

TLoopbackTestbed::TPortSetup Virtual() {
    TLoopbackTestbed::TPortSetup setup = Port(115200, 115200);
    setup.Virtual = true;
    return setup;
}

const TTestPortCase TestPortCases[] = {
    {"Passed", Port(115200, 115200), false, 0, 8,
     "The card runs at 1X; Linux uses 115,200, as that clock needs"},
    {"PassedAt4X", Port(460800, 460800), false, 0, 10,
     "The card runs at 4X; Linux uses 460,800, as that clock needs"},
    {"ClockDiffers", Port(115200, 460800), false, 3, 8,
     "The card runs at 4X; Linux uses 115,200, so every rate is four times too fast: the Serial Ports "
     "window's Apply sets the baud base to 460,800."},
    {"ByteLost", Lossy(), false, 6, 8, "The card runs at 1X"},
    {"VirtualUart", Virtual(), false, 8, 8, "the clock cannot be measured on this port."},
    {"ThroughAPlug", Port(115200, 115200, true), true, 0, 8, "The card runs at 1X"},
    {"NoPlugFitted", Port(115200, 115200, false), true, 6, 1, "Nothing came back at 1,200"},
};

class TestPortCommandLine : public ::testing::TestWithParam<TTestPortCase> {};

TEST_P(TestPortCommandLine, PrintsEachRateAndTheClockAndEndsWithItsExitCode) {
    const TTestPortCase& c = GetParam();
    TLoopbackTestbed testbed;
    const std::string node = testbed.AddPort(c.Setup);
    QStringList arguments{QStringLiteral("--test-port"), QString::fromStdString(node)};
    if (c.Plug)
        arguments << QStringLiteral("--plug");
    const TRun run = RunProgram(arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output.toStdString() << run.Errors.toStdString();
    const QStringList lines = run.Output.split(u'\n', Qt::SkipEmptyParts);
    const qsizetype rateLines = lines.filter(QStringLiteral(" sent, ")).size();
    EXPECT_EQ(rateLines, c.RateLines) << run.Output.toStdString();
    const QString said = QString::fromUtf8(c.Said);
    if (c.ExitCode == 6 && c.RateLines == 1) {
        EXPECT_TRUE(run.Errors.contains(said)) << run.Errors.toStdString();
    } else {
        EXPECT_TRUE(!lines.isEmpty() && lines.last().contains(said)) << run.Output.toStdString();
    }
    if (c.ExitCode == 6 && c.RateLines > 1) {
        EXPECT_TRUE(
            run.Output.contains(QStringLiteral("9,600: 24 bytes sent, 23 back, first difference at byte 5")))
            << run.Output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TestPortCommandLine, ::testing::ValuesIn(TestPortCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Ctrl+C in the middle of a rate ends the test, not the program, and the
// port gets its settings back.
TEST(TestPortCommandLineInterrupted, PutsThePortsSettingsBack) {
    TLoopbackTestbed testbed;
    // Linux at 4X with the jumper at 1X: the first rate takes a second.
    TLoopbackTestbed::TPortSetup setup = Port(460800, 115200);
    setup.ModemLines = TIOCM_DTR;
    const std::string node = testbed.AddPort(setup);
    const termios before = testbed.Settings(4);
    TProgramLaunch launch;
    launch.Program = QStringLiteral(SETTINGS_BINARY);
    launch.Arguments = {QStringLiteral("--test-port"), QString::fromStdString(node)};
    launch.Unset = {QStringLiteral("DISPLAY")};
    QProcess program;
    ProgramRun::Start(program, launch);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (testbed.BytesEchoed(4) == 0 && std::chrono::steady_clock::now() < end)
        program.waitForReadyRead(10);
    ASSERT_GT(testbed.BytesEchoed(4), 0);
    ASSERT_EQ(kill(pid_t(program.processId()), SIGINT), 0);
    const TProgramEnd ended = ProgramRun::WaitForEnd(program, 60000);
    EXPECT_EQ(ended.Status, QProcess::NormalExit);
    EXPECT_EQ(ended.ExitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(ended.Errors).contains(QStringLiteral("cancelled")));
    const termios after = testbed.Settings(4);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(testbed.ModemLines(4), TIOCM_DTR);
    EXPECT_FALSE(testbed.Exclusive(4));
}

// Lines that do not reach their reader (a full disk) end in a failure that
// says so, with the port's settings put back as ever.
TEST(TestPortCommandLineOutput, AFullDiskIsAFailure) {
    TLoopbackTestbed testbed;
    const std::string node = testbed.AddPort(Port(115200, 115200));
    const termios before = testbed.Settings(4);
    TProgramLaunch launch;
    launch.Program = QStringLiteral(SETTINGS_BINARY);
    launch.Arguments = {QStringLiteral("--test-port"), QString::fromStdString(node)};
    launch.OutputFile = QStringLiteral("/dev/full");
    launch.TimeoutMs = 120000;
    const TProgramEnd end = ProgramRun::Run(launch);
    EXPECT_EQ(end.ExitCode, 1);
    const QString errors = QString::fromUtf8(end.Errors);
    EXPECT_TRUE(errors.contains(QStringLiteral("write error: No space left on device")))
        << errors.toStdString();
    EXPECT_EQ(testbed.Settings(4).c_lflag, before.c_lflag);
}

// What is no serial port, or is not there, is bad input: exit code 2 and
// one line that says so, and nothing is tested.
TEST(TestPortCommandLineInput, RefusesWhatIsNoSerialPort) {
    TLoopbackTestbed testbed;
    testbed.AddPort(Port(115200, 115200));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("ttyS4"));
    QFile(file).open(QIODevice::WriteOnly);
    // A terminal that is no serial port: a pseudo terminal of the test's own.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString terminal = QString::fromLocal8Bit(ptsname(master));
    const struct {
        QString Device;
        const char* Said;
    } cases[] = {
        {file, "is not a serial port."},
        {folder.path(), "is not a serial port."},
        {QStringLiteral("/dev/null"), "is not a serial port."},
        {terminal, "is not a serial port."},
        {QStringLiteral("/dev/ttyS9"), "is not there: no such serial port."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Device.toStdString());
        const TRun run = RunProgram({QStringLiteral("--test-port"), c.Device});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Output, QString());
        EXPECT_TRUE(run.Errors.contains(c.Device + u' ' + QString::fromUtf8(c.Said)))
            << run.Errors.toStdString();
        EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    }
    close(master);
    EXPECT_EQ(testbed.BytesSent(4), 0);
}

// A port that another program holds, or that the user may not open, is not
// tested: exit code 7 and what to do.
TEST(TestPortCommandLineInput, APortHeldByALockIsBusy) {
    TLoopbackTestbed testbed;
    const std::string node = testbed.AddPort(Port(115200, 115200));
    QTemporaryDir folder;
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    const qint64 pid = holder.processId();
    std::ofstream(folder.filePath(QStringLiteral("LCK..ttyS4")).toStdString()) << "      " << pid << '\n';
    const TRun run = RunProgram({QStringLiteral("--test-port"), QString::fromStdString(node)},
                                {QStringLiteral("SETTINGS_SERIAL_LOCK_DIR=") + folder.path()});
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(run.ExitCode, 7) << run.Errors.toStdString();
    EXPECT_TRUE(
        run.Errors.contains(QStringLiteral("/dev/ttyS4 is in use: sleep (process %1) holds it").arg(pid)))
        << run.Errors.toStdString();
    EXPECT_EQ(testbed.BytesSent(4), 0);
}

// A port that another program of the same user holds open exclusively is
// busy, and the message names that program.
TEST(TestPortCommandLineInput, APortHeldOpenExclusivelyNamesItsHolder) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run the programs as another user here";
    // Root may open a terminal in exclusive mode: the holder and the program are nobody.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString terminal = QString::fromLocal8Bit(ptsname(master));
    ASSERT_EQ(chown(terminal.toLocal8Bit().constData(), 65534, 65534), 0);
    QProcess holder;
    holder.setChildProcessModifier(BecomeNobody);
    QProcessEnvironment clean = QProcessEnvironment::systemEnvironment();
    clean.remove(QStringLiteral("LD_PRELOAD"));
    holder.setProcessEnvironment(clean);
    holder.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import fcntl, os, sys, termios, time\n"
                                 "fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)\n"
                                 "fcntl.ioctl(fd, termios.TIOCEXCL)\n"
                                 "print('held', flush=True)\n"
                                 "time.sleep(60)\n"),
                  terminal});
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().constData();
    const TRun run = RunProgram({QStringLiteral("--test-port"), terminal}, {}, true);
    const qint64 pid = holder.processId();
    holder.kill();
    holder.waitForFinished();
    close(master);
    EXPECT_EQ(run.ExitCode, 7) << run.Errors.toStdString();
    EXPECT_TRUE(
        run.Errors.contains(QStringLiteral("%1 is in use: python3 (process %2) holds it open exclusively.")
                                .arg(terminal)
                                .arg(pid)))
        << run.Errors.toStdString();
}

TEST(TestPortCommandLineInput, WithoutPermissionItSaysHowToGetIt) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a device node and run the program as another user here";
    // A device node that only root may open, of the major number kept for
    // local use, which no driver of this machine has: the open stops at the
    // permission and would reach no device past it.
    QTemporaryDir folder;
    ASSERT_EQ(chmod(folder.path().toLocal8Bit().constData(), 0755), 0);
    const QString node = folder.filePath(QStringLiteral("ttyS4"));
    ASSERT_EQ(mknod(node.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(240, 0)), 0);
    const TRun run = RunProgram({QStringLiteral("--test-port"), node}, {}, true);
    EXPECT_EQ(run.ExitCode, 7) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("You may not open %1.").arg(node)) &&
                run.Errors.contains(QStringLiteral("\"dialout\"")) &&
                !run.Errors.contains(QStringLiteral("pkexec")))
        << run.Errors.toStdString();
}

} // namespace
