#pragma once

#include "SetupCtrls/TTextCloseForm.h"

// The support window: how to reach technical support, and a Close button.
class TTechForm : public TTextCloseForm {
    Q_OBJECT
public:
    // Builds the window for host, the main window; closeClick serves the
    // Close button.
    TTechForm(TForm* host, const QString& supportText, const TNotifyEvent& closeClick);

    QPlainTextEdit* TechMemo = nullptr;
};
