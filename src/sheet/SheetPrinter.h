#pragma once

#include <QPageLayout>
#include <QString>

class TSettingsSheet;

// Puts the settings sheet on paper through the system's print server.
namespace SheetPrinter {

// Whether the print server knows any printer at all.
bool AnyPrinter();

// Sends the sheet, one page of PDF on page, as one job of copies copies to
// the print server's queue printer. Returns an empty string once the server
// has taken the job, or a message that names the printer and the reason the
// server gave for refusing it.
QString Print(const TSettingsSheet& sheet, const QString& printer, const QPageLayout& page, int copies);

} // namespace SheetPrinter
