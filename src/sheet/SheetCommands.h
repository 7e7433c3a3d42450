#pragma once

class TMainForm;

// The File menu's commands that put the settings sheet on paper or into a
// PDF file. A failure is told in a message box; nothing else changes.
namespace SheetCommands {

// Makes the File menu's Save Settings Sheet and Print Settings Sheet commands
// of form run Save and Print.
void Install(TMainForm& form);

// Asks for a file name in the user's documents folder and writes the sheet there.
void Save(TMainForm& form);
// Asks for a printer and prints the sheet on it.
void Print(TMainForm& form);
// As form closes: waits, bounded, for the cancels that prints still owe
// the print server, and tells of a job that may stay there. Install makes
// the form's close run it.
void SettleBeforeQuit(TMainForm& form);

} // namespace SheetCommands
