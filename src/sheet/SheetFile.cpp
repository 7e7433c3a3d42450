/*
 * Renders a settings sheet to PDF bytes in memory, then sends them to a file or to standard
 * output. Write encodes its path and passes it to WriteNative, which, like WriteToStandardOutput,
 * renders first, so a sheet that fails to render leaves the target untouched. Failures travel as
 * strings, an empty one meaning success: RenderPdf returns a bare reason, and the writers wrap it
 * with Failure.
 */
#include "sheet/SheetFile.h"

#include "platform/SystemReason.h"
#include "platform/WholeFile.h"
#include "sheet/TSettingsSheet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <cstring>
#include <unistd.h>

namespace SheetFile {

namespace {

// For messages only: bytes that are not valid text may change in decoding, so the writing itself
// uses the original path.
QString NativeName(const QByteArray& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

} // namespace

QString Failure(const QString& name, const QString& reason) {
    return QStringLiteral("The settings sheet could not be written to \"%1\": %2.").arg(name, reason);
}

QString RenderPdf(const TSettingsSheet& sheet, const QPageLayout& page, QByteArray& pdf) {
    if (!sheet.FontCanSetText())
        return QStringLiteral("no font on this computer can set the sheet's text");
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Resolution and page layout are set before the painter begins, as they decide the first page
    // it paints on.
    writer.setResolution(Resolution);
    writer.setPageLayout(page);
    writer.setTitle(sheet.Title());
    writer.setCreator(sheet.Title());
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("the PDF could not be started");
    sheet.Paint(painter, writer);
    // The writer completes the document only when the painter ends; until then pdf does not hold a
    // whole PDF.
    painter.end();
    return {};
}

QString Write(const TSettingsSheet& sheet, const QString& path, const QPageLayout& page) {
    return WriteNative(sheet, QFile::encodeName(path), page);
}

QString WriteNative(const TSettingsSheet& sheet, const QByteArray& path, const QPageLayout& page) {
    QByteArray pdf;
    if (const QString failure = RenderPdf(sheet, page, pdf); !failure.isEmpty())
        return Failure(NativeName(path), failure);
    // Zero is success; any other value is an error number that SystemReason puts into words.
    if (const int error = WholeFile::Write(path, pdf); error != 0)
        return Failure(NativeName(path), SystemReason(error));
    return {};
}

QString WriteToStandardOutput(const TSettingsSheet& sheet, const QPageLayout& page) {
    const QString name = QStringLiteral("standard output");
    QByteArray pdf;
    if (const QString failure = RenderPdf(sheet, page, pdf); !failure.isEmpty())
        return Failure(name, failure);
    if (const int error = WholeFile::WriteAll(STDOUT_FILENO, pdf); error != 0)
        return Failure(name, SystemReason(error));
    return {};
}

} // namespace SheetFile
