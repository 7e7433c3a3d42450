/*
 * Walks a path down from / to the first folder that someone else than root owns or that its group
 * or others may write to, and words that, or a missing root identity, as a reason.
 */
#include "RootOnlyFolders.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace RootOnlyFolders {

QString FirstOpenToOthers(const QString& path) {
    QString folder = QStringLiteral("/");
    const QStringList names = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Index 0 tests / itself; /a/b gives /, /a and /a/b.
    for (int index = 0; index <= names.size(); ++index) {
        if (index > 0)
            folder = QDir(folder).filePath(names[index - 1]);
        struct stat status = {};
        // lstat looks at a link itself, whose mode on Linux has every write bit, so a link counts
        // as open.
        if (lstat(QFile::encodeName(folder).constData(), &status) != 0)
            return {};
        if (status.st_uid != 0 || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return folder;
    }
    return {};
}

QString WhyTheHelperCannotKeepRules() {
    if (geteuid() != 0)
        return QStringLiteral("the helper writes rules only into folders of root's; run as root");
    const QString open = FirstOpenToOthers(QStringLiteral(BAUD_HELPER_TEST_RULES_DIR));
    if (!open.isEmpty())
        return QStringLiteral("the helper writes rules only below folders that root alone may change, and %1 "
                              "may be changed by others: build outside it")
            .arg(open);
    return {};
}

} // namespace RootOnlyFolders
