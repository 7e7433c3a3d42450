#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// The print server's printers, asked for on a thread of its own so that a
// server that does not answer never holds the window; the window goes on
// meanwhile.
class TPrinterCheck {
public:
    enum class TAnswer { Some, None, NoAnswer };

    struct TPrinters {
        TAnswer Answer = TAnswer::NoAnswer;
        // As the library names them: a queue, or a queue and the user's
        // instance of it after a slash.
        QStringList Names;
        QString Default;
    };

    // Waits for the server's answer at most wait.
    static TPrinters Ask(std::chrono::milliseconds wait);
};
