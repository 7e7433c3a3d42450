#pragma once

// What the program tells the shell that started it, as scripts test it.
enum class TExitCode : int {
    Success = 0,
    // The work could not be done: a file or text not written, no display, a
    // failure while starting.
    Failure = 1,
    // The command line cannot be obeyed as given: an unknown option, a stray
    // argument, a setting that names no option or value.
    UsageError = 2,
};
