#pragma once

#include "SetupCtrls/TTextCloseForm.h"

// The installed-cards window: one line per card the driver finds, and a
// Close button.
class TPCIForm : public TTextCloseForm {
    Q_OBJECT
public:
    // Builds the window for host, the main window; closeClick serves the
    // Close button. The list starts empty.
    TPCIForm(TForm* host, const QString& cardName, const TNotifyEvent& closeClick);

    QPlainTextEdit* PCIMemo = nullptr;
};
