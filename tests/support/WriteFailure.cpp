#include "WriteFailure.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A folder is refused by its kind; anything else by what the system says to
// a new file beside it.
QString WriteFailureReason(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat target;
    if (stat(native.constData(), &target) == 0 && S_ISDIR(target.st_mode))
        return SystemReason(EISDIR);
    const QByteArray probe = QFile::encodeName(QFileInfo(path).path()) + "/.write-probe";
    const int descriptor = open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0)
        return SystemReason(errno);
    close(descriptor);
    unlink(probe.constData());
    return QString();
}
