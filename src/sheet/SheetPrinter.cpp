#include "sheet/SheetPrinter.h"

#include "sheet/SheetFile.h"
#include "sheet/TSettingsSheet.h"

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

namespace SheetPrinter {

namespace {

QString Failure(const QString& printer, const QString& reason) {
    return QStringLiteral("The settings sheet could not be printed on \"%1\": %2.").arg(printer, reason);
}

QString ServerReason() {
    const QString reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
    return reason.isEmpty() ? QStringLiteral("the print server gave no reason") : reason;
}

// A queue's name without the instance that may follow it after a slash;
// the instance's options are the dialog's to apply, not the server's.
QByteArray QueueName(const QString& printer) {
    return printer.section(u'/', 0, 0).toUtf8();
}

} // namespace

bool AnyPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// Qt's own print engine hands its file to the server and drops the answer;
// the server's library tells whether the job was taken and why not.
QString Print(const TSettingsSheet& sheet, const QString& printer, const QPageLayout& page, int copies) {
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("settings-sheet-XXXXXX.pdf")));
    if (!file.open())
        return Failure(printer, file.errorString());
    if (const QString failure = SheetFile::WritePdf(sheet, file, page); !failure.isEmpty())
        return Failure(printer, failure);
    if (!file.flush())
        return Failure(printer, file.errorString());

    int count = 0;
    cups_option_t* options = nullptr;
    if (copies > 1)
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, QueueName(printer).constData(),
                                   QFile::encodeName(file.fileName()).constData(), sheet.Title().toUtf8().constData(),
                                   count, options);
    cupsFreeOptions(count, options);
    return job > 0 ? QString() : Failure(printer, ServerReason());
}

} // namespace SheetPrinter
