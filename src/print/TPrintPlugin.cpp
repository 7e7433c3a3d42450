#include "print/TPrintPlugin.h"

#include "print/TPrintConversation.h"
#include "print/TPrintDialog.h"
#include "print/TPrintProgress.h"
#include "print/TPrinterCheck.h"

#include <QScopedValueRollback>

#include <cups/cups.h>
#include <utility>

namespace {

QString Failure(const QString& printer, const QString& reason) {
    return QStringLiteral("The settings sheet could not be printed on \"%1\": %2.").arg(printer, reason);
}

// What the user is told of a job whose cancel the server has not confirmed.
QString OwedCancel(int job) {
    const QString left =
        job > 0 ? QStringLiteral("Job %1 may still be on the print server: it has not confirmed "
                                 "the cancel.")
                      .arg(job)
                : QStringLiteral("A job may have been made on the print server before it stopped "
                                 "answering.");
    return left + QStringLiteral(" The program goes on cancelling it while it runs.");
}

// A queue's name without the instance that may follow it after a slash;
// the instance's options are the dialog's to apply, not the server's.
QByteArray QueueName(const QString& printer) {
    return printer.section(u'/', 0, 0).toUtf8();
}

} // namespace

void TPrintPlugin::Print(const TPrintHost& host) {
    if (m_printing)
        return;
    const QScopedValueRollback printing(m_printing, true);
    const TPrinterCheck::TPrinters printers = TPrinterCheck::Ask(host.ServerWait);
    if (printers.Answer == TPrinterCheck::TAnswer::NoAnswer) {
        host.Tell(QStringLiteral("The settings sheet could not be printed: the print server at \"%1\" does "
                                 "not answer.")
                      .arg(QString::fromLocal8Bit(cupsServer())),
                  QMessageBox::Warning);
        return;
    }
    if (printers.Answer == TPrinterCheck::TAnswer::None) {
        host.Tell(QStringLiteral("No printer is set up on this computer.\n\n"
                                 "Use File, Save Settings Sheet... to write the sheet as a PDF "
                                 "file, and print that file where a printer is at hand."),
                  QMessageBox::Information);
        return;
    }
    TPrintDialog dialog(host.Window, printers.Names, printers.Default, host.Page, host.ServerWait);
    // Modal to the main window and in front of the popup windows, which stay on top of it.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The page is what the user chose in the dialog: paper and orientation.
    // Printing to a file writes it whole or not at all, as saving does.
    const TPrintDialog::TChoice choice = dialog.Choice();
    const QString failure =
        choice.Printer.isEmpty() ? host.WriteFile(choice.File, choice.Page) : SendToServer(host, choice);
    if (!failure.isEmpty())
        host.Tell(failure, QMessageBox::Warning);
}

void TPrintPlugin::SettleBeforeQuit(const TPrintHost& host) {
    const auto owing = TPrintProgress::AwaitCancels(host.Window, host.ServerWait);
    QStringList jobs;
    for (const auto& conversation : owing) {
        const int job = conversation->Progress().Job;
        jobs << (job > 0 ? QStringLiteral("job %1 on \"%2\"").arg(job).arg(conversation->Queue())
                         : QStringLiteral("a job on \"%1\"").arg(conversation->Queue()));
    }
    if (jobs.isEmpty())
        return;
    host.Tell(QStringLiteral("The print server has not confirmed the cancel of %1: it may still be on the "
                             "server and print once the server answers again.\n\n"
                             "Cancel it with the system's printer settings.")
                  .arg(jobs.join(QStringLiteral(", "))),
              QMessageBox::Warning);
}

// The server's library tells whether the job was taken and why not. The PDF
// is made whole in memory first: the server gets all of it or no job.
QString TPrintPlugin::SendToServer(const TPrintHost& host, const TPrintDialog::TChoice& choice) {
    const QString& name = choice.Printer;
    QByteArray pdf;
    if (const QString failure = host.RenderPdf(choice.Page, pdf); !failure.isEmpty())
        return Failure(name, failure);

    TPrintConversation::TRequest request;
    request.Server = cupsServer();
    request.Port = ippPort();
    request.Encryption = cupsEncryption();
    request.Queue = QueueName(name);
    request.Title = host.DocumentName.toUtf8();
    request.Pdf = std::move(pdf);
    request.Copies = choice.Copies;
    request.Wait = host.ServerWait;
    TPrintProgress progress(host.Window, name, host.ServerWait);
    const TPrintProgress::TEnd end = progress.Follow(TPrintConversation::Start(std::move(request)));
    const QString owed =
        progress.CancelOwed() ? QStringLiteral("\n\n") + OwedCancel(progress.Job()) : QString();
    switch (end) {
    case TPrintProgress::TEnd::Taken:
        return {};
    case TPrintProgress::TEnd::Cancelled:
        if (owed.isEmpty())
            return {};
        return QStringLiteral("The print on \"%1\" was cancelled, but the print server has not confirmed it.")
                   .arg(name) +
               owed;
    case TPrintProgress::TEnd::Refused:
        return Failure(name, progress.Failure()) + owed;
    case TPrintProgress::TEnd::NoAnswer:
        break;
    }
    return Failure(name, QStringLiteral("the print server at \"%1\" does not answer")
                             .arg(QString::fromLocal8Bit(cupsServer()))) +
           owed;
}
