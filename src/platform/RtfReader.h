#pragma once

#include <QByteArrayView>

class QTextDocument;

// Reads a rich-text (RTF) document into document, replacing its content.
//
// The reader knows the small part of RTF that the program's own texts use:
// groups, the \rtf1 header with its ignorable words (\ansi, \ansicpg1252,
// \deff, \deflang, \viewkind, \uc, \pard), a font table and a colour table,
// the character words \f, \fs, \b, \cf, the paragraph break \par, \emdash,
// \uN, the escapes \\ \{ \} \'hh (code page 1252), the control symbols \~ \-
// \_, and ignorable {\*...} groups, which it skips. Each run of text gets its
// font family, point size, weight and colour.
//
// Anything else, and anything malformed, raises ERtfError with the byte offset
// of the fault; the document is then left as it was. Groups may nest at most
// MaxRtfGroupDepth deep.
void ReadRtf(QByteArrayView rtf, QTextDocument& document);

inline constexpr int MaxRtfGroupDepth = 32;
