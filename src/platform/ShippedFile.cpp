/*
 * Joins both names to the executable's folder as text, so /opt/bin with ../share/a gives
 * /opt/share/a, existing or not.
 */
#include "platform/ShippedFile.h"

#include <QCoreApplication>
#include <QDir>

TShippedFile TShippedFile::Of(const QString& name, const QString& installedFromProgram) {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.filePath(name), QDir::cleanPath(programFolder.filePath(installedFromProgram))};
}
