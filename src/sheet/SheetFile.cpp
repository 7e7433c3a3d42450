#include "sheet/SheetFile.h"

#include "sheet/TSettingsSheet.h"
#include "sheet/TSheetLayout.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace SheetFile {

namespace {

QString Failure(const QString& path, const QString& reason) {
    return QStringLiteral("The settings sheet could not be written to \"%1\": %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString Write(const TSettingsSheet& sheet, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(Resolution);
        writer.setPageLayout(TSheetLayout::PageLayout());
        writer.setTitle(sheet.Title());
        writer.setCreator(sheet.Title());
        QPainter painter;
        if (!painter.begin(&writer))
            return Failure(path, QStringLiteral("the PDF could not be started"));
        sheet.Paint(painter, writer);
        painter.end();
    }
    if (!file.commit())
        return Failure(path, file.errorString());
    return {};
}

} // namespace SheetFile
