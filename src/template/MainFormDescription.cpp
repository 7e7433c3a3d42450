/*
 * Reads the whole description from the program's Qt resources, throwing when the resource cannot
 * be opened.
 */
#include "template/MainFormDescription.h"

#include "platform/TFormReader.h"

#include <QFile>

QByteArray MainFormDescription() {
    QFile file(QStringLiteral(":/template/MainForm.xml"));
    if (!file.open(QIODevice::ReadOnly))
        throw EFormError("The form description of the main window is missing.");
    return file.readAll();
}
