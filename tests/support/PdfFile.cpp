/*
 * Runs poppler's command-line tools as child processes and turns what they print into Qt values.
 * Tool starts each of them and throws on failure, so the readers parse only the output of a run
 * that ended with exit code 0. Output without the expected line is no error: a missing number
 * comes out as 0.
 */
#include "PdfFile.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <stdexcept>

namespace PdfFile {

namespace {

// A tool that cannot be started fails here too, since waitForFinished then returns false; the wait
// ends after 60 seconds.
QByteArray Tool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(tool.toStdString() +
                                 " failed: " + process.readAllStandardError().toStdString());
    return process.readAllStandardOutput();
}

QString Info(const QString& path) {
    return QString::fromUtf8(Tool(QStringLiteral("pdfinfo"), {path}));
}

} // namespace

QString Text(const QString& path) {
    return QString::fromUtf8(
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
}

int Pages(const QString& path) {
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Info(path)).captured(1).toInt();
}

QSizeF PageSize(const QString& path) {
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(Info(path));
    QSizeF points(size.captured(1).toDouble(), size.captured(2).toDouble());
    // The size is given before rotation: with 595 x 842 pts and a rotation of 90, 90 % 180 is not
    // 0 and the result is 842 x 595.
    const int rotation =
        QRegularExpression(QStringLiteral("Page rot:\\s+(\\d+)")).match(Info(path)).captured(1).toInt();
    return rotation % 180 == 0 ? points : points.transposed();
}

QList<TWord> Words(const QString& path) {
    QXmlStreamReader xml(Tool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                               QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")}));
    QList<TWord> words;
    // atEnd() is also true after an XML error, so broken output ends the loop with the words read
    // so far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(),
                              a.value(QLatin1String("yMin")).toDouble());
        const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                  a.value(QLatin1String("yMax")).toDouble());
        words.append({xml.readElementText(), QRectF(topLeft, bottomRight)});
    }
    return words;
}

QList<TImage> Images(const QString& path) {
    // page num type width height color comp bpc enc ...; two heading lines.
    const QStringList lines =
        QString::fromLocal8Bit(Tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}))
            .split(u'\n');
    QList<TImage> images;
    // The width is at index 3, the height at 4 and the encoding at 8; the empty piece after the
    // last newline has too few fields and is skipped.
    for (const QString& line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() >= 9)
            images.append({QSize(fields[3].toInt(), fields[4].toInt()), fields[8]});
    }
    return images;
}

QImage Rendered(const QString& path, int dpi, const QString& folder) {
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    // With -singlefile the first page goes to stem plus .png, without a page number; a second call
    // replaces it in the same folder.
    Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), path, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace PdfFile
