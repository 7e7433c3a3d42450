#include "sheet/SheetCommands.h"

#include "SetupCtrls/TSetupSupporter.h"
#include "platform/TApplication.h"
#include "platform/TComboBox.h"
#include "printmodule/TPrintModule.h"
#include "settings/CardOptions.h"
#include "sheet/PrintModuleLoader.h"
#include "sheet/PrintServerWait.h"
#include "sheet/SheetFile.h"
#include "sheet/TBackgroundSave.h"
#include "sheet/TBeforeClose.h"
#include "sheet/TSettingsSheet.h"
#include "sheet/TSheetLayout.h"
#include "template/TMainForm.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace SheetCommands {

namespace {

// Modal to the main window and in front of the popup windows, which stay on
// top of it.
void MakeModal(QDialog& dialog) {
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

void Tell(const QString& text, QMessageBox::Icon icon) {
    TApplication::MessageBox({text, QStringLiteral("Settings Sheet"), icon});
}

void Fail(const QString& text) {
    Tell(text, QMessageBox::Warning);
}

// A sheet names one setting per option beside the jumpers that show it; text
// typed into a box that names none of its items leaves the option with no
// setting to name. Tells the user so and returns false.
bool EveryOptionChosen(const TMainForm& form) {
    const std::optional<CardOptions::TOptionControls> unchosen = CardOptions::Unchosen(form);
    if (!unchosen)
        return true;
    Fail(QStringLiteral("\"%1\" has no setting chosen: its box holds text that names none of its items.\n\n"
                        "Pick one of its items (%2) and try again.")
             .arg(unchosen->Caption, unchosen->Box->Items().join(QStringLiteral(", "))));
    return false;
}

// pci-vrx2t-settings.pdf in the documents folder, or in the home folder
// where there is no documents folder.
QString SuggestedPath(const TMainForm& form) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QDir(folder).filePath(form.SetSup->CardName().toLower() + QStringLiteral("-settings.pdf"));
}

// The PDF is made here, on the window's thread with its fonts; the file is
// written on a thread of its own, while the window goes on.
QString WriteFile(QWidget& window, const TSettingsSheet& sheet, const QString& path,
                  const QPageLayout& page) {
    QByteArray pdf;
    if (const QString failure = SheetFile::RenderPdf(sheet, page, pdf); !failure.isEmpty())
        return SheetFile::Failure(QDir::toNativeSeparators(path), failure);
    return TBackgroundSave::Run(&window, path, std::move(pdf));
}

} // namespace

void Install(TMainForm& form) {
    form.OnSaveSettingsSheet = [&form](TComponent*) { Save(form); };
    form.OnPrintSettingsSheet = [&form](TComponent*) { Print(form); };
    // Owned by the form.
    new TBeforeClose(form, [&form] { SettleBeforeQuit(form); });
}

void SettleBeforeQuit(TMainForm& form) {
    if (const QStringList unsaved = TBackgroundSave::AwaitRunning(&form); !unsaved.isEmpty())
        Fail(QStringLiteral("The settings sheet may not have been saved to \"%1\": the file system did not "
                            "answer before the program ended. Where the save did not end, the old file is "
                            "as it was.")
                 .arg(unsaved.join(QStringLiteral("\", \""))));
    TPrintModule* module = PrintModuleLoader::Loaded();
    if (!module)
        return;
    TPrintHost host;
    host.Window = &form;
    host.ServerWait = PrintServerWait::Wait();
    host.Tell = Tell;
    module->SettleBeforeQuit(host);
}

void Save(TMainForm& form) {
    if (!EveryOptionChosen(form))
        return;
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
    const QString path = dialog.selectedFiles().constFirst();
    if (const QString failure = WriteFile(form, sheet, path, TSheetLayout::PageLayout()); !failure.isEmpty())
        Fail(failure);
}

void Print(TMainForm& form) {
    if (!EveryOptionChosen(form))
        return;
    QString missing;
    TPrintModule* module = PrintModuleLoader::Module(missing);
    if (!module) {
        Fail(QStringLiteral("The settings sheet cannot be printed: %1.\n\n"
                            "Use File, Save Settings Sheet... to write the sheet as a PDF file.")
                 .arg(missing));
        return;
    }
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form);
    TPrintHost host;
    host.Window = &form;
    host.DocumentName = sheet.Title();
    host.Page = TSheetLayout::PageLayout();
    host.ServerWait = PrintServerWait::Wait();
    host.RenderPdf = [&sheet](const QPageLayout& page, QByteArray& pdf) {
        return SheetFile::RenderPdf(sheet, page, pdf);
    };
    host.WriteFile = [&form, &sheet](const QString& path, const QPageLayout& page) {
        return WriteFile(form, sheet, path, page);
    };
    host.Tell = Tell;
    module->Print(host);
}

} // namespace SheetCommands
