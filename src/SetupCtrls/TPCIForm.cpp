#include "SetupCtrls/TPCIForm.h"

#include <QPlainTextEdit>

TPCIForm::TPCIForm(TForm* host, const QString& cardName, const TNotifyEvent& closeClick)
    : TTextCloseForm(host, QStringLiteral("PCIForm"), cardName + QStringLiteral(" Cards installed"),
                     QStringLiteral("PCIMemo"), 123, closeClick),
      PCIMemo(Text()) {
    PCIMemo->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    // Unlike the support window's, this button keeps its place after the fit.
    FitAroundControls(TButtonPlace::AsBuilt);
}
