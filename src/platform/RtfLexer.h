#pragma once

#include <QByteArrayView>
#include <optional>

// One token of a rich-text document.
struct RtfToken {
    enum class Kind { GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text, End };

    Kind kind = Kind::End;
    qsizetype offset = 0;         // where the token starts in the input
    QByteArrayView bytes;         // the word of a ControlWord, the characters of a Text
    std::optional<int> parameter; // the number of a ControlWord, when it has one
    char symbol = 0;              // the character of a ControlSymbol
    unsigned char byte = 0;       // the value of a HexByte (\'hh)
};

// Splits a rich-text document into tokens. Carriage returns and line feeds
// between tokens are dropped, as RTF ignores them; the space that ends a
// control word belongs to the word. Bytes that may not appear in a document
// (controls, bytes above 0x7E) and malformed escapes raise ERtfError.
class RtfLexer {
public:
    static constexpr qsizetype MaxWordLength = 32;
    static constexpr qsizetype MaxParameterDigits = 9;

    explicit RtfLexer(QByteArrayView input) : m_input(input) {}

    RtfToken Next();

private:
    RtfToken ReadEscape(qsizetype start);
    RtfToken ReadControlWord(qsizetype start);
    std::optional<int> ReadParameter(qsizetype start);
    RtfToken ReadHexByte(qsizetype start);
    RtfToken ReadText(qsizetype start);
    void SkipLineBreaks();
    bool AtEnd() const { return m_pos >= m_input.size(); }
    char Peek() const { return m_input[m_pos]; }

    QByteArrayView m_input;
    qsizetype m_pos = 0;
};
