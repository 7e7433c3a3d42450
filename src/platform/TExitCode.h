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
    // --ports with a clock setting: a port's baud base in Linux is not the
    // one the clock setting needs.
    PortsDiffer = 3,
    // --ports: Linux lists no serial port of the card.
    NoPorts = 4,
    // --ports with a clock setting: more than one PCI device has serial
    // ports and --card names none of them as the card.
    CardNotChosen = 5,
};
