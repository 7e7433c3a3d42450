/*
 * Checks which Qt platform is chosen from QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, and which
 * message explains a failed start. ChoosePlatform and StartFailureMessage get their environment as
 * an argument and need no setup. ApplyPlatformChoice works on the variables of the process itself,
 * so its tests first put a ProcessEnvironment in place, then read QT_QPA_PLATFORM back.
 */
#include "platform/PlatformChoice.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using PlatformChoice::TDisplayEnvironment;

// The three strings of environment stand for QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, in that
// order. All are QString, so swapped values would still compile.
struct TPlatformCase {
    const char* name;
    TDisplayEnvironment environment;
    QString expected; // empty: the choice stays as it is
};

void PrintTo(const TPlatformCase& platformCase, std::ostream* os) {
    *os << platformCase.name;
}

class PlatformChoiceTest : public ::testing::TestWithParam<TPlatformCase> {};

// QString compares a null and an empty string as equal, so a row expecting QString() accepts
// either.
TEST_P(PlatformChoiceTest, ChoosesX11OnlyWhenTheUserDidNotChooseAndAnXServerIsThere) {
    EXPECT_EQ(PlatformChoice::ChoosePlatform(GetParam().environment), GetParam().expected);
}

// The rows fix an order of precedence. A platform set by the user gives an empty result whatever
// else is set; otherwise DISPLAY gives xcb, even beside WAYLAND_DISPLAY; WAYLAND_DISPLAY alone
// gives wayland; with none of them the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformChoiceTest,
    ::testing::Values(
        TPlatformCase{"X11Desktop", {QString(), QStringLiteral(":0"), QString()}, QStringLiteral("xcb")},
        // A Wayland desktop with XWayland sets DISPLAY as well as WAYLAND_DISPLAY.
        TPlatformCase{"WaylandDesktopWithXWayland",
                      {QString(), QStringLiteral(":1"), QStringLiteral("wayland-0")},
                      QStringLiteral("xcb")},
        // WAYLAND_DISPLAY alone: X11 cannot work, Wayland itself is the only chance.
        TPlatformCase{"WaylandDesktopWithoutXWayland",
                      {QString(), QString(), QStringLiteral("wayland-0")},
                      QStringLiteral("wayland")},
        // No display at all: Qt decides, and says what is missing.
        TPlatformCase{"NoDisplay", {QString(), QString(), QString()}, QString()},
        TPlatformCase{
            "UserChoseWayland", {QStringLiteral("wayland"), QStringLiteral(":1"), QString()}, QString()},
        TPlatformCase{"UserChoseXcbWithOptions",
                      {QStringLiteral("xcb:nomitshm"), QStringLiteral(":0"), QString()},
                      QString()},
        TPlatformCase{"UserChoseOffscreen",
                      {QStringLiteral("offscreen"), QString(), QStringLiteral("wayland-0")},
                      QString()}),
    [](const ::testing::TestParamInfo<TPlatformCase>& info) { return std::string(info.param.name); });

TEST(StartFailureMessageTest, OnAWaylandSessionWithoutXServerNamesTheWaylandPlugin) {
    const QString message = PlatformChoice::StartFailureMessage(
        QStringLiteral("pci-card-settings"), {QString(), QString(), QStringLiteral("wayland-0")});
    EXPECT_TRUE(message.startsWith(QLatin1String("pci-card-settings: "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("qt6-wayland"))) << message.toStdString();
    // The message must stay on one line.
    EXPECT_FALSE(message.contains(QLatin1Char('\n')));
}

// The second environment has WAYLAND_DISPLAY set too, but also a DISPLAY and a platform chosen by
// the user. It shows that a Wayland session alone does not bring up the plugin hint.
TEST(StartFailureMessageTest, ElsewhereNamesTheVariablesToCheck) {
    for (const TDisplayEnvironment& environment :
         {TDisplayEnvironment{QString(), QStringLiteral(":5"), QString()},
          TDisplayEnvironment{QStringLiteral("wayland"), QStringLiteral(":0"),
                              QStringLiteral("wayland-0")}}) {
        const QString message = PlatformChoice::StartFailureMessage(QStringLiteral("Settings"), environment);
        EXPECT_TRUE(message.contains(QLatin1String("DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM")))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("qt6-wayland"))) << message.toStdString();
    }
}

// Sets the variables of one environment for the test and puts back what was
// there before.
class ProcessEnvironment {
public:
    // The initializers save the old values before the body overwrites them. A nullopt removes the
    // variable, and waylandDisplay defaults to that, so a test run from a Wayland desktop does not
    // pick up the desktop's own value.
    ProcessEnvironment(std::optional<QByteArray> qtPlatform, std::optional<QByteArray> display,
                       std::optional<QByteArray> waylandDisplay = std::nullopt)
        : m_savedPlatform(Read("QT_QPA_PLATFORM")), m_savedDisplay(Read("DISPLAY")),
          m_savedWaylandDisplay(Read("WAYLAND_DISPLAY")) {
        Write("QT_QPA_PLATFORM", qtPlatform);
        Write("DISPLAY", display);
        Write("WAYLAND_DISPLAY", waylandDisplay);
    }
    // A variable that was unset before is removed again, not left behind empty.
    ~ProcessEnvironment() {
        Write("QT_QPA_PLATFORM", m_savedPlatform);
        Write("DISPLAY", m_savedDisplay);
        Write("WAYLAND_DISPLAY", m_savedWaylandDisplay);
    }
    // A copy would restore the variables a second time, possibly over values set since.
    ProcessEnvironment(const ProcessEnvironment&) = delete;
    ProcessEnvironment& operator=(const ProcessEnvironment&) = delete;

    // qgetenv gives an empty array for an unset variable as well as for an empty one, so the unset
    // case is asked for first and returned as nullopt.
    static std::optional<QByteArray> Read(const char* name) {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    }

private:
    static void Write(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    std::optional<QByteArray> m_savedPlatform;
    std::optional<QByteArray> m_savedDisplay;
    std::optional<QByteArray> m_savedWaylandDisplay;
};

TEST(ApplyPlatformChoiceTest, SetsX11WhenUnsetAndAnXServerIsThere) {
    // The object has to be named: a temporary would restore the variables at the end of this
    // statement, before the call under test.
    const ProcessEnvironment environment(std::nullopt, QByteArray(":0"));
    PlatformChoice::ApplyPlatformChoice();
    // A nullopt never equals a value, so this also fails if the variable was left unset.
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), QByteArray("xcb"));
}

// Here the variable exists with an empty value, unlike the unset one in the test before. Both must
// lead to xcb.
TEST(ApplyPlatformChoiceTest, AnEmptyChoiceCountsAsNone) {
    const ProcessEnvironment environment(QByteArray(), QByteArray(":0"));
    PlatformChoice::ApplyPlatformChoice();
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), QByteArray("xcb"));
}

// With DISPLAY set, xcb would be chosen if the user's value were ignored, so the two outcomes can
// be told apart.
TEST(ApplyPlatformChoiceTest, KeepsTheUsersChoice) {
    const ProcessEnvironment environment(QByteArray("wayland"), QByteArray(":0"));
    PlatformChoice::ApplyPlatformChoice();
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), QByteArray("wayland"));
}

TEST(ApplyPlatformChoiceTest, LeavesTheChoiceToQtWithoutAnXServer) {
    const ProcessEnvironment environment(std::nullopt, std::nullopt);
    PlatformChoice::ApplyPlatformChoice();
    // The variable must remain unset; one set to an empty string would read as an empty array and
    // fail.
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), std::nullopt);
}

// Differs from the test before only in WAYLAND_DISPLAY, so that variable alone accounts for the
// choice of wayland.
TEST(ApplyPlatformChoiceTest, SetsWaylandOnAWaylandSessionWithoutAnXServer) {
    const ProcessEnvironment environment(std::nullopt, std::nullopt, QByteArray("wayland-0"));
    PlatformChoice::ApplyPlatformChoice();
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), QByteArray("wayland"));
}

} // namespace
