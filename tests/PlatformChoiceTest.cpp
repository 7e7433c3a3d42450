/*
 * Checks the choice of Qt's platform at two levels. ChoosePlatform gets its environment as an
 * argument, so a table of cases covers it without the tests changing a variable.
 * ApplyPlatformChoice works on the process itself, so its tests set the variables through
 * ProcessEnvironment, call it and read QT_QPA_PLATFORM back. The ProcessEnvironment object has to
 * live until that read, because its destructor restores the earlier values.
 */
#include "platform/PlatformChoice.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using PlatformChoice::TDisplayEnvironment;

struct TPlatformCase {
    const char* name;
    TDisplayEnvironment environment;
    QString expected; // empty: the choice stays as it is
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TPlatformCase; without it a failure prints raw bytes.
void PrintTo(const TPlatformCase& platformCase, std::ostream* os) {
    *os << platformCase.name;
}

class PlatformChoiceTest : public ::testing::TestWithParam<TPlatformCase> {};

TEST_P(PlatformChoiceTest, ChoosesX11OnlyWhenTheUserDidNotChooseAndAnXServerIsThere) {
    EXPECT_EQ(PlatformChoice::ChoosePlatform(GetParam().environment), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, PlatformChoiceTest,
    ::testing::Values(
        TPlatformCase{"X11Desktop", {QString(), QStringLiteral(":0")}, QStringLiteral("xcb")},
        // A Wayland desktop with XWayland sets DISPLAY as well as WAYLAND_DISPLAY.
        TPlatformCase{"WaylandDesktopWithXWayland", {QString(), QStringLiteral(":1")}, QStringLiteral("xcb")},
        // WAYLAND_DISPLAY alone, or no display at all: X11 cannot work, Qt decides.
        TPlatformCase{"NoXServer", {QString(), QString()}, QString()},
        TPlatformCase{"UserChoseWayland", {QStringLiteral("wayland"), QStringLiteral(":1")}, QString()},
        TPlatformCase{
            "UserChoseXcbWithOptions", {QStringLiteral("xcb:nomitshm"), QStringLiteral(":0")}, QString()},
        TPlatformCase{"UserChoseOffscreen", {QStringLiteral("offscreen"), QString()}, QString()}),
    [](const ::testing::TestParamInfo<TPlatformCase>& info) { return std::string(info.param.name); });

// Sets the variables of one environment for the test and puts back what was
// there before.
class ProcessEnvironment {
public:
    // Both old values are read in the initializer list, before the body overwrites them. A nullopt
    // argument unsets the variable, an empty QByteArray sets it to an empty text.
    ProcessEnvironment(std::optional<QByteArray> qtPlatform, std::optional<QByteArray> display)
        : m_savedPlatform(Read("QT_QPA_PLATFORM")), m_savedDisplay(Read("DISPLAY")) {
        Write("QT_QPA_PLATFORM", qtPlatform);
        Write("DISPLAY", display);
    }
    ~ProcessEnvironment() {
        Write("QT_QPA_PLATFORM", m_savedPlatform);
        Write("DISPLAY", m_savedDisplay);
    }
    // A copy would restore the variables a second time, perhaps in the middle of a later test.
    ProcessEnvironment(const ProcessEnvironment&) = delete;
    ProcessEnvironment& operator=(const ProcessEnvironment&) = delete;

    // qgetenv gives an empty array for an unset variable and for an empty one alike, so the check
    // before it is what keeps the two apart.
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
};

TEST(ApplyPlatformChoiceTest, SetsX11WhenUnsetAndAnXServerIsThere) {
    const ProcessEnvironment environment(std::nullopt, QByteArray(":0"));
    PlatformChoice::ApplyPlatformChoice();
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), QByteArray("xcb"));
}

TEST(ApplyPlatformChoiceTest, AnEmptyChoiceCountsAsNone) {
    const ProcessEnvironment environment(QByteArray(), QByteArray(":0"));
    PlatformChoice::ApplyPlatformChoice();
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), QByteArray("xcb"));
}

TEST(ApplyPlatformChoiceTest, KeepsTheUsersChoice) {
    const ProcessEnvironment environment(QByteArray("wayland"), QByteArray(":0"));
    PlatformChoice::ApplyPlatformChoice();
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), QByteArray("wayland"));
}

TEST(ApplyPlatformChoiceTest, LeavesTheChoiceToQtWithoutAnXServer) {
    const ProcessEnvironment environment(std::nullopt, std::nullopt);
    PlatformChoice::ApplyPlatformChoice();
    // Passes only if the variable is unset; one set to an empty text would be read as an engaged
    // optional and fail.
    EXPECT_EQ(ProcessEnvironment::Read("QT_QPA_PLATFORM"), std::nullopt);
}

} // namespace
