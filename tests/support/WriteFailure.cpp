/*
 * Opens a QSaveFile at path as a trial and returns its error.
 */
#include "WriteFailure.h"

#include <QSaveFile>

QString WriteFailureReason(const QString& path) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.cancelWriting();
        return QString();
    }
    return file.errorString();
}
