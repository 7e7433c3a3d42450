/*
 * Builds a stay-on-top window with an empty read-only list above a Close button, whose click is
 * handled entirely by the caller's closeClick.
 */
#include "SetupCtrls/TPCIForm.h"

#include "SetupCtrls/ReadOnlyMemo.h"
#include "platform/FitToControls.h"
#include "platform/TAnchorKeeper.h"
#include "platform/TButton.h"

#include <QPlainTextEdit>

TPCIForm::TPCIForm(TForm* host, const QString& cardName, const TNotifyEvent& closeClick) : TForm(host, host) {
    SetName(QStringLiteral("PCIForm"));
    SetCaption(cardName + QStringLiteral(" Cards installed"));
    SetStayOnTop(true);

    // Created first, so that it comes first in tab order.
    CloseButton = new TButton(this, ClientArea());
    CloseButton->SetName(QStringLiteral("CloseButton"));
    CloseButton->SetCaption(QStringLiteral("Close"));
    CloseButton->SetCancel(true);
    CloseButton->setGeometry(123, 105, 73, 25);
    CloseButton->OnClick = closeClick;

    // The memo ends at 8 + 89 = 97, which leaves 8 pixels above the button's top at 105.
    PCIMemo = NewReadOnlyMemo(ClientArea(), QStringLiteral("PCIMemo"), QRect(8, 8, 305, 89));
    PCIMemo->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));

    // Unlike the support window's, this button keeps its place after the fit.
    const QSize fitted = FitToControls(ClientArea());
    TAnchorKeeper* anchors = TAnchorKeeper::Of(ClientArea());
    // Both anchors are measured against the fitted size, the same size the client area is given
    // below, so the designed margins hold when the window opens.
    anchors->Anchor(PCIMemo, akLeft | akTop | akRight | akBottom, fitted);
    anchors->Anchor(CloseButton, akBottom, fitted);
    SetClientWidth(fitted.width());
    SetClientHeight(fitted.height());
}
