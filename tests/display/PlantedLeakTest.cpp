#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

// The suppressions of the sanitizer run (tests/lsan.supp) hide the leaks of
// Qt and the system libraries, never one of the program's: a program of the
// platform library that leaks one object from the event loop, with a window
// on the platform's screen, ends with LeakSanitizer's report of exactly that
// object.

namespace {

constexpr int LeakExitCode = 23;

struct TProbeEnd {
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int Code = -1;
    QString Output;
    QString Errors;
};

struct TProbeCase {
    const char* Name;
    const char* Platform;
    // The sanitizer's quick unwinder, as the suite runs, stops at the first
    // frame of a library built without frame pointers; the full one reaches
    // every frame, down to GLib's main loop and main().
    bool FullStacks;
};

void PrintTo(const TProbeCase& probeCase, std::ostream* os) {
    *os << probeCase.Name;
}

TProbeEnd RunProbe(const TProbeCase& probeCase) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(probeCase.Platform));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1:abort_on_error=0"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" LSAN_SUPPRESSIONS
                                      ":print_suppressions=0:exitcode=%1:fast_unwind_on_malloc=%2")
                           .arg(LeakExitCode)
                           .arg(probeCase.FullStacks ? 0 : 1));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(PLANTED_LEAK_PROBE), QStringList());
    if (!probe.waitForFinished(120000))
        throw std::runtime_error("the probe did not end");
    return {probe.exitStatus(), probe.exitCode(), QString::fromLocal8Bit(probe.readAllStandardOutput()),
            QString::fromLocal8Bit(probe.readAllStandardError())};
}

// Each direct leak of the report, with its stack and the indirect leaks
// listed after it.
QStringList DirectLeaks(const QString& report) {
    QStringList leaks = report.split(QRegularExpression(QStringLiteral("(?=Direct leak of )")));
    leaks.removeFirst();
    return leaks;
}

class PlantedLeakTest : public ::testing::TestWithParam<TProbeCase> {};

TEST_P(PlantedLeakTest, IsTheOneLeakReported) {
    const TProbeEnd end = RunProbe(GetParam());
    ASSERT_EQ(end.Status, QProcess::NormalExit) << end.Errors.toStdString();
    ASSERT_TRUE(end.Output.startsWith(QLatin1String("planted a leak"))) << end.Errors.toStdString();
    EXPECT_EQ(end.Code, LeakExitCode) << end.Errors.toStdString();
    EXPECT_TRUE(end.Errors.contains(QLatin1String("ERROR: LeakSanitizer: detected memory leaks")))
        << end.Errors.toStdString();
    const QStringList leaks = DirectLeaks(end.Errors);
    ASSERT_EQ(leaks.size(), 1) << end.Errors.toStdString();
    EXPECT_TRUE(leaks.first().contains(QLatin1String("PlantLeakFromTheEventLoop")))
        << end.Errors.toStdString();
}

// The program's own platform on the test's display, and the one the offscreen
// suites and the command line use.
INSTANTIATE_TEST_SUITE_P(Probes, PlantedLeakTest,
                         ::testing::Values(TProbeCase{"Xcb", "xcb", false},
                                           TProbeCase{"XcbFullStacks", "xcb", true},
                                           TProbeCase{"Offscreen", "offscreen", false},
                                           TProbeCase{"OffscreenFullStacks", "offscreen", true}),
                         [](const ::testing::TestParamInfo<TProbeCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
