#pragma once

#include <QByteArray>
#include <QStringView>

// Whether a character may stand in the text of a rich-text document. Control
// characters, line and paragraph separators and the characters that a text
// document reserves for its own structure are refused, so that text can never
// split or reshape the document it is put into.
bool IsRtfTextCharacter(char32_t character);

// Text as it is written inside a rich-text document: backslash and braces
// escaped, other characters outside printable ASCII as \'hh in code page 1252
// or as \uN? (with \uc1 in effect). Characters refused by IsRtfTextCharacter
// become a space, and unpaired surrogates the replacement character U+FFFD,
// so that any text reads back as plain text and nothing else.
QByteArray RtfEscape(QStringView text);
