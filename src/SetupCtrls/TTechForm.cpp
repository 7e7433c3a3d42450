/*
 * Builds the technical support window, a read-only memo above a Close button, entirely in its
 * constructor. The controls are placed and filled first, then the client area is fitted around
 * them and they are anchored to that size. What a click on Close does is left to the handler
 * passed in.
 */
#include "SetupCtrls/TTechForm.h"

#include "SetupCtrls/ReadOnlyMemo.h"
#include "platform/FitToControls.h"
#include "platform/TAnchorKeeper.h"
#include "platform/TButton.h"

#include <QPlainTextEdit>

TTechForm::TTechForm(TForm* host, const QString& supportText, const TNotifyEvent& closeClick)
    : TForm(host, host) {
    SetName(QStringLiteral("TechForm"));
    SetCaption(QStringLiteral("Technical Support"));
    SetStayOnTop(true);
    // Read whole by a screen reader when it opens: the title, the text, then the Close button.
    SetAccessibleDialog(true);

    // Created first, so that it comes first in tab order.
    CloseButton = new TButton(this, ClientArea());
    CloseButton->SetName(QStringLiteral("CloseButton"));
    CloseButton->SetCaption(QStringLiteral("Close"));
    CloseButton->SetCancel(true);
    CloseButton->setGeometry(165, 105, 73, 25);
    CloseButton->OnClick = closeClick;

    TechMemo = NewReadOnlyMemo(ClientArea(), QStringLiteral("TechMemo"), QRect(8, 8, 305, 89));
    // A copy, because replace works in place and supportText is const.
    QString text = supportText;
    TechMemo->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    setAccessibleDescription(TechMemo->toPlainText());

    const QSize fitted = FitToControls(ClientArea());
    // The x of 165 set earlier was provisional; a fitted width of 321, for example, gives (321 -
    // 73) / 2 = 124.
    CloseButton->move((fitted.width() - CloseButton->width()) / 2, CloseButton->y());
    TAnchorKeeper* anchors = TAnchorKeeper::Of(ClientArea());
    // The fitted size is passed along because the client area takes it only below.
    anchors->Anchor(TechMemo, akLeft | akTop | akRight | akBottom, fitted);
    anchors->Anchor(CloseButton, akBottom, fitted);
    SetClientWidth(fitted.width());
    SetClientHeight(fitted.height());
}
