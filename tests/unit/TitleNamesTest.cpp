/*
 * Checks with one table how a title with shortcut marks becomes a caption without ampersands and
 * an item name usable as an identifier.
 */
#include "SetupCtrls/TitleNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TTitleCase {
    std::string name;
    QString title;
    QString caption;
    QString itemName;
};

class TitleNameCases : public ::testing::TestWithParam<TTitleCase> {};

// Both results are made from the raw title, so MakeItemName has to deal with ampersands itself.
TEST_P(TitleNameCases, StripAmpersandsAndMakeItemName) {
    const TTitleCase& title = GetParam();
    EXPECT_EQ(TitleNames::StripAmpersands(title.title), title.caption);
    EXPECT_EQ(TitleNames::MakeItemName(title.title), title.itemName);
}

// An item name keeps ASCII letters, digits and underscores, but drops digits that come before the
// first letter or underscore: "4 Wire-Mode" becomes "WireMode", while "_9 lives" keeps its 9.
// Nothing usable gives an empty name. A doubled ampersand is not an escape here; both go, so
// "R&&D" gives "RD".
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleNameCases,
    ::testing::Values(
        TTitleCase{"Shortcut", QStringLiteral("&Communication Protocol"),
                   QStringLiteral("Communication Protocol"), QStringLiteral("CommunicationProtocol")},
        TTitleCase{"ShortcutInside", QStringLiteral("Clock &Rate"), QStringLiteral("Clock Rate"),
                   QStringLiteral("ClockRate")},
        TTitleCase{"Empty", QString(), QString(), QString()},
        TTitleCase{"Identifier", QStringLiteral("Settings_2"), QStringLiteral("Settings_2"),
                   QStringLiteral("Settings_2")},
        TTitleCase{"LeadingDigitAndSpace", QStringLiteral("4 Wire-Mode"), QStringLiteral("4 Wire-Mode"),
                   QStringLiteral("WireMode")},
        TTitleCase{"LeadingUnderscore", QStringLiteral("&_9 lives"), QStringLiteral("_9 lives"),
                   QStringLiteral("_9lives")},
        TTitleCase{"DoubledAmpersand", QStringLiteral("R&&D"), QStringLiteral("RD"), QStringLiteral("RD")},
        TTitleCase{"NoLetter", QStringLiteral("& 123 -"), QStringLiteral(" 123 -"), QString()},
        TTitleCase{"NonAsciiLetters", QStringLiteral("\u00C9cho Gr\u00F6\u00DFe"),
                   QStringLiteral("\u00C9cho Gr\u00F6\u00DFe"), QStringLiteral("choGre")}),
    [](const auto& info) { return info.param.name; });

} // namespace
