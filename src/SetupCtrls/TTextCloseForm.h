#pragma once

#include "platform/TForm.h"

class QPlainTextEdit;
class TButton;

// A window that shows a read-only text above a Close button, as the support
// and installed-cards windows do; each names its text and places its button.
class TTextCloseForm : public TForm {
    Q_OBJECT
public:
    TButton* CloseButton = nullptr;

protected:
    enum class TButtonPlace { AsBuilt, Centred };

    // Builds the window for host, the main window, named name with caption:
    // first the Close button, at closeLeft below the text, serving
    // closeClick (so that it comes first in tab order), then the text named
    // textName.
    TTextCloseForm(TForm* host, const QString& name, const QString& caption, const QString& textName,
                   int closeLeft, const TNotifyEvent& closeClick);

    QPlainTextEdit* Text() const { return m_text; }

    // Sizes the window to its controls, the Close button kept where it was
    // built or centred in the fitted width, and anchors the text to every
    // edge and the button to the bottom, so that both follow a resize.
    void FitAroundControls(TButtonPlace place);

private:
    QPlainTextEdit* m_text = nullptr;
};
