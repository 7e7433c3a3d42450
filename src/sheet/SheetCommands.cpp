#include "sheet/SheetCommands.h"

#include "SetupCtrls/TSetupSupporter.h"
#include "platform/TApplication.h"
#include "sheet/SheetFile.h"
#include "sheet/TSettingsSheet.h"
#include "sheet/TSheetLayout.h"
#include "template/TMainForm.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace SheetCommands {

namespace {

// Modal to the main window and in front of the popup windows, which stay on
// top of it.
void MakeModal(QDialog& dialog) {
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

void Fail(const QString& text) {
    TApplication::MessageBox({text, QStringLiteral("Settings Sheet"), QMessageBox::Warning});
}

// pci-vrx2t-settings.pdf in the documents folder, or in the home folder
// where there is no documents folder.
QString SuggestedPath(const TMainForm& form) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(form.SetSup->CardName().toLower() + QStringLiteral("-settings.pdf"));
}

} // namespace

void Save(TMainForm& form) {
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form);
    // Qt's own dialog behaves alike on every desktop and under any window manager.
    QFileDialog dialog(&form, QStringLiteral("Save Settings Sheet"), SuggestedPath(form),
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    MakeModal(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (const QString failure = SheetFile::Write(sheet, dialog.selectedFiles().constFirst()); !failure.isEmpty())
        Fail(failure);
}

void Print(TMainForm& form) {
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(TSheetLayout::PageLayout());
    printer.setDocName(sheet.Title());
    QPrintDialog dialog(&printer, &form);
    MakeModal(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printing to a file writes it whole or not at all, as saving does.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (const QString failure = SheetFile::Write(sheet, printer.outputFileName()); !failure.isEmpty())
            Fail(failure);
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        Fail(QStringLiteral("The settings sheet could not be printed on \"%1\".").arg(printer.printerName()));
        return;
    }
    sheet.Paint(painter, printer);
    painter.end();
}

} // namespace SheetCommands
