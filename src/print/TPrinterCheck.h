#pragma once

#include <QString>

#include <chrono>

class QWidget;

// Whether the print server has any printer, asked on a thread of its own so
// that a server that does not answer never holds the window; the window
// goes on meanwhile.
class TPrinterCheck {
public:
    enum class TAnswer { Some, None, NoAnswer };

    // Waits for the server's answer at most wait.
    static TAnswer Ask(std::chrono::milliseconds wait);
};
