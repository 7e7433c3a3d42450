/*
 * Checks that RTF bytes become the right paragraphs, fonts, sizes and colours in a QTextDocument,
 * or are refused with an ERtfError that carries a byte offset. Input comes from two sources: the
 * generated help text, which goes through HelpRtf and then ReadRtf, and small handwritten
 * documents passed straight to ReadRtf. Results are inspected block by block for text and run by
 * run for format. Larger case tables drive parameterised tests, and each test works on a fresh
 * document, so no state passes from one test to the next. The last tests damage the real help text
 * byte by byte and sweep the characters below U+10000 through the escaping functions.
 */
#include "platform/RtfReader.h"
#include "SetupCtrls/HelpTexts.h"
#include "platform/ERtfError.h"
#include "platform/RtfText.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace {

// Finds the first run whose whole text equals `text`. Qt splits a block into fragments where the
// character format changes, so a match also proves that the whole text has a single format.
// "setup" therefore doesn't match inside a run "setup circles", and text that is split over two
// formats isn't found. The fragment refers into `document`, so use it before the document changes
// or goes away.
std::optional<QTextFragment> FragmentWithText(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == text)
                return it.fragment();
        }
    }
    return std::nullopt;
}

// Yields one entry per paragraph, including empty ones, so a document ending in a paragraph break
// has an empty last entry.
QStringList BlockTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

// The text of the document as it stands, with '\n' between paragraphs
// (unlike toPlainText, which turns non-breaking spaces into spaces).
QString PlainText(const QTextDocument& document) {
    return BlockTexts(document).join('\n');
}

QStringList Families(const QTextCharFormat& format) {
    return format.fontFamilies().toStringList();
}

// A message that names the fault and the offset, or the failure to throw.
struct Outcome {
    // Empty when the read succeeded, so a test must check it before dereferencing.
    std::optional<qsizetype> offset;
    std::string message;
};

// Turns the exception into a value that a test can compare. Only ERtfError is caught: an exception
// of another type escapes and makes GoogleTest fail the test.
Outcome ReadExpectingError(std::string_view rtf) {
    QTextDocument document;
    try {
        // The length is passed explicitly so that a NUL byte inside the input reaches the reader
        // instead of ending the text.
        ReadRtf(QByteArrayView(rtf.data(), std::ssize(rtf)), document);
    } catch (const ERtfError& error) {
        return {error.Offset(), error.what()};
    }
    return {std::nullopt, "no error"};
}

// Holds the document that Read fills and FormatOf searches, so a test has to call Read first.
// GoogleTest builds a new fixture object for each test, so the document starts empty.
class HelpDocumentTest : public ::testing::Test {
protected:
    void Read(const HelpTexts::THelpTextValues& values) { ReadRtf(HelpTexts::HelpRtf(values), m_document); }

    // Looks up the format of the run that reads exactly `text`. A wrong run boundary shows up here
    // as a missing run, before any format is compared.
    QTextCharFormat FormatOf(const QString& text) {
        const std::optional<QTextFragment> fragment = FragmentWithText(m_document, text);
        if (!fragment) {
            // A fatal assertion can't be used in a function that returns a value, so this records
            // the failure and hands back a default format. The caller carries on, and its format
            // checks may then fail too; the message here names the cause.
            ADD_FAILURE() << "no run reads exactly \"" << text.toStdString() << '"';
            return {};
        }
        return fragment->charFormat();
    }

    QTextDocument m_document;
    // With these flags the help text has 13 blocks. The tests below show that turning on the
    // fourth value adds the "Note:" paragraph and the fifth adds the card list paragraph, each
    // bringing two more blocks.
    const HelpTexts::THelpTextValues m_taliro{"Taliro", "PCI-VRX2T", true, false, false};
};

// Searching for the complete title is what checks "one run": if the company or card name were
// formatted apart from the rest, no fragment would match.
TEST_F(HelpDocumentTest, TitleIsOneBoldRunAt16PointsInGreyVerdana) {
    Read(m_taliro);
    const QTextCharFormat title = FormatOf("Taliro PCI-VRX2T Series Settings Program");
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.fontPointSize(), 16.0);
    EXPECT_EQ(title.foreground().color(), QColor(64, 64, 64));
    EXPECT_EQ(Families(title), QStringList{"Verdana"});
}

TEST_F(HelpDocumentTest, BodyIsPlainGreyVerdanaAt12Points) {
    Read(m_taliro);
    const QTextCharFormat body =
        FormatOf("This program will help you configure the option jumpers and settings "
                 "associated with this product. You should have the product in-hand "
                 "when first using this program.");
    EXPECT_EQ(body.fontWeight(), QFont::Normal);
    EXPECT_EQ(body.fontPointSize(), 12.0);
    EXPECT_EQ(body.foreground().color(), QColor(64, 64, 64));
    EXPECT_EQ(Families(body), QStringList{"Verdana"});
}

TEST_F(HelpDocumentTest, ParagraphsAreTheTitleFiveBodyParagraphsAndBlankLines) {
    Read(m_taliro);
    const QStringList blocks = BlockTexts(m_document);
    // Fatal, because the fixed indexes below would run past the end of a shorter list.
    ASSERT_EQ(blocks.size(), 13);
    EXPECT_EQ(blocks[0], "Taliro PCI-VRX2T Series Settings Program");
    // Text sits at 0, 2, 4, 6, 8 and 10 with a blank line after each. Block 12 is the additional
    // empty paragraph left after the last break.
    for (int blank : {1, 3, 5, 7, 9, 11, 12})
        EXPECT_EQ(blocks[blank], "") << "block " << blank;
    EXPECT_TRUE(blocks[4].startsWith("Yellow circles provide information"));
    EXPECT_EQ(blocks[8], "Red circles handle calibration and types of configuration that require actually "
                         "controlling the hardware device. Run this settings program again once the card is "
                         "installed. Repeat the setup circles (using the same settings) to configure this "
                         "program, then perform the calibration circles.");
    EXPECT_TRUE(blocks[10].endsWith("at the same time as you desire."));
}

// One expected run: its exact text, including spaces at either end, with its colour and weight.
struct ColoredRun {
    const char* text;
    QColor color;
    bool bold;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
// Without it a failure would show the raw bytes of the struct. The other PrintTo overloads serve
// the same end.
void PrintTo(const ColoredRun& run, std::ostream* os) {
    *os << run.text;
}

// Uses WithParamInterface rather than TestWithParam, because the fixture already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class HelpColourTest : public HelpDocumentTest, public ::testing::WithParamInterface<ColoredRun> {};

TEST_P(HelpColourTest, RunHasItsColourAndWeightAt12Points) {
    Read(m_taliro);
    const QTextCharFormat format = FormatOf(GetParam().text);
    EXPECT_EQ(format.foreground().color(), GetParam().color);
    EXPECT_EQ(format.fontWeight(), GetParam().bold ? QFont::Bold : QFont::Normal);
    EXPECT_EQ(format.fontPointSize(), 12.0);
    EXPECT_EQ(Families(format), QStringList{"Verdana"});
}

const QColor kYellow(255, 255, 64);
const QColor kBlue(64, 64, 255);
const QColor kRed(255, 64, 64);

// The same colour occurs bold where a circle type is introduced and in normal weight where it is
// mentioned later, so "Yellow circles" and "setup circles" differ only in weight. The last case,
// with its leading and trailing space, checks that the text between two coloured runs returns to
// grey and that the spaces belong to the grey run.
INSTANTIATE_TEST_SUITE_P(
    Runs, HelpColourTest,
    ::testing::Values(ColoredRun{"Yellow circles", kYellow, true}, ColoredRun{"Blue circles", kBlue, true},
                      ColoredRun{"Red circles", kRed, true}, ColoredRun{"setup circles", kYellow, false},
                      ColoredRun{"calibration circles", kRed, false}, ColoredRun{"setup", kYellow, false},
                      ColoredRun{"features", kBlue, false}, ColoredRun{"calibration", kRed, false},
                      ColoredRun{" (using the same settings) to configure this program, "
                                 "then perform the ",
                                 QColor(64, 64, 64), false}));

// The note lands at index 12, after the 13-block text's usual content, and brings the count to 15.
// Finding "Note:" as a run of its own shows that the 16 point bold ends right after the colon.
TEST_F(HelpDocumentTest, MultiPortNoteHasABoldHeadingAndAnEmDash) {
    Read({"Taliro", "PCI-VRX2T", true, true, false});
    const QStringList blocks = BlockTexts(m_document);
    ASSERT_EQ(blocks.size(), 15);
    EXPECT_TRUE(blocks[12].startsWith(QString::fromUtf16(
        u"Note: Make sure to set the jumpers for each option group \u2014 the configuration options")));
    const QTextCharFormat note = FormatOf("Note:");
    EXPECT_EQ(note.fontWeight(), QFont::Bold);
    EXPECT_EQ(note.fontPointSize(), 16.0);
}

// With both options on there are 13 + 2 + 2 = 17 blocks, and the card list moves from index 12 to
// 14.
TEST_F(HelpDocumentTest, CardListParagraphFollowsTheNote) {
    Read({"Taliro", "PCI-VRX2T", true, true, true});
    const QStringList blocks = BlockTexts(m_document);
    ASSERT_EQ(blocks.size(), 17);
    EXPECT_TRUE(blocks[12].startsWith("Note:"));
    EXPECT_EQ(blocks[14], "To see a list of PCI-VRX2T cards installed, click \"Display PCI-VRX2T Cards "
                          "Installed\" under the File menu.");
}

// Names that contain RTF syntax or characters outside ASCII, paired with what must come back after
// escaping and reading.
struct EscapedName {
    const char* name;
    QString company;
    QString card;
    QString companyRead; // the names as they read back
    QString cardRead;
};

void PrintTo(const EscapedName& c, std::ostream* os) {
    *os << c.name;
}

class EscapedNameTest : public HelpDocumentTest, public ::testing::WithParamInterface<EscapedName> {};

// The names are inserted into the RTF source, so an unescaped brace or backslash would alter the
// groups or formatting around them. The block count catches added or lost paragraphs, and the
// lookup of the complete title catches a format change in the middle of it. The card list option
// is on because that paragraph repeats the card name twice, giving 13 + 2 = 15 blocks.
TEST_P(EscapedNameTest, ReadsBackAsPlainTextInTheSameStructure) {
    const EscapedName& c = GetParam();
    Read({c.company, c.card, true, false, true});
    const QStringList blocks = BlockTexts(m_document);
    const QString title = c.companyRead + ' ' + c.cardRead + " Series Settings Program";
    ASSERT_EQ(blocks.size(), 15);
    EXPECT_EQ(blocks[0], title);
    EXPECT_EQ(blocks[12], "To see a list of " + c.cardRead + " cards installed, click \"Display " +
                              c.cardRead + " Cards Installed\" under the File menu.");
    EXPECT_EQ(FormatOf(title).fontWeight(), QFont::Bold);
}

// The company "\par" must appear as four literal characters; read as a control word it would break
// the title into two blocks. Characters that can't stand in a run come back as a space each, so
// "Tab\tCr\r" reads as "Tab Cr " with its trailing space. U+2029 is treated likewise, since Qt
// would take it as a paragraph separator. A lone surrogate becomes U+FFFD instead.
INSTANTIATE_TEST_SUITE_P(
    Names, EscapedNameTest,
    ::testing::Values(
        EscapedName{"Braces", "A{B}", "}{", "A{B}", "}{"},
        EscapedName{"Backslashes", "\\par", "\\b0\\", "\\par", "\\b0\\"},
        EscapedName{"HeaderLookalike", "}{\\rtf1", "x}}", "}{\\rtf1", "x}}"},
        EscapedName{"Latin1", QStringLiteral("Müller&Söhne"), QStringLiteral("Çard"),
                    QStringLiteral("Müller&Söhne"), QStringLiteral("Çard")},
        EscapedName{"Cp1252HighRange", QStringLiteral("€uro‚Š"), QStringLiteral("™"),
                    QStringLiteral("€uro‚Š"), QStringLiteral("™")},
        EscapedName{"OutsideCp1252", QStringLiteral("Ωmega"), QStringLiteral("カード"),
                    QStringLiteral("Ωmega"), QStringLiteral("カード")},
        EscapedName{"SurrogatePairs", QStringLiteral("😀"), QStringLiteral("x𝄞y"), QStringLiteral("😀"),
                    QStringLiteral("x𝄞y")},
        EscapedName{"LineBreaksBecomeSpaces", "Two\nLines", "Tab\tCr\r", "Two Lines", "Tab Cr "},
        EscapedName{"ParagraphSeparatorBecomesSpace", QString::fromUtf16(u"A\u2029B"), "C", "A B", "C"},
        EscapedName{"LoneSurrogateBecomesReplacement", QString(QChar(0xD800)) + "x", "C",
                    QString::fromUtf16(u"\uFFFDx"), "C"}),
    [](const auto& info) { return std::string(info.param.name); });

// A malformed document; the fault is reported at the start of the last
// occurrence of `fault` in `rtf` (at the end of the input when `fault` is empty).
struct Malformed {
    // Also becomes the end of the test's name, so it must be unique within the table and consist
    // of letters, digits or underscores.
    const char* name;
    // A plain literal converts up to its first NUL, so a case with a NUL inside needs the `sv`
    // suffix to keep its full length.
    std::string_view rtf;
    // Make it long enough that its last occurrence is the intended one. Some inputs carry an extra
    // "x" just for this: "}x" picks out the brace that closes a table rather than the brace that
    // ends the document.
    std::string_view fault;
    // A part of the expected message, so it may leave out the offset and any wording that doesn't
    // matter to the case.
    const char* problem;
};

void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

class MalformedRtfTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedRtfTest, IsRefusedWithTheFaultAndItsOffset) {
    const Malformed& c = GetParam();
    const Outcome outcome = ReadExpectingError(c.rtf);
    // For "{\rtf1 abc}}" with the fault "}", rfind gives 11, the second brace, which is the
    // surplus one. An empty fault gives the size of the input, the place where an unclosed group
    // is noticed.
    const std::size_t expected = c.fault.empty() ? c.rtf.size() : c.rtf.rfind(c.fault);
    // Catches a mistake in the table itself: a fault string that doesn't occur in the input would
    // otherwise appear as a puzzling offset mismatch.
    ASSERT_NE(expected, std::string_view::npos) << "the case's fault is not in its input";
    // Must stay fatal and come before the dereference below, since an accepted input leaves the
    // offset empty.
    ASSERT_TRUE(outcome.offset.has_value()) << "accepted";
    EXPECT_EQ(*outcome.offset, static_cast<qsizetype>(expected)) << outcome.message;
    EXPECT_NE(outcome.message.find(c.problem), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("at byte " + std::to_string(expected)), std::string::npos)
        << outcome.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRtfTest,
    ::testing::Values(
        Malformed{"Empty", "", "", "does not start with {\\rtf1"},
        Malformed{"NoHeader", "{\\ansi x}", "{\\ansi", "does not start with {\\rtf1"},
        Malformed{"LeadingSpace", " {\\rtf1 x}", " {", "does not start with {\\rtf1"},
        Malformed{"LeadingLineBreak", "\r\n{\\rtf1 x}", "{\\rtf1", "does not start with {\\rtf1"},
        Malformed{"OnlyBrace", "{", "{", "does not start with {\\rtf1"},
        Malformed{"OtherVersion", "{\\rtf2 x}", "\\rtf2", "unsupported RTF version"},
        Malformed{"Unclosed", "{\\rtf1 abc{\\b x}", "", "1 group(s) still open"},
        Malformed{"ExtraCloseBrace", "{\\rtf1 abc}}", "}", "text after the document's closing brace"},
        Malformed{"TextAfterEnd", "{\\rtf1 abc}\r\nx", "x", "text after the document's closing brace"},
        Malformed{"UnknownWord", "{\\rtf1 a\\foo b}", "\\foo", "unknown control word \\foo"},
        Malformed{"SecondHeader", "{\\rtf1 a\\rtf1}", "\\rtf1}", "unknown control word \\rtf"},
        Malformed{"UnknownDestination", "{\\rtf1{\\stylesheet x;}}", "\\stylesheet", "unknown control word"},
        Malformed{"TableWordInBody", "{\\rtf1\\red1 x}", "\\red1", "unknown control word \\red"},
        Malformed{"StarInsideText", "{\\rtf1{x\\*\\foo}}", "\\*", "\\* does not follow an opening brace"},
        Malformed{"UnknownSymbol", "{\\rtf1 a\\!b}", "\\!", "unexpected control symbol \\!"},
        Malformed{"BadHexDigit", "{\\rtf1 \\'4g}", "\\'", "\\' needs two hex digits"},
        Malformed{"TruncatedHex", "{\\rtf1 \\'4", "\\'", "\\' needs two hex digits"},
        Malformed{"UndefinedCp1252Byte", "{\\rtf1 \\'81}", "\\'", "\\'81 is not a text character"},
        Malformed{"ControlByteEscaped", "{\\rtf1 a\\'0ab}", "\\'", "\\'0a is not a text character"},
        Malformed{"RawHighByte", "{\\rtf1 caf\xe9}", "\xe9", "byte 0xE9 is not allowed"},
        Malformed{"RawNul", "{\\rtf1 a\0b}"sv, "\0"sv, "byte 0x00 is not allowed"},
        Malformed{"RawTab", "{\\rtf1 a\tb}", "\t", "byte 0x09 is not allowed"},
        Malformed{"BackslashAtEnd", "{\\rtf1 a\\", "\\", "backslash at the end"},
        Malformed{"BackslashBeforeHighByte", "{\\rtf1 a\\\xff}", "\\\xff", "byte 0xFF after a backslash"},
        Malformed{"WordTooLong", "{\\rtf1\\abcdefghijklmnopqrstuvwxyzabcdefg x}", "\\abc",
                  "longer than 32 letters"},
        Malformed{"NumberTooLong", "{\\rtf1\\fs1234567890 x}", "\\fs", "number longer than 9 digits"},
        Malformed{"MinusWithoutDigits", "{\\rtf1\\fs- x}", "\\fs", "'-' without digits"},
        Malformed{"AbsurdSize", "{\\rtf1\\fs99999 x}", "\\fs", "\\fs99999 is out of range (1 to 3276)"},
        Malformed{"ZeroSize", "{\\rtf1\\fs0 x}", "\\fs", "\\fs0 is out of range"},
        Malformed{"NegativeSize", "{\\rtf1\\fs-24 x}", "\\fs", "\\fs-24 is out of range"},
        Malformed{"SizeWithoutNumber", "{\\rtf1\\fs x}", "\\fs", "\\fs needs a number"},
        Malformed{"BoldTwo", "{\\rtf1\\b2 x}", "\\b2", "\\b2 is out of range"},
        Malformed{"ParWithNumber", "{\\rtf1 a\\par3}", "\\par", "\\par takes no number"},
        Malformed{"OtherCodePage", "{\\rtf1\\ansi\\ansicpg1250 x}", "\\ansicpg",
                  "\\ansicpg1250 is out of range"},
        Malformed{"HugeUnicodeSkip", "{\\rtf1\\uc99 x}", "\\uc", "\\uc99 is out of range"},
        Malformed{"FontWithoutTable", "{\\rtf1\\f0 x}", "\\f0", "font 0 is not in the font table"},
        Malformed{"FontOutOfRange", "{\\rtf1{\\fonttbl{\\f0 Verdana;}}\\f1 x}", "\\f1",
                  "font 1 is not in the font table"},
        Malformed{"ColourWithoutTable", "{\\rtf1\\cf0 x}", "\\cf0", "colour 0 is not in the colour table"},
        Malformed{"ColourOutOfRange", "{\\rtf1{\\colortbl\\red1\\green2\\blue3;}\\cf1 x}", "\\cf1",
                  "colour 1 is not in the colour table"},
        Malformed{"ColourTooBright", "{\\rtf1{\\colortbl\\red256;}}", "\\red",
                  "\\red256 is out of range (0 to 255)"},
        Malformed{"TextInColourTable", "{\\rtf1{\\colortbl\\red1 x;}}", "x;", "text in the colour table"},
        Malformed{"EscapeInColourTable", "{\\rtf1{\\colortbl\\'41;}}", "\\'41", "text in the colour table"},
        Malformed{"ColourWithoutSemicolon", "{\\rtf1{\\colortbl\\red1}x}", "}x",
                  "colour entry lacks its closing ';'"},
        Malformed{"SecondColourTable", "{\\rtf1{\\colortbl;}{\\colortbl;}x}", "\\colortbl;}x",
                  "second \\colortbl"},
        Malformed{"TableInsideText", "{\\rtf1{x\\fonttbl}}", "\\fonttbl",
                  "must open a group directly inside"},
        Malformed{"NestedTable", "{\\rtf1{{\\fonttbl}}}", "\\fonttbl", "must open a group directly inside"},
        Malformed{"FontWithoutSemicolon", "{\\rtf1{\\fonttbl{\\f0 Verdana}}x}", "}x",
                  "font 0 lacks its closing ';'"},
        Malformed{"FontWithoutSemicolonBeforeNext", "{\\rtf1{\\fonttbl\\f0 A\\f1 B;}x}", "\\f1",
                  "font 0 lacks its closing ';'"},
        Malformed{"FontTwice", "{\\rtf1{\\fonttbl{\\f0 A;}{\\f0 B;}}x}", "\\f0 B", "font 0 is defined twice"},
        Malformed{"FontWithoutName", "{\\rtf1{\\fonttbl{\\f0 ;}}x}", ";}", "font 0 has no name"},
        Malformed{"FontNameWithoutIndex", "{\\rtf1{\\fonttbl{Verdana;}}x}", "Verdana",
                  "text outside a font entry"},
        Malformed{"BodyWordInFontTable", "{\\rtf1{\\fonttbl{\\f0\\b Verdana;}}x}", "\\b",
                  "unknown control word \\b"},
        Malformed{"BinInIgnorableGroup", "{\\rtf1{\\*\\foo\\bin4 ab}}", "\\bin", "\\bin is not supported"},
        Malformed{"UnpairedHighSurrogate", "{\\rtf1\\u-10179?x}", "\\u-10179", "unpaired surrogate"},
        Malformed{"HighSurrogateBeforeGroup", "{\\rtf1\\u-10179?{x}}", "\\u-10179", "unpaired surrogate"},
        Malformed{"HighSurrogateThenNonLow", "{\\rtf1\\u-10179?\\u65?}", "\\u-10179", "unpaired surrogate"},
        Malformed{"LoneLowSurrogate", "{\\rtf1\\u-8704?}", "\\u-8704", "\\u-8704 is not a text character"},
        Malformed{"UnicodeControl", "{\\rtf1\\u10?}", "\\u10", "\\u10 is not a text character"},
        Malformed{"UnicodeParagraphSeparator", "{\\rtf1\\u8233?}", "\\u8233", "is not a text character"},
        Malformed{"UnicodeFrameMarker", "{\\rtf1\\u-560?}", "\\u-560", "is not a text character"},
        Malformed{"UnicodeOutOfRange", "{\\rtf1\\u65536?}", "\\u65536", "is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfNestingTest, AcceptsTheDeepestAllowedNestingAndRefusesOneMore) {
    // Builds `groups` groups in total: the document's own group and `groups - 1` bare ones inside
    // it.
    const auto nested = [](int groups) {
        return "{\\rtf1" + std::string(groups - 1, '{') + "x" + std::string(groups - 1, '}') + "}";
    };
    QTextDocument document;
    ReadRtf(QByteArray::fromStdString(nested(MaxRtfGroupDepth)), document);
    EXPECT_EQ(PlainText(document), "x");

    const std::string tooDeep = nested(MaxRtfGroupDepth + 1);
    const Outcome outcome = ReadExpectingError(tooDeep);
    // The prefix "{\rtf1" takes 6 bytes, so the inner braces start at offset 6. The document's
    // group counts as the first level, so the brace that goes one too deep is inner brace number
    // MaxRtfGroupDepth, at 6 + MaxRtfGroupDepth - 1.
    EXPECT_EQ(outcome.offset, std::optional<qsizetype>(6 + MaxRtfGroupDepth - 1)) << outcome.message;
    EXPECT_NE(outcome.message.find("nested deeper than"), std::string::npos) << outcome.message;
}

// Content after \* is skipped, yet its braces must still count towards the depth limit; otherwise
// an ignorable group would be a way round it.
TEST(RtfNestingTest, DeepIgnorableGroupsAreBoundedToo) {
    const std::string rtf = "{\\rtf1{\\*" + std::string(100000, '{') + std::string(100000, '}') + "}}";
    EXPECT_NE(ReadExpectingError(rtf).message.find("nested deeper than"), std::string::npos);
}

// A well-formed document and the text it must give, with '\n' between paragraphs.
struct Accepted {
    const char* name;
    std::string_view rtf;
    QString text;
};

void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedRtfTest : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedRtfTest, ReadsAsPlainText) {
    QTextDocument document;
    ReadRtf(QByteArrayView(GetParam().rtf.data(), std::ssize(GetParam().rtf)), document);
    EXPECT_EQ(PlainText(document), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedRtfTest,
    ::testing::Values(
        Accepted{"LineBreaksAfterTheEnd", "{\\rtf1 a}\r\n\r\n", "a"},
        Accepted{"LineBreaksInTextIgnored", "{\\rtf1 ab\r\ncd\ne}", "abcde"},
        Accepted{"OneSpaceEndsAWord", "{\\rtf1\\b  x\\b0 y}", " xy"},
        Accepted{"DigitsEndAWordAndTheSpaceAfterThem", "{\\rtf1\\fs20 x}", "x"},
        Accepted{"EscapedSpecials", "{\\rtf1 \\\\\\{\\}}", "\\{}"},
        Accepted{"Cp1252Escapes", "{\\rtf1 caf\\'e9 \\'80\\'96\\'93\\'A0}",
                 QString::fromUtf16(u"caf\u00e9 \u20ac\u2013\u201c\u00a0")},
        Accepted{"ControlSymbols", "{\\rtf1 a\\~b\\-c\\_d}", QString::fromUtf16(u"a\u00a0b\u00adc\u2011d")},
        Accepted{"EmDash", "{\\rtf1 a \\emdash  b}", QString::fromUtf16(u"a \u2014 b")},
        Accepted{"UnicodeWithReplacement", "{\\rtf1\\u937?x}", QString::fromUtf16(u"\u03a9x")},
        Accepted{"UnicodeNegative", "{\\rtf1\\u-3?}", QString::fromUtf16(u"\ufffd")},
        Accepted{"UnicodeSkipZero", "{\\rtf1\\uc0\\u937 x}", QString::fromUtf16(u"\u03a9x")},
        Accepted{"UnicodeSkipTwoOverEscapes", "{\\rtf1\\uc2\\u937\\'3f\\'3fx}",
                 QString::fromUtf16(u"\u03a9x")},
        Accepted{"UnicodeSkipIsScoped", "{\\rtf1{\\uc3 a}\\u937?b}", QString::fromUtf16(u"a\u03a9b")},
        Accepted{"SurrogatePair", "{\\rtf1\\u-10179?\\u-8704?}", QString::fromUtf16(u"\U0001F600")},
        Accepted{"IgnorableGroupSkipped", "{\\rtf1 a{\\*\\generator Foo {\\nested x} \\'41;\\u937?}b}", "ab"},
        Accepted{"BackslashNewlineIsParagraph", "{\\rtf1 a\\\r\nb}", "a\nb"},
        Accepted{"Paragraphs", "{\\rtf1 a\\par\\par b\\par}", "a\n\nb\n"},
        Accepted{"HeaderWordsAreIgnored",
                 "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\viewkind4\\uc1\\pard x}", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

// \fs counts half points, so \fs40 is 20 points and \fs20 is 10. Colour and font numbers start at
// 0, which makes \cf1 the second entry, (4, 5, 6). "c" follows the closing brace with no control
// words of its own, so whatever format it has was restored from before the group.
TEST(RtfGroupStateTest, ClosingAGroupRestoresFontSizeWeightAndColour) {
    QTextDocument document;
    ReadRtf(
        "{\\rtf1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}{\\colortbl\\red1\\green2\\blue3;\\red4\\green5\\blue6;}"
        "\\f0\\fs20\\cf0 a{\\f1\\fs40\\b\\cf1 b}c}",
        document);
    const auto a = FragmentWithText(document, "a");
    const auto b = FragmentWithText(document, "b");
    const auto c = FragmentWithText(document, "c");
    // Fatal, because the optionals are dereferenced below.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Families(b->charFormat()), QStringList{"Beta"});
    EXPECT_EQ(b->charFormat().fontPointSize(), 20.0);
    EXPECT_EQ(b->charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(b->charFormat().foreground().color(), QColor(4, 5, 6));
    for (const QTextFragment& plain : {*a, *c}) {
        EXPECT_EQ(Families(plain.charFormat()), QStringList{"Alpha"});
        EXPECT_EQ(plain.charFormat().fontPointSize(), 10.0);
        EXPECT_EQ(plain.charFormat().fontWeight(), QFont::Normal);
        EXPECT_EQ(plain.charFormat().foreground().color(), QColor(1, 2, 3));
    }
}

// The lone ';' that opens the table defines entry 0 without a colour, so \red255 belongs to entry
// 1.
TEST(RtfGroupStateTest, EmptyColourEntryIsTheDefaultTextColour) {
    QTextDocument document;
    ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 a\\cf0 b}", document);
    const auto a = FragmentWithText(document, "a");
    const auto b = FragmentWithText(document, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->charFormat().foreground().color(), QColor(255, 0, 0));
    // The property must be absent, not set to black, so that the text takes the default colour of
    // whatever displays it.
    EXPECT_FALSE(b->charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

// \deff1 comes before the font table, so the number can be matched to "Beta" only after the table
// has been read. "a" has no \f before it and shows the default; \f0 then overrides it for "b".
TEST(RtfGroupStateTest, DefaultFontAppliesUntilAFontIsChosen) {
    QTextDocument document;
    ReadRtf("{\\rtf1\\deff1{\\fonttbl{\\f0 Alpha;}{\\f1 Beta;}}a\\f0 b}", document);
    const auto a = FragmentWithText(document, "a");
    const auto b = FragmentWithText(document, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Families(a->charFormat()), QStringList{"Beta"});
    EXPECT_EQ(Families(b->charFormat()), QStringList{"Alpha"});
    EXPECT_EQ(a->charFormat().fontPointSize(), 12.0) << "RTF's default size is 12 points";
}

// The old content has two paragraphs, so leftover text or a leftover block would show in the
// comparison.
TEST(RtfDocumentTest, ReadingReplacesTheContent) {
    QTextDocument document;
    document.setPlainText("old\nlines");
    ReadRtf("{\\rtf1 new}", document);
    EXPECT_EQ(PlainText(document), "new");
}

// The unknown word comes after text and a paragraph break that are valid by themselves. The
// document can stay untouched only if nothing is written to it until the whole input has been
// accepted.
TEST(RtfDocumentTest, AFaultLeavesTheDocumentAsItWas) {
    QTextDocument document;
    document.setPlainText("kept");
    EXPECT_THROW(ReadRtf("{\\rtf1 partial text\\par more\\bogus}", document), ERtfError);
    EXPECT_EQ(PlainText(document), "kept");
}

// The blocks are "a", an empty one and "b". An empty block has no fragment to carry a size, so it
// is read from the block's own character format. Block 1 is ended by the second \par while \fs40
// still holds, giving 20 points. Block 2 is opened by that same break but takes the later \fs20,
// giving 10.
TEST(RtfDocumentTest, EmptyParagraphsKeepTheSizeInEffectAtTheirBreak) {
    QTextDocument document;
    ReadRtf("{\\rtf1\\fs40 a\\par\\par\\fs20 b}", document);
    ASSERT_EQ(document.blockCount(), 3);
    EXPECT_EQ(document.findBlockByNumber(1).charFormat().fontPointSize(), 20.0);
    EXPECT_EQ(document.findBlockByNumber(2).charFormat().fontPointSize(), 10.0);
}

// Every damaged form of the real help text is either read or refused with
// ERtfError; the sanitizer build turns any memory fault into a failure.
class DamagedHelpTextTest : public ::testing::Test {
protected:
    // Has both optional paragraphs switched on, so that the damage reaches their markup too.
    const QByteArray m_rtf = HelpTexts::HelpRtf({"Taliro", "PCI-VRX2T", true, true, true});
    QTextDocument m_document;
};

// The full length is left out because the undamaged text is valid. This relies on the help text
// ending with its closing brace: line breaks after that brace are accepted, so a shortened text
// that lost only those would be read and fail the test.
TEST_F(DamagedHelpTextTest, EveryTruncationIsRefused) {
    for (qsizetype length = 0; length < m_rtf.size(); ++length)
        EXPECT_THROW(ReadRtf(m_rtf.first(length), m_document), ERtfError) << "length " << length;
}

TEST_F(DamagedHelpTextTest, EverySingleByteChangeIsReadOrRefused) {
    // Mostly bytes that mean something to RTF: they open or close groups, start or alter an
    // escape, lengthen a number, or end a table entry or control word. NUL is refused wherever it
    // stands raw.
    const char replacements[] = {'{', '}', '\\', '\'', '\0', '9', ';', ' '};
    int accepted = 0;
    int refused = 0;
    for (qsizetype i = 0; i < m_rtf.size(); ++i) {
        for (char replacement : replacements) {
            QByteArray damaged = m_rtf;
            // Writing through the index makes the copy detach from m_rtf, so each round starts
            // from the intact text with one byte replaced.
            damaged[i] = replacement;
            try {
                ReadRtf(damaged, m_document);
                ++accepted;
            } catch (const ERtfError& error) {
                ASSERT_GE(error.Offset(), 0);
                // An offset equal to the size is valid: it is where a group that was never closed
                // is reported.
                ASSERT_LE(error.Offset(), damaged.size());
                ++refused;
            }
        }
    }
    // Both outcomes must occur, or the loop would no longer be testing both accepting and
    // refusing.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

// Puts all the characters into one string and so one paragraph. Each must come back in its place,
// as itself or as a space: U+0041 stays "A" and U+0009 turns into a space.
TEST(RtfEscapeTest, EveryBasicPlaneCharacterReadsBackOrBecomesASpace) {
    QString all;
    QString expected;
    for (char32_t c = 1; c < 0x10000; ++c) {
        // Surrogates aren't characters by themselves, and in a row U+DBFF and U+DC00 would join
        // into a pair. The name tests above cover pairs and a lone surrogate.
        if (QChar::isSurrogate(c))
            continue;
        all += QChar(static_cast<char16_t>(c));
        expected += IsRtfTextCharacter(c) ? QChar(static_cast<char16_t>(c)) : QChar(' ');
    }
    QTextDocument document;
    ReadRtf("{\\rtf1\\uc1 " + RtfEscape(all) + "}", document);
    // A character that Qt took as a paragraph break would raise this count.
    EXPECT_EQ(document.blockCount(), 1);
    EXPECT_EQ(PlainText(document), expected);
}

// Compares the complete set of refused characters below U+10000, so both a missing and an
// additional refusal fail. `expected` must be built in ascending order, since the loop collects in
// that order and the vectors are compared element by element.
TEST(RtfEscapeTest, RefusesExactlyControlsSeparatorsAndFrameMarkers) {
    std::vector<char32_t> refused;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (!QChar::isSurrogate(c) && !IsRtfTextCharacter(c))
            refused.push_back(c);
    }
    std::vector<char32_t> expected;
    for (char32_t c = 0; c < 0x20; ++c)
        expected.push_back(c);
    // Runs from DEL to U+009F and stops before U+00A0, the non-breaking space, which counts as
    // text.
    for (char32_t c = 0x7F; c < 0xA0; ++c)
        expected.push_back(c);
    expected.insert(expected.end(), {0x2028, 0x2029, 0xFDD0, 0xFDD1});
    EXPECT_EQ(refused, expected);
    EXPECT_TRUE(IsRtfTextCharacter(0x1F600));
    // The first value past U+10FFFF, the end of the Unicode range.
    EXPECT_FALSE(IsRtfTextCharacter(0x110000));
}

} // namespace
