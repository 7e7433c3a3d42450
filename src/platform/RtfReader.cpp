/*
 * Reads RTF bytes in two steps: RtfParser turns them into an RtfContent, and WriteDocument copies
 * that into a QTextDocument. Dispatch hands each token to the method for its kind, and control
 * words go on through a table of rules chosen by the current destination. A stack of GroupState
 * carries destination, style and fallback count, so a closing brace brings back what held before
 * its group. Font and colour numbers are checked when they are selected, so the tables must come
 * before the text that uses them.
 */
#include "platform/RtfReader.h"

#include "platform/Cp1252.h"
#include "platform/ERtfError.h"
#include "platform/RtfLexer.h"
#include "platform/RtfText.h"

#include <QColor>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Sizes are kept in half-points as \fs gives them, so 24 is 12 points.
constexpr int DefaultHalfPoints = 24;
constexpr char16_t EmDash = 0x2014;

// Where the text of a group goes. Skipped belongs to groups marked with \*, whose content is
// dropped.
enum class Destination { Document, FontTable, ColorTable, Skipped };

struct RunStyle {
    bool bold = false;
    int halfPoints = DefaultHalfPoints;
    int color = -1; // index into the colour table; -1 is the default text colour
    int font = -1;  // index into the font table; -1 is the document's default font

    bool operator==(const RunStyle&) const = default;
};

// What a group inherits and may change for itself: OpenGroup pushes a copy, CloseGroup pops it.
struct GroupState {
    Destination destination = Destination::Document;
    RunStyle style;
    int unicodeSkip = 1;
};

struct Run {
    RunStyle style;
    QString text;
};

struct Paragraph {
    std::vector<Run> runs;
    RunStyle mark; // the style in effect at the paragraph's end
};

struct RtfContent {
    std::map<int, QString> fonts;
    std::vector<QColor> colors; // an invalid colour is the default text colour
    int defaultFont = -1;
    // Starts with one paragraph, so that paragraphs.back() is valid before the first \par.
    std::vector<Paragraph> paragraphs = std::vector<Paragraph>(1);
};

std::string Quoted(QByteArrayView word) {
    return "\\" + std::string(word.data(), word.size());
}

// Turns the token stream into paragraphs of styled runs and the two tables,
// checking everything before anything reaches a QTextDocument.
class RtfParser {
public:
    explicit RtfParser(QByteArrayView input) : m_lexer(input) {}

    RtfContent Parse();

private:
    // A missing Optional number counts as 1, so \b means the same as \b1.
    enum class Parameter { None, Optional, Required };
    using Handler = void (RtfParser::*)(const RtfToken&, int);
    // One control word that a destination accepts. The range from min to max is inclusive, and
    // handle gets a number already checked against it.
    struct WordRule {
        std::string_view name;
        Parameter parameter;
        int min;
        int max;
        Handler handle;
    };

    void ReadHeader();
    void Dispatch(const RtfToken& token);
    void OpenGroup(const RtfToken& token);
    void CloseGroup(const RtfToken& token);
    void OnControlWord(const RtfToken& token);
    void OnControlSymbol(const RtfToken& token);
    void OnHexByte(const RtfToken& token);
    void OnText(const RtfToken& token);
    bool ConsumeSkippedCharacter();

    std::span<const WordRule> RulesFor(Destination destination) const;
    int ParameterOf(const WordRule& rule, const RtfToken& token) const;

    void Ignore(const RtfToken&, int) {}
    void SetDefaultFont(const RtfToken&, int value) { m_content.defaultFont = value; }
    void SetUnicodeSkip(const RtfToken&, int value) { State().unicodeSkip = value; }
    void OpenFontTable(const RtfToken& token, int);
    void OpenColorTable(const RtfToken& token, int);
    void RequireTableStart(const RtfToken& token, bool& seen);
    void SelectFont(const RtfToken& token, int value);
    void SetFontSize(const RtfToken&, int value) { State().style.halfPoints = value; }
    void SetBold(const RtfToken&, int value) { State().style.bold = value != 0; }
    void SelectColor(const RtfToken& token, int value);
    void EndParagraph(const RtfToken& token, int);
    void AppendEmDash(const RtfToken&, int) { AppendDocumentText(QStringView(&EmDash, 1)); }
    void AppendUnicode(const RtfToken& token, int value);

    void BeginFontEntry(const RtfToken& token, int value);
    void AddFontTableText(qsizetype offset, QByteArrayView text);
    void AddFontNameText(qsizetype offset, QStringView text);
    void CommitFontEntry(qsizetype offset);

    void SetRed(const RtfToken&, int value) { PendingColor().setRed(value); }
    void SetGreen(const RtfToken&, int value) { PendingColor().setGreen(value); }
    void SetBlue(const RtfToken&, int value) { PendingColor().setBlue(value); }
    QColor& PendingColor();
    void AddColorTableText(qsizetype offset, QByteArrayView text);

    void AddCharacters(qsizetype offset, QStringView text);
    void AppendDocumentText(QStringView text);
    void RequireNoPendingSurrogate() const;

    GroupState& State() { return m_groups.back(); }
    const GroupState& State() const { return m_groups.back(); }

    RtfLexer m_lexer;
    RtfContent m_content;
    std::vector<GroupState> m_groups;
    // Set by an opening brace and moved to m_tokenOpensGroup when the next token arrives.
    bool m_groupJustOpened = false;
    bool m_tokenOpensGroup = false; // the current token is the first one in its group
    bool m_fontTableSeen = false;
    bool m_colorTableSeen = false;
    int m_skipRemaining = 0; // characters still to drop after \u
    std::optional<char16_t> m_highSurrogate;
    qsizetype m_highSurrogateOffset = 0;
    // The number of the font entry being read, from its \f to its ';', and empty between entries.
    std::optional<int> m_fontEntry;
    QString m_fontName;
    // Empty until a component word appears, which tells an entry without components from black.
    std::optional<QColor> m_pendingColor;
};

// ReadHeader pushes the document's group, and the loop ends when the matching brace pops it; input
// that ends earlier makes Dispatch throw. The content is moved out, so a parser serves for one
// call.
RtfContent RtfParser::Parse() {
    ReadHeader();
    while (!m_groups.empty())
        Dispatch(m_lexer.Next());
    // The lexer drops line breaks between tokens, so a newline after the last brace is accepted.
    const RtfToken trailing = m_lexer.Next();
    if (trailing.kind != RtfToken::Kind::End)
        throw ERtfError(trailing.offset, "text after the document's closing brace");
    return std::move(m_content);
}

void RtfParser::ReadHeader() {
    const RtfToken open = m_lexer.Next();
    // When the first token is no brace, no second one is read, since reading it could raise a
    // lexer error in place of the one about the header.
    const RtfToken version = open.kind == RtfToken::Kind::GroupOpen ? m_lexer.Next() : open;
    // The offset test refuses line breaks before the first brace, which the lexer would otherwise
    // drop unnoticed.
    if (open.kind != RtfToken::Kind::GroupOpen || open.offset != 0 ||
        version.kind != RtfToken::Kind::ControlWord || version.bytes != "rtf")
        throw ERtfError(open.offset, "the document does not start with {\\rtf1");
    // An empty optional is unequal to 1, so \rtf without a number is refused too.
    if (version.parameter != 1)
        throw ERtfError(version.offset, "unsupported RTF version");
    m_groups.emplace_back();
}

void RtfParser::Dispatch(const RtfToken& token) {
    // The old value must be taken before the next line replaces it. In {\fonttbl the brace sets
    // m_groupJustOpened, and \fonttbl then finds m_tokenOpensGroup true.
    m_tokenOpensGroup = m_groupJustOpened;
    m_groupJustOpened = token.kind == RtfToken::Kind::GroupOpen;
    switch (token.kind) {
    case RtfToken::Kind::GroupOpen:
        return OpenGroup(token);
    case RtfToken::Kind::GroupClose:
        return CloseGroup(token);
    case RtfToken::Kind::ControlWord:
        return OnControlWord(token);
    case RtfToken::Kind::ControlSymbol:
        return OnControlSymbol(token);
    case RtfToken::Kind::HexByte:
        return OnHexByte(token);
    case RtfToken::Kind::Text:
        return OnText(token);
    case RtfToken::Kind::End:
        break;
    }
    throw ERtfError(token.offset, "unbalanced braces: " + std::to_string(m_groups.size()) +
                                      " group(s) still open at the end of the input");
}

void RtfParser::OpenGroup(const RtfToken& token) {
    // A surrogate pair may not span a brace, and a brace also ends the dropping of fallback
    // characters.
    RequireNoPendingSurrogate();
    m_skipRemaining = 0;
    // The document's own group is on the stack and counts towards the limit.
    if (std::ssize(m_groups) >= MaxRtfGroupDepth)
        throw ERtfError(token.offset, "groups nested deeper than " + std::to_string(MaxRtfGroupDepth));
    m_groups.push_back(State());
}

void RtfParser::CloseGroup(const RtfToken& token) {
    RequireNoPendingSurrogate();
    m_skipRemaining = 0;
    // Only a group whose parent has another destination ends a table. In {\fonttbl{\f0 Arial;}}
    // the inner brace closes a group that inherited FontTable, so the check for an unfinished
    // entry waits for the outer one. The size test keeps rbegin()[1] from reaching below the
    // document's group.
    const bool closesTable = m_groups.size() >= 2 && State().destination != m_groups.rbegin()[1].destination;
    if (closesTable && State().destination == Destination::FontTable && m_fontEntry)
        throw ERtfError(token.offset, "font " + std::to_string(*m_fontEntry) + " lacks its closing ';'");
    if (closesTable && State().destination == Destination::ColorTable && m_pendingColor)
        throw ERtfError(token.offset, "colour entry lacks its closing ';'");
    // The last paragraph needs no \par, so it takes its mark from the style at the document's
    // closing brace.
    if (m_groups.size() == 1)
        m_content.paragraphs.back().mark = State().style;
    m_groups.pop_back();
}

std::span<const RtfParser::WordRule> RtfParser::RulesFor(Destination destination) const {
    using P = Parameter;
    static constexpr WordRule DocumentWords[] = {
        {"ansi", P::None, 0, 0, &RtfParser::Ignore},
        {"ansicpg", P::Required, 1252, 1252, &RtfParser::Ignore},
        {"deff", P::Required, 0, 32767, &RtfParser::SetDefaultFont},
        {"deflang", P::Required, 0, 65535, &RtfParser::Ignore},
        {"viewkind", P::Required, 0, 5, &RtfParser::Ignore},
        {"uc", P::Required, 0, 16, &RtfParser::SetUnicodeSkip},
        {"pard", P::None, 0, 0, &RtfParser::Ignore},
        {"fonttbl", P::None, 0, 0, &RtfParser::OpenFontTable},
        {"colortbl", P::None, 0, 0, &RtfParser::OpenColorTable},
        {"f", P::Required, 0, 32767, &RtfParser::SelectFont},
        {"fs", P::Required, 1, 3276, &RtfParser::SetFontSize},
        {"b", P::Optional, 0, 1, &RtfParser::SetBold},
        {"cf", P::Required, 0, 32767, &RtfParser::SelectColor},
        {"par", P::None, 0, 0, &RtfParser::EndParagraph},
        {"emdash", P::None, 0, 0, &RtfParser::AppendEmDash},
        {"u", P::Required, -32768, 65535, &RtfParser::AppendUnicode},
    };
    // Here \f begins an entry, while in document text it selects a font.
    static constexpr WordRule FontTableWords[] = {
        {"f", P::Required, 0, 32767, &RtfParser::BeginFontEntry},
        {"fnil", P::None, 0, 0, &RtfParser::Ignore},
        {"froman", P::None, 0, 0, &RtfParser::Ignore},
        {"fswiss", P::None, 0, 0, &RtfParser::Ignore},
        {"fmodern", P::None, 0, 0, &RtfParser::Ignore},
        {"fscript", P::None, 0, 0, &RtfParser::Ignore},
        {"fdecor", P::None, 0, 0, &RtfParser::Ignore},
        {"ftech", P::None, 0, 0, &RtfParser::Ignore},
        {"fbidi", P::None, 0, 0, &RtfParser::Ignore},
        {"fprq", P::Required, 0, 2, &RtfParser::Ignore},
        {"fcharset", P::Required, 0, 255, &RtfParser::Ignore},
    };
    static constexpr WordRule ColorTableWords[] = {
        {"red", P::Required, 0, 255, &RtfParser::SetRed},
        {"green", P::Required, 0, 255, &RtfParser::SetGreen},
        {"blue", P::Required, 0, 255, &RtfParser::SetBlue},
    };
    switch (destination) {
    case Destination::Document:
        return DocumentWords;
    case Destination::FontTable:
        return FontTableWords;
    case Destination::ColorTable:
        return ColorTableWords;
    case Destination::Skipped:
        break;
    }
    // An empty span, in which no word would be found; OnControlWord returns before asking for the
    // rules of a skipped group.
    return {};
}

void RtfParser::OnControlWord(const RtfToken& token) {
    const bool isUnicode = token.bytes == "u";
    if (!isUnicode)
        RequireNoPendingSurrogate();
    // Must come before the handler runs, since AppendUnicode sets the count anew.
    m_skipRemaining = 0;
    if (State().destination == Destination::Skipped) {
        // \bin would be followed by raw bytes that could look like braces.
        if (token.bytes == "bin")
            throw ERtfError(token.offset, "\\bin is not supported");
        // Words in a skipped group are not looked up, so unknown ones pass there.
        return;
    }
    const auto rules = RulesFor(State().destination);
    const auto rule =
        std::ranges::find(rules, std::string_view(token.bytes.data(), token.bytes.size()), &WordRule::name);
    if (rule == rules.end())
        throw ERtfError(token.offset, "unknown control word " + Quoted(token.bytes));
    (this->*rule->handle)(token, ParameterOf(*rule, token));
}

// Gives the handler its number: 0 for a word that takes none, 1 for an optional number left out,
// else the number after the range check. So \b gives 1, \b0 gives 0 and \fs3277 throws, its limit
// being 3276.
int RtfParser::ParameterOf(const WordRule& rule, const RtfToken& token) const {
    switch (rule.parameter) {
    case Parameter::None:
        if (token.parameter)
            throw ERtfError(token.offset, Quoted(token.bytes) + " takes no number");
        return 0;
    case Parameter::Optional:
        if (!token.parameter)
            return 1;
        break;
    case Parameter::Required:
        if (!token.parameter)
            throw ERtfError(token.offset, Quoted(token.bytes) + " needs a number");
        break;
    }
    const int value = *token.parameter;
    if (value < rule.min || value > rule.max)
        throw ERtfError(token.offset, Quoted(token.bytes) + std::to_string(value) + " is out of range (" +
                                          std::to_string(rule.min) + " to " + std::to_string(rule.max) + ")");
    return value;
}

void RtfParser::OpenFontTable(const RtfToken& token, int) {
    RequireTableStart(token, m_fontTableSeen);
    State().destination = Destination::FontTable;
}

void RtfParser::OpenColorTable(const RtfToken& token, int) {
    RequireTableStart(token, m_colorTableSeen);
    State().destination = Destination::ColorTable;
}

void RtfParser::RequireTableStart(const RtfToken& token, bool& seen) {
    // Two groups on the stack are the document's and the table's own. The word must also be the
    // first token after the brace, so that the destination it sets covers the whole group.
    if (!m_tokenOpensGroup || m_groups.size() != 2)
        throw ERtfError(token.offset,
                        Quoted(token.bytes) + " must open a group directly inside the document");
    if (seen)
        throw ERtfError(token.offset, "second " + Quoted(token.bytes));
    seen = true;
}

void RtfParser::SelectFont(const RtfToken& token, int value) {
    // An entry counts as defined only once its ';' has been read. \deff is not checked this way,
    // as it may stand before the table; CharFormatOf copes with a default font that is missing.
    if (!m_content.fonts.contains(value))
        throw ERtfError(token.offset, "font " + std::to_string(value) + " is not in the font table");
    State().style.font = value;
}

void RtfParser::SelectColor(const RtfToken& token, int value) {
    // The rule for \cf already excludes negative numbers, so with this test CharFormatOf can index
    // the colours without a check of its own.
    if (value >= std::ssize(m_content.colors))
        throw ERtfError(token.offset, "colour " + std::to_string(value) + " is not in the colour table");
    State().style.color = value;
}

// Closes the current paragraph with its mark and starts an empty one, so a document whose last
// word is \par ends in an empty paragraph.
void RtfParser::EndParagraph(const RtfToken&, int) {
    // OnControlWord has checked this for \par, but a backslash before a line break comes here
    // without that check.
    RequireNoPendingSurrogate();
    m_content.paragraphs.back().mark = State().style;
    m_content.paragraphs.emplace_back();
}

void RtfParser::AppendUnicode(const RtfToken& token, int value) {
    // RTF writes code units above 32767 as negative numbers.
    const auto unit = static_cast<char16_t>(value < 0 ? value + 65536 : value);
    if (m_highSurrogate) {
        if (!QChar::isLowSurrogate(unit))
            throw ERtfError(m_highSurrogateOffset, "unpaired surrogate in \\u");
        const char16_t pair[] = {*m_highSurrogate, unit};
        // Must be cleared first, because AppendDocumentText throws while a half is waiting.
        m_highSurrogate.reset();
        AppendDocumentText(QStringView(pair, 2));
    } else if (QChar::isHighSurrogate(unit)) {
        m_highSurrogate = unit;
        m_highSurrogateOffset = token.offset;
    } else if (QChar::isLowSurrogate(unit) || !IsRtfTextCharacter(unit)) {
        throw ERtfError(token.offset, "\\u" + std::to_string(value) + " is not a text character");
    } else {
        AppendDocumentText(QStringView(&unit, 1));
    }
    // Set after a high half too, so that the fallback between the two halves is dropped and does
    // not break the pair.
    m_skipRemaining = State().unicodeSkip;
}

// Counts one control symbol or hex byte as one fallback character; OnText does its own counting,
// as its token can hold several.
bool RtfParser::ConsumeSkippedCharacter() {
    if (m_skipRemaining == 0)
        return false;
    --m_skipRemaining;
    return true;
}

void RtfParser::OnControlSymbol(const RtfToken& token) {
    if (State().destination == Destination::Skipped || ConsumeSkippedCharacter())
        return;
    switch (token.symbol) {
    case '\\':
    case '{':
    case '}':
        return AddCharacters(token.offset, QString(QLatin1Char(token.symbol)));
    case '~':
        return AddCharacters(token.offset, u"\u00A0");
    case '-':
        return AddCharacters(token.offset, u"\u00AD");
    case '_':
        return AddCharacters(token.offset, u"\u2011");
    case '*':
        // Without a group of its own, the change to Skipped would swallow the rest of the
        // enclosing group.
        if (!m_tokenOpensGroup)
            throw ERtfError(token.offset, "\\* does not follow an opening brace");
        State().destination = Destination::Skipped;
        return;
    case '\r':
    case '\n':
        // A backslash before a line break is another way to write \par.
        if (State().destination == Destination::Document)
            return EndParagraph(token, 0);
        break;
    }
    throw ERtfError(token.offset, "unexpected control symbol " + Quoted(QByteArrayView(&token.symbol, 1)));
}

void RtfParser::OnHexByte(const RtfToken& token) {
    if (State().destination == Destination::Skipped || ConsumeSkippedCharacter())
        return;
    // \'97 becomes U+2014, while \'81 has no character in the code page and is refused.
    const std::optional<char16_t> character = Cp1252ToUnicode(token.byte);
    if (!character || !IsRtfTextCharacter(*character))
        throw ERtfError(token.offset,
                        "\\'" + QByteArray::number(token.byte, 16).rightJustified(2, '0').toStdString() +
                            " is not a text character of code page 1252");
    AddCharacters(token.offset, QStringView(&*character, 1));
}

void RtfParser::OnText(const RtfToken& token) {
    const auto skipped = std::min<qsizetype>(m_skipRemaining, token.bytes.size());
    m_skipRemaining -= static_cast<int>(skipped);
    const QByteArrayView text = token.bytes.sliced(skipped);
    const qsizetype offset = token.offset + skipped;
    if (text.isEmpty())
        return;
    switch (State().destination) {
    case Destination::Document:
        // The lexer refuses bytes above 0x7E, so Latin-1 decodes the text exactly.
        return AppendDocumentText(QString::fromLatin1(text));
    case Destination::FontTable:
        return AddFontTableText(offset, text);
    case Destination::ColorTable:
        return AddColorTableText(offset, text);
    case Destination::Skipped:
        return;
    }
}

// Takes characters that were written as escapes. In the font table they go straight to the name,
// so a ';' written as \'3b becomes part of it and does not end the entry.
void RtfParser::AddCharacters(qsizetype offset, QStringView text) {
    switch (State().destination) {
    case Destination::Document:
        return AppendDocumentText(text);
    case Destination::FontTable:
        return AddFontNameText(offset, text);
    case Destination::ColorTable:
        throw ERtfError(offset, "text in the colour table");
    case Destination::Skipped:
        return;
    }
}

void RtfParser::AppendDocumentText(QStringView text) {
    RequireNoPendingSurrogate();
    std::vector<Run>& runs = m_content.paragraphs.back().runs;
    // Text in the same style extends the last run, even when control words stood between, such as
    // a \b0 where bold was already off.
    if (runs.empty() || runs.back().style != State().style)
        runs.push_back({State().style, {}});
    runs.back().text += text;
}

void RtfParser::RequireNoPendingSurrogate() const {
    if (m_highSurrogate)
        throw ERtfError(m_highSurrogateOffset, "unpaired surrogate in \\u");
}

void RtfParser::BeginFontEntry(const RtfToken& token, int value) {
    if (m_fontEntry)
        throw ERtfError(token.offset, "font " + std::to_string(*m_fontEntry) + " lacks its closing ';'");
    if (m_content.fonts.contains(value))
        throw ERtfError(token.offset, "font " + std::to_string(value) + " is defined twice");
    m_fontEntry = value;
    m_fontName.clear();
}

// Goes byte by byte, so that a ';' ends its entry wherever it stands in the token and an error
// names the exact byte.
void RtfParser::AddFontTableText(qsizetype offset, QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == ';')
            CommitFontEntry(offset + i);
        else
            AddFontNameText(offset + i, QString(QLatin1Char(text[i])));
    }
}

void RtfParser::AddFontNameText(qsizetype offset, QStringView text) {
    if (m_fontEntry)
        m_fontName += text;
    else if (!text.trimmed().isEmpty())
        throw ERtfError(offset, "text outside a font entry");
}

void RtfParser::CommitFontEntry(qsizetype offset) {
    if (!m_fontEntry)
        throw ERtfError(offset, "';' outside a font entry");
    const QString name = m_fontName.trimmed();
    if (name.isEmpty())
        throw ERtfError(offset, "font " + std::to_string(*m_fontEntry) + " has no name");
    m_content.fonts[*m_fontEntry] = name;
    // Ends the entry, so BeginFontEntry accepts the next \f.
    m_fontEntry.reset();
}

// Starts from black, so components left out are 0: \red255; gives pure red.
QColor& RtfParser::PendingColor() {
    if (!m_pendingColor)
        m_pendingColor = QColor(0, 0, 0);
    return *m_pendingColor;
}

// Each ';' ends one entry, and its position becomes the number for \cf. The table text
// ;\red255\green0\blue0; gives an invalid colour at 0 and red at 1, so \cf0 returns to the default
// text colour.
void RtfParser::AddColorTableText(qsizetype offset, QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == ';') {
            // An entry without components is the default text colour.
            m_content.colors.push_back(m_pendingColor.value_or(QColor()));
            m_pendingColor.reset();
        } else if (text[i] != ' ') {
            throw ERtfError(offset + i, "text in the colour table");
        }
    }
}

QTextCharFormat CharFormatOf(const RunStyle& style, const RtfContent& content) {
    QTextCharFormat format;
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    // Dividing by 2.0 keeps half points: \fs25 is 12.5.
    format.setFontPointSize(style.halfPoints / 2.0);
    // Without a chosen font the \deff one is looked up. If that is -1 or not in the table, no
    // family is set and the document's own font applies.
    const auto font = content.fonts.find(style.font >= 0 ? style.font : content.defaultFont);
    if (font != content.fonts.end())
        format.setFontFamilies(QStringList{font->second});
    // The sign is tested first, as -1 is no index. An invalid colour sets no foreground.
    if (style.color >= 0 && content.colors[style.color].isValid())
        format.setForeground(content.colors[style.color]);
    return format;
}

void WriteDocument(const RtfContent& content, QTextDocument& document) {
    document.clear();
    QTextCursor cursor(&document);
    // Joins all the insertions into one edit, so the document handles them as a single change.
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < content.paragraphs.size(); ++i) {
        const Paragraph& paragraph = content.paragraphs[i];
        // The block's own character format sets the height of an empty paragraph.
        if (i == 0)
            cursor.setBlockCharFormat(CharFormatOf(paragraph.mark, content));
        else
            cursor.insertBlock(QTextBlockFormat(), CharFormatOf(paragraph.mark, content));
        // A cleared document still has one block, which the first paragraph uses; each later one
        // has inserted its own, so blocks and paragraphs match one to one.
        for (const Run& run : paragraph.runs)
            cursor.insertText(run.text, CharFormatOf(run.style, content));
    }
    cursor.endEditBlock();
}

} // namespace

void ReadRtf(QByteArrayView rtf, QTextDocument& document) {
    // Parse finishes before WriteDocument clears anything, so an ERtfError leaves the document's
    // old content in place.
    WriteDocument(RtfParser(rtf).Parse(), document);
}
