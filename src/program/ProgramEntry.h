#pragma once

#include <functional>
#include <memory>

class TApplication;
class TMainForm;

// The program's entry, from the command line to the end of the message loop:
// the sheet's command line, the display check, the application object, the
// main window with the File menu's sheet commands, shown maximized. The
// program's main() is this; the start-up benchmark's probe runs the very same
// code with its own application object and sees the main window.
namespace ProgramEntry {

struct TEntryHooks {
    // Makes the application object; a plain TApplication when not set.
    std::function<std::unique_ptr<TApplication>(int& argc, char** argv)> MakeApplication;
    // Called with the main window once its commands are installed, just
    // before it is shown.
    std::function<void(TApplication&, TMainForm&)> MainFormReady;
};

// Returns the program's exit code.
int Run(int& argc, char** argv, const TEntryHooks& hooks = {});

} // namespace ProgramEntry
