#include "platform/TLabel.h"

#include "platform/ControlParent.h"

#include <QEvent>

TLabel::TLabel(TComponent* owner, QWidget* parent) : QLabel(parent), TComponent(owner) {}

void TLabel::SetParentComponent(TComponent* parent) {
    setParent(ControlParent(parent));
}

void TLabel::SetCaption(const QString& caption) {
    // Labels show "&" as it stands; they have no shortcut letter here.
    setTextFormat(Qt::PlainText);
    setText(caption);
    FitToText();
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A label that moves into a window with another font fits its text anew.
    if (event->type() == QEvent::FontChange)
        FitToText();
}

void TLabel::FitToText() {
    const QSize fitted = sizeHint();
    const int left = m_alignment == taRightJustify ? x() + width() - fitted.width() : x();
    setGeometry(left, y(), fitted.width(), fitted.height());
}

void TLabel::SetAlignment(TAlignment alignment) {
    m_alignment = alignment;
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
}
