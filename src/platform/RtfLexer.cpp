/*
 * Cuts the input into tokens, one for each call of Next, and moves m_pos past what it has taken.
 * Next chooses a reader by the first byte and hands it the token's start, which ends up in the
 * token or in the error. Line breaks between tokens are dropped, while a byte that fits no rule
 * throws ERtfError. Once the input is used up, further calls keep returning End.
 */
#include "platform/RtfLexer.h"

#include "platform/ERtfError.h"

#include <QByteArray>
#include <cstdio>

namespace {

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Bytes from 0x80 up fail whether char is signed or not: they are either negative or above 0x7E.
bool IsTextByte(char c) {
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
}

int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

RtfToken MakeToken(RtfToken::Kind kind, qsizetype offset) {
    RtfToken token;
    token.kind = kind;
    token.offset = offset;
    return token;
}

std::string ByteName(char c) {
    char name[8];
    // Without the cast, a negative char would be widened and print as 0xFFFFFF.. instead of two
    // digits.
    std::snprintf(name, sizeof name, "0x%02X", static_cast<unsigned char>(c));
    return name;
}

} // namespace

RtfToken RtfLexer::Next() {
    SkipLineBreaks();
    const qsizetype start = m_pos;
    if (AtEnd())
        return MakeToken(RtfToken::Kind::End, start);
    const char c = Peek();
    if (c == '{' || c == '}') {
        ++m_pos;
        return MakeToken(c == '{' ? RtfToken::Kind::GroupOpen : RtfToken::Kind::GroupClose, start);
    }
    if (c == '\\')
        return ReadEscape(start);
    if (IsTextByte(c))
        return ReadText(start);
    throw ERtfError(start, "byte " + ByteName(c) + " is not allowed in a document");
}

RtfToken RtfLexer::ReadEscape(qsizetype start) {
    ++m_pos;
    if (AtEnd())
        throw ERtfError(start, "backslash at the end of the input");
    const char c = Peek();
    if (IsLetter(c))
        return ReadControlWord(start);
    if (c == '\'')
        return ReadHexByte(start);
    // A line break after a backslash is a symbol and is not skipped. Of a CR LF pair only the CR
    // becomes the symbol; the next call drops the LF.
    if ((c >= 0x20 && c < 0x7F) || IsLineBreak(c)) {
        ++m_pos;
        RtfToken token = MakeToken(RtfToken::Kind::ControlSymbol, start);
        token.symbol = c;
        return token;
    }
    throw ERtfError(start, "byte " + ByteName(c) + " after a backslash");
}

RtfToken RtfLexer::ReadControlWord(qsizetype start) {
    const qsizetype wordStart = m_pos;
    while (!AtEnd() && IsLetter(Peek()))
        ++m_pos;
    if (m_pos - wordStart > MaxWordLength)
        throw ERtfError(start, "control word longer than " + std::to_string(MaxWordLength) + " letters");
    RtfToken token = MakeToken(RtfToken::Kind::ControlWord, start);
    token.bytes = m_input.sliced(wordStart, m_pos - wordStart);
    token.parameter = ReadParameter(start);
    // One space ends the control word and belongs to it; a second one is text, so "\b" with two
    // spaces and "x" gives the word "b" and the text " x".
    if (!AtEnd() && Peek() == ' ')
        ++m_pos;
    return token;
}

std::optional<int> RtfLexer::ReadParameter(qsizetype start) {
    const bool negative = !AtEnd() && Peek() == '-';
    if (negative)
        ++m_pos;
    const qsizetype digitsStart = m_pos;
    int value = 0;
    while (!AtEnd() && IsDigit(Peek())) {
        // Tested before the digit is added, so value takes in at most MaxParameterDigits digits,
        // leading zeros included.
        if (m_pos - digitsStart == MaxParameterDigits)
            throw ERtfError(start, "number longer than " + std::to_string(MaxParameterDigits) + " digits");
        value = value * 10 + (Peek() - '0');
        ++m_pos;
    }
    if (m_pos == digitsStart) {
        if (negative)
            throw ERtfError(start, "'-' without digits after a control word");
        // No number is not the same as 0: "\b" gives nothing here, "\b0" gives 0.
        return std::nullopt;
    }
    return negative ? -value : value;
}

RtfToken RtfLexer::ReadHexByte(qsizetype start) {
    ++m_pos;
    // Must come before the two reads by index below, which do not test for the end themselves.
    if (m_input.size() - m_pos < 2)
        throw ERtfError(start, "\\' needs two hex digits");
    const int high = HexValue(m_input[m_pos]);
    const int low = HexValue(m_input[m_pos + 1]);
    if (high < 0 || low < 0)
        throw ERtfError(start, "\\' needs two hex digits");
    m_pos += 2;
    RtfToken token = MakeToken(RtfToken::Kind::HexByte, start);
    // For example, the digits "e9" give 14 * 16 + 9 = 233.
    token.byte = static_cast<unsigned char>(high * 16 + low);
    return token;
}

RtfToken RtfLexer::ReadText(qsizetype start) {
    // Next has checked the first byte, so the run is never empty. A line break ends it: "ab" and
    // "cd" on two lines become two Text tokens.
    while (!AtEnd() && IsTextByte(Peek()))
        ++m_pos;
    RtfToken token = MakeToken(RtfToken::Kind::Text, start);
    token.bytes = m_input.sliced(start, m_pos - start);
    return token;
}

void RtfLexer::SkipLineBreaks() {
    while (!AtEnd() && IsLineBreak(Peek()))
        ++m_pos;
}
