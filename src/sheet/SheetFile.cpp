/*
 * Paints the sheet through a PDF writer into a device, and wraps that in a QSaveFile for writing
 * to a path. WritePdf gives a bare reason, which Write turns into a full message through Failure.
 */
#include "sheet/SheetFile.h"

#include "sheet/TSettingsSheet.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace SheetFile {

namespace {

QString Failure(const QString& path, const QString& reason) {
    // Both texts go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    return QStringLiteral("The settings sheet could not be written to \"%1\": %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString WritePdf(const TSettingsSheet& sheet, QIODevice& device, const QPageLayout& page) {
    QPdfWriter writer(&device);
    writer.setResolution(Resolution);
    writer.setPageLayout(page);
    writer.setTitle(sheet.Title());
    writer.setCreator(sheet.Title());
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("the PDF could not be started");
    sheet.Paint(painter, writer);
    painter.end();
    return {};
}

QString Write(const TSettingsSheet& sheet, const QString& path, const QPageLayout& page) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(path, file.errorString());
    // Returning before commit discards the temporary file and leaves an existing file at path as
    // it was.
    if (const QString failure = WritePdf(sheet, file, page); !failure.isEmpty())
        return Failure(path, failure);
    if (!file.commit())
        return Failure(path, file.errorString());
    return {};
}

} // namespace SheetFile
