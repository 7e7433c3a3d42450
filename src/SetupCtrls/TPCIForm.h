#pragma once

#include "platform/TForm.h"

class QPlainTextEdit;
class TButton;

// The installed-cards window: one line per card the driver finds, and a
// Close button.
class TPCIForm : public TForm {
    Q_OBJECT
public:
    // Builds the window for host, the main window; closeClick serves the
    // Close button. The list starts empty.
    TPCIForm(TForm* host, const QString& cardName, const TNotifyEvent& closeClick);

    QPlainTextEdit* PCIMemo = nullptr;
    TButton* CloseButton = nullptr;
};
