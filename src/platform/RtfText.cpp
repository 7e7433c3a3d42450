#include "platform/RtfText.h"

#include "platform/Cp1252.h"

#include <QChar>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// QTextDocument reads these two as the start and end of a frame.
constexpr char32_t BeginningOfFrame = 0xFDD0;
constexpr char32_t EndOfFrame = 0xFDD1;

bool IsPrintableAscii(char32_t character) {
    return character >= 0x20 && character < 0x7F;
}

QByteArray EscapeCodeUnit(char16_t unit) {
    if (unit == u'\\' || unit == u'{' || unit == u'}')
        return QByteArray(1, '\\') + static_cast<char>(unit);
    if (IsPrintableAscii(unit))
        return QByteArray(1, static_cast<char>(unit));
    if (const auto byte = UnicodeToCp1252(unit))
        return "\\'" + QByteArray::number(*byte, 16).rightJustified(2, '0');
    // RTF writes \u with a signed 16-bit number; one '?' stands in for readers without Unicode.
    return "\\u" + QByteArray::number(static_cast<qint16>(unit)) + '?';
}

} // namespace

bool IsRtfTextCharacter(char32_t character) {
    if (character < 0x20 || (character >= 0x7F && character < 0xA0))
        return false;
    if (character == QChar::LineSeparator || character == QChar::ParagraphSeparator)
        return false;
    if (character == BeginningOfFrame || character == EndOfFrame)
        return false;
    if (QChar::isSurrogate(character) || character > QChar::LastValidCodePoint)
        return false;
    return true;
}

QByteArray RtfEscape(QStringView text) {
    QByteArray escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Surrogates are handled before the IsRtfTextCharacter test, which refuses them and would
        // turn a valid pair into two spaces.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            escaped += EscapeCodeUnit(unit) + EscapeCodeUnit(text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            escaped += EscapeCodeUnit(static_cast<char16_t>(ReplacementCharacter));
        } else if (!IsRtfTextCharacter(unit)) {
            escaped += ' ';
        } else {
            escaped += EscapeCodeUnit(unit);
        }
    }
    return escaped;
}
