/*
 * Puts a filter in front of Qt's message handler that swallows one kind of warning and forwards
 * the rest to the handler it replaced.
 */
#include "platform/RuntimeDirNotice.h"

#include <QtGlobal>

namespace RuntimeDirNotice {

namespace {

QtMessageHandler previousHandler = nullptr;

void FilterRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The same text at another severity still gets through.
    if (type == QtWarningMsg && IsRuntimeDirNotice(message))
        return;
    previousHandler(type, context, message);
}

} // namespace

bool IsRuntimeDirNotice(const QString& message) {
    if (!message.startsWith(QLatin1String("QStandardPaths: ")))
        return false;
    return message.contains(QLatin1String("XDG_RUNTIME_DIR not set")) ||
           message.contains(QLatin1String("runtime directory"));
}

void Silence() {
    // qInstallMessageHandler hands back Qt's default handler when no other
    // was installed.
    static const bool installed = [] {
        // The static's initialiser runs only once; a second install would save the filter as its
        // own predecessor and recurse endlessly.
        previousHandler = qInstallMessageHandler(&FilterRuntimeDirNotice);
        return true;
    }();
    (void)installed;
}

} // namespace RuntimeDirNotice
