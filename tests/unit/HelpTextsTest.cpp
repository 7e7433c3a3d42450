/*
 * Checks the texts that HelpTexts builds from a company name, a card name and a few switches: the
 * RTF help document, the header line, the help title and the plain support text. The expected RTF
 * is put together from constant pieces in the order heading, title, body, optional note, optional
 * card list and closing brace, then compared byte for byte with HelpRtf. Separate tests put RTF
 * control characters and non-ASCII letters into the names, and cover the header for each
 * combination of its three switches.
 */
#include "SetupCtrls/HelpTexts.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <algorithm>

using namespace HelpTexts;

namespace {

// The help text written out piece by piece, independently of the builder.
const QByteArray kHeading =
    R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}})"
    R"({\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;})"
    R"(\viewkind4\uc1\pard\f0\fs32\cf0)"
    "\r\n"
    R"({\b )";
// The brace after "Program" closes the bold group that kHeading opens just before the title, so
// neither piece is balanced alone. RTF sizes are in half-points: \fs32 in the heading is 16 pt,
// and \fs24 sets 12 pt for what follows.
const QByteArray kAfterTitle = R"( Settings Program}\par\par\fs24)"
                               "\r\n";
// \cf numbers index the heading's colour table from 0, giving dark grey for 0, yellow for 1, blue
// for 2 and red for 3. Line breaks are added as ordinary literals because \r\n inside a raw string
// would stay as backslashes and letters.
const QByteArray kBody =
    R"(This program will help you configure the option jumpers and settings associated with this product. )"
    R"(You should have the product in-hand when first using this program.\par\par)"
    "\r\n"
    R"({\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.\par\par)"
    "\r\n"
    R"({\cf2\fs24\b Blue circles} are informational only. They provide information on standard and optional )"
    R"(features of the product family.\par\par)"
    "\r\n"
    R"({\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually )"
    R"(controlling the hardware device. Run this settings program again once the card is installed. )"
    R"(Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the )"
    R"({\cf3 calibration circles}.\par\par)"
    "\r\n"
    R"(Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, )"
    R"({\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. )"
    R"(You can have all or as many of these popups onscreen at the same time as you desire.\par\par)"
    "\r\n";
// Two spaces follow \emdash: the first ends the control word, the second is text.
const QByteArray kNote =
    R"({\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the configuration options )"
    R"(for each port are handled identically; this program only shows the setup once, but you need to perform )"
    R"(this setup for each group of options on your device.\par\par)"
    "\r\n";
const QByteArray kCardListVrx2t =
    R"(To see a list of PCI-VRX2T cards installed, click "Display PCI-VRX2T Cards Installed" under the File )"
    R"(menu.\par\par)"
    "\r\n";

struct HelpRtfCase {
    const char* name;
    // In order: company, card name, series, multi-port note, card list. The cases below fill them
    // by position, so a reordered field would silently change their meaning.
    THelpTextValues values;
    QByteArray expected;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const HelpRtfCase& c, std::ostream* os) {
    *os << c.name;
}

class HelpRtfTest : public ::testing::TestWithParam<HelpRtfCase> {};

TEST_P(HelpRtfTest, IsExactlyTheExpectedDocument) {
    const QByteArray actual = HelpRtf(GetParam().values);
    // Compared as std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(actual.toStdString(), GetParam().expected.toStdString());
}

const QByteArray kTitleVrx2t = "Taliro PCI-VRX2T Series";

// The pieces stand in a fixed order, with the note before the card list, and each case ends with
// the brace that closes the group opened by \rtf1. OtherCard writes its list out in full because
// the card's name occurs in it twice.
INSTANTIATE_TEST_SUITE_P(
    Variants, HelpRtfTest,
    ::testing::Values(
        HelpRtfCase{"Plain",
                    {"Taliro", "PCI-VRX2T", true, false, false},
                    kHeading + kTitleVrx2t + kAfterTitle + kBody + "}"},
        HelpRtfCase{"WithoutSeries",
                    {"Taliro", "PCI-VRX2T", false, false, false},
                    kHeading + "Taliro PCI-VRX2T" + kAfterTitle + kBody + "}"},
        HelpRtfCase{"MultiPort",
                    {"Taliro", "PCI-VRX2T", true, true, false},
                    kHeading + kTitleVrx2t + kAfterTitle + kBody + kNote + "}"},
        HelpRtfCase{"CardList",
                    {"Taliro", "PCI-VRX2T", true, false, true},
                    kHeading + kTitleVrx2t + kAfterTitle + kBody + kCardListVrx2t + "}"},
        HelpRtfCase{"MultiPortAndCardList",
                    {"Taliro", "PCI-VRX2T", true, true, true},
                    kHeading + kTitleVrx2t + kAfterTitle + kBody + kNote + kCardListVrx2t + "}"},
        HelpRtfCase{
            "OtherCard",
            {"Taliro", "PCI-VRX4P", true, false, true},
            kHeading + "Taliro PCI-VRX4P Series" + kAfterTitle + kBody +
                R"(To see a list of PCI-VRX4P cards installed, click "Display PCI-VRX4P Cards Installed")"
                R"( under the File menu.\par\par)"
                "\r\n}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Braces and backslashes in a name must reach the reader as text. The company A{B}\C becomes
// A\{B\}\\C, and the card }{\par becomes \}\{\\par, which no longer starts a paragraph.
TEST(HelpRtfEscapingTest, SplicedNamesCannotChangeTheStructure) {
    const QByteArray rtf = HelpRtf({"A{B}\\C", "}{\\par", true, false, true});
    EXPECT_TRUE(rtf.contains(kHeading + R"(A\{B\}\\C \}\{\\par Series Settings Program})"));
    EXPECT_TRUE(rtf.contains(
        R"(To see a list of \}\{\\par cards installed, click "Display \}\{\\par Cards Installed")"));
    // Escaped braces are text, so they are subtracted on both sides; the group braces that remain
    // must balance.
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

TEST(HelpRtfEscapingTest, NonAsciiNamesLeaveTheDocumentInSevenBitAscii) {
    const QByteArray rtf =
        HelpRtf({QStringLiteral("Müller €"), QStringLiteral("Ωmega 😀"), true, false, false});
    EXPECT_TRUE(rtf.contains(R"(M\'fcller \'80 \u937?mega \u-10179?\u-8704? Series)"));
    // With a signed char, bytes from 0x80 up are negative, so this refuses them along with null
    // bytes.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return c > 0; }));
}

struct HeaderCase {
    const char* name;
    bool useCardNameB;
    bool bSeries;
    bool cardsFound;
    const char* expected;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderTextTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTextTest, ReadsAsExpected) {
    const HeaderCase& c = GetParam();
    // The flag picks the second name when true, so the header is tested with the name as CardName
    // delivers it.
    const QString cardName = CardName("PCI-VRX2T", "PCI-VRX4P", c.useCardNameB);
    EXPECT_EQ(HeaderText(cardName, c.bSeries, c.cardsFound), QString::fromUtf8(c.expected));
}

// The eight rows are the full set of combinations of the three switches. Note that "Card" appears
// in the not-found text for a series but not for a single card.
INSTANTIATE_TEST_SUITE_P(
    Forms, HeaderTextTest,
    ::testing::Values(HeaderCase{"SeriesFound", false, true, true, "PCI-VRX2T Series Settings Program"},
                      HeaderCase{"SingleFound", false, false, true, "PCI-VRX2T Settings Program"},
                      HeaderCase{"SeriesNotFound", false, true, false, "No PCI-VRX2T Series Card Found"},
                      HeaderCase{"SingleNotFound", false, false, false, "No PCI-VRX2T Found"},
                      HeaderCase{"CardBSeriesFound", true, true, true, "PCI-VRX4P Series Settings Program"},
                      HeaderCase{"CardBSingleFound", true, false, true, "PCI-VRX4P Settings Program"},
                      HeaderCase{"CardBSeriesNotFound", true, true, false, "No PCI-VRX4P Series Card Found"},
                      HeaderCase{"CardBSingleNotFound", true, false, false, "No PCI-VRX4P Found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpTitleTest, FollowsCompanyCardAndSeries) {
    // Unlike the header, the title begins with the company.
    EXPECT_EQ(HelpTitle("Taliro", "PCI-VRX2T", true), "Taliro PCI-VRX2T Series Settings Program");
    EXPECT_EQ(HelpTitle("Taliro", "PCI-VRX2T", false), "Taliro PCI-VRX2T Settings Program");
    EXPECT_EQ(HelpTitle("Taliro", CardName("PCI-VRX2T", "PCI-VRX4P", true), true),
              "Taliro PCI-VRX4P Series Settings Program");
}

TEST(SeriesSuffixTest, IsSeriesOrNothing) {
    // The suffix brings its own leading space, so it can be appended to a card name without
    // leaving a stray space when there is no series.
    EXPECT_EQ(SeriesSuffix(true), " Series");
    EXPECT_EQ(SeriesSuffix(false), "");
}

TEST(SupportTextTest, SplicesCompanyTwiceAndCallHowOnce) {
    const QString text = SupportText("Taliro", "between 8 am and 5 pm Pacific Time at (555) 555-0142");
    // The two paragraphs are parted by \r\n\r\n, which the support window shows as one empty line.
    EXPECT_EQ(text,
              "There are several ways to get technical support. First and fastest is to skim the relevant "
              "sections of the manual. However, some questions require personal assistance, and Taliro "
              "stands ready to provide that help. You can call us between 8 am and 5 pm Pacific Time at "
              "(555) 555-0142 for any of your product questions.\r\n\r\nIn order to provide the best and "
              "fastest support possible, we ask that you be at your computer when you call, and have the "
              "Taliro product manual and Software Master CD at hand.");
}

TEST(SupportTextTest, KeepsOtherValuesVerbatim) {
    const QString text = SupportText("Ä{\\}", "at home");
    // This text is plain, not RTF, so braces and backslashes must come through without escapes.
    EXPECT_EQ(text.count("Ä{\\}"), 2);
    EXPECT_TRUE(text.contains("You can call us at home for any of your product questions.\r\n\r\nIn order"));
}

} // namespace
