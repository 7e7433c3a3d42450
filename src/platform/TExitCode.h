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
    // one the clock setting needs. --test-port: the card's clock measured
    // is not the one Linux's baud base stands for.
    PortsDiffer = 3,
    // --ports: Linux lists no serial port of the card.
    NoPorts = 4,
    // --ports with a clock setting: more than one PCI device has serial
    // ports and --card names none of them as the card.
    CardNotChosen = 5,
    // --test-port: a byte was lost or changed, the driver counted a line
    // error, or nothing came back.
    TestFailed = 6,
    // --test-port: another program holds the port, or this user may not open it.
    PortUnavailable = 7,
    // --test-port: every rate passed, but the card's clock cannot be measured on the port.
    ClockUnknown = 8,
};
