/*
 * Lays out a text above a Close button at fixed places and later fits the window around them. The
 * constructor leaves the window's size open, so a derived class calls FitAroundControls once its
 * own set-up is done.
 */
#include "SetupCtrls/TTextCloseForm.h"

#include "SetupCtrls/ReadOnlyMemo.h"
#include "platform/FitToControls.h"
#include "platform/TAnchorKeeper.h"
#include "platform/TButton.h"

#include <QPlainTextEdit>

TTextCloseForm::TTextCloseForm(TForm* host, const QString& name, const QString& caption,
                               const QString& textName, int closeLeft, const TNotifyEvent& closeClick)
    : TForm(host, host) {
    SetName(name);
    SetCaption(caption);
    SetStayOnTop(true);

    CloseButton = new TButton(this, ClientArea());
    CloseButton->SetName(QStringLiteral("CloseButton"));
    CloseButton->SetCaption(QStringLiteral("Close"));
    CloseButton->SetCancel(true);
    CloseButton->setGeometry(closeLeft, 105, 73, 25);
    CloseButton->OnClick = closeClick;

    m_text = NewReadOnlyMemo(ClientArea(), textName, QRect(8, 8, 305, 89));
}

void TTextCloseForm::FitAroundControls(TButtonPlace place) {
    const QSize fitted = FitToControls(ClientArea());
    // Centred in the fitted width, as the window is resized only below: a width of 321 puts the 73
    // wide button at 124.
    if (place == TButtonPlace::Centred)
        CloseButton->move((fitted.width() - CloseButton->width()) / 2, CloseButton->y());
    TAnchorKeeper* anchors = TAnchorKeeper::Of(ClientArea());
    // Anchored against the fitted size, so the resize below does not shift the controls.
    anchors->Anchor(m_text, akLeft | akTop | akRight | akBottom, fitted);
    anchors->Anchor(CloseButton, akBottom, fitted);
    SetClientWidth(fitted.width());
    SetClientHeight(fitted.height());
}
