#include "sheet/SheetPrinter.h"

#include "sheet/SheetFile.h"
#include "sheet/TSettingsSheet.h"

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cstring>
#include <cups/cups.h>

namespace SheetPrinter {

namespace {

QString Failure(const QString& printer, const QString& reason) {
    return QStringLiteral("The settings sheet could not be printed on \"%1\": %2.").arg(printer, reason);
}

// The reason the server gave for the last request, without its full stop.
QString ServerReason() {
    QString reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason.isEmpty() ? QStringLiteral("the print server gave no reason") : reason;
}

// A job sent to a server that is not running, or to a queue that is gone, is
// refused with the same bare "No such file or directory"; asking first tells
// the user which of the two it is. Each returns why the job cannot go, or
// nothing.
QString ServerUnreachable() {
    // Made without connecting, so that a failed connection leaves its reason.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
    if (!http)
        return QStringLiteral("the print server at \"%1\" is unknown").arg(QString::fromLocal8Bit(cupsServer()));
    QString unreachable;
    if (httpReconnect2(http, 30000, nullptr) != 0)
        unreachable = QStringLiteral("the print server at \"%1\" cannot be reached (%2)")
                          .arg(QString::fromLocal8Bit(cupsServer()), QString::fromLocal8Bit(std::strerror(httpError(http))));
    httpClose(http);
    return unreachable;
}

QString QueueMissing(const QByteArray& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (dest) {
        cupsFreeDests(1, dest);
        return {};
    }
    return ServerReason();
}

// The server's refusal names no cause; the queue's state message, which an
// administrator sets when stopping it ("Out of paper"), often does.
QString WithStateMessage(const QString& reason, const QByteArray& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t* attribute =
        response ? ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT) : nullptr;
    const QString message = attribute ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed() : QString();
    ippDelete(response);
    return message.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, message);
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

    const QByteArray queue = QueueName(printer);
    if (const QString unreachable = ServerUnreachable(); !unreachable.isEmpty())
        return Failure(printer, unreachable);
    if (const QString missing = QueueMissing(queue); !missing.isEmpty())
        return Failure(printer, missing);
    int count = 0;
    cups_option_t* options = nullptr;
    if (copies > 1)
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(),
                                   QFile::encodeName(file.fileName()).constData(), sheet.Title().toUtf8().constData(),
                                   count, options);
    cupsFreeOptions(count, options);
    return job > 0 ? QString() : Failure(printer, WithStateMessage(ServerReason(), queue));
}

} // namespace SheetPrinter
