/*
 * Writes a fontconfig file whose root element is empty, replacing a fonts.conf already in the
 * folder, and throws when it cannot be opened or written.
 */
#include "NoFonts.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

QString WriteEmptyFontConfiguration(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                   "<fontconfig></fontconfig>\n") < 0)
        throw std::runtime_error("the font configuration cannot be written");
    return path;
}
