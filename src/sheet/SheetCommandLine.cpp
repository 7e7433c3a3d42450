/*
 * Gives OffscreenSettings::Run a callback that makes a sheet from the form, once its settings are
 * chosen, and writes it as a PDF.
 */
#include "sheet/SheetCommandLine.h"

#include "platform/ConsoleMessages.h"
#include "settings/OffscreenSettings.h"
#include "sheet/SheetFile.h"
#include "sheet/TSettingsSheet.h"

namespace SheetCommandLine {

TExitCode Run(int argc, char** argv, const QString& program, const QByteArray& path,
              const QStringList& settings) {
    return OffscreenSettings::Run(argc, argv, program, settings, [&](const TMainForm& form) {
        const TSettingsSheet sheet = TSettingsSheet::FromForm(form);
        // Only exactly "-" means standard output; a file of that name is reached as "./-".
        const QString failure =
            path == "-" ? SheetFile::WriteToStandardOutput(sheet) : SheetFile::WriteNative(sheet, path);
        if (!failure.isEmpty()) {
            ConsoleMessages::PrintError(program, failure);
            return TExitCode::Failure;
        }
        return TExitCode::Success;
    });
}

} // namespace SheetCommandLine
