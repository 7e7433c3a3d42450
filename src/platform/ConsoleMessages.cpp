/*
 * Writes text to a C stream as whole lines and reports whether it got through.
 */
#include "platform/ConsoleMessages.h"

#include <QByteArray>

#include <cerrno>

namespace ConsoleMessages {

bool PrintLine(const QString& text, FILE* stream) {
    QByteArray bytes = text.toLocal8Bit();
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    errno = 0;
    // fputs may only fill the buffer, so a full disk can first show at the flush.
    return std::fputs(bytes.constData(), stream) >= 0 && std::fflush(stream) == 0;
}

void PrintError(const QString& program, const QString& text) {
    PrintLine(program + QStringLiteral(": ") + text, stderr);
}

} // namespace ConsoleMessages
