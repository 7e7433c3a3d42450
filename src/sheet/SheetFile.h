#pragma once

#include "sheet/TSheetLayout.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class TSettingsSheet;

namespace SheetFile {

// The resolution the file is laid out in, in dots per inch. At 360 the
// photograph enlarged three times is 127 mm wide.
inline constexpr int Resolution = 360;

// Makes the sheet as a one-page PDF of page in pdf. Returns an empty
// string, or why the PDF could not be made (no font can set its text).
QString RenderPdf(const TSettingsSheet& sheet, const QPageLayout& page, QByteArray& pdf);

// The message for a sheet that could not be written to the file of that
// name (as the user reads it) for reason.
QString Failure(const QString& name, const QString& reason);

// Writes the sheet as a one-page PDF file of page at path. The file is
// whole or not there, and an old file stays as it was on any failure (see
// WholeFile::Write, which also writes into a FIFO or a device as it is).
// Returns an empty string, or a message that names the file and the reason
// it could not be written.
QString Write(const TSettingsSheet& sheet, const QString& path,
              const QPageLayout& page = TSheetLayout::PageLayout());
// The same for a path in the system's own bytes, as a command line gives
// it, which need not be text in any encoding.
QString WriteNative(const TSettingsSheet& sheet, const QByteArray& path,
                    const QPageLayout& page = TSheetLayout::PageLayout());
// Writes the PDF to standard output, so that it can be piped on.
QString WriteToStandardOutput(const TSettingsSheet& sheet,
                              const QPageLayout& page = TSheetLayout::PageLayout());

} // namespace SheetFile
