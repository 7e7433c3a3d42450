#pragma once

#include "sheet/TSheetLayout.h"

#include <QPageLayout>
#include <QString>

class QIODevice;
class TSettingsSheet;

namespace SheetFile {

// The resolution the file is laid out in, in dots per inch. At 360 the
// photograph enlarged three times is 127 mm wide.
inline constexpr int Resolution = 360;

// Writes the sheet as a one-page PDF of page into device, which is open for
// writing. Returns an empty string, or why the PDF could not be made.
QString WritePdf(const TSettingsSheet& sheet, QIODevice& device, const QPageLayout& page);

// Writes the sheet as a one-page PDF file of page at path. The file appears
// whole or not at all: it is written beside its place under another name and
// renamed into place only once complete. Returns an empty string, or a
// message that names the file and the reason it could not be written.
QString Write(const TSettingsSheet& sheet, const QString& path,
              const QPageLayout& page = TSheetLayout::PageLayout());

} // namespace SheetFile
