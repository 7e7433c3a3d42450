#pragma once

#include <QString>

#include <cstdio>

// The program's words on a terminal, outside any window.
namespace ConsoleMessages {

// Prints text as one or more whole lines in the locale's encoding; false
// when the stream took it not all, or could not pass it on (a full disk, a
// closed pipe), with errno telling why.
bool PrintLine(const QString& text, FILE* stream);

// Prints "program: text" on standard error.
void PrintError(const QString& program, const QString& text);

} // namespace ConsoleMessages
