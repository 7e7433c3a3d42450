#include "SetupCtrls/TTechForm.h"

#include <QPlainTextEdit>

TTechForm::TTechForm(TForm* host, const QString& supportText, const TNotifyEvent& closeClick)
    : TTextCloseForm(host, QStringLiteral("TechForm"), QStringLiteral("Technical Support"),
                     QStringLiteral("TechMemo"), 165, closeClick),
      TechMemo(Text()) {
    // Read whole by a screen reader when it opens: the title, the text, then the Close button.
    SetAccessibleDialog(true);
    QString text = supportText;
    TechMemo->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    setAccessibleDescription(TechMemo->toPlainText());
    FitAroundControls(TButtonPlace::Centred);
}
