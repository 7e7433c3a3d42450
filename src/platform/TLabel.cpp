#include "platform/TLabel.h"

#include "platform/ControlParent.h"

TLabel::TLabel(TComponent* owner, QWidget* parent) : QLabel(parent), TComponent(owner) {}

void TLabel::SetParentComponent(TComponent* parent) {
    setParent(ControlParent(parent));
}

void TLabel::SetCaption(const QString& caption) {
    // Labels show "&" as it stands; they have no shortcut letter here.
    setTextFormat(Qt::PlainText);
    setText(caption);
    adjustSize();
}

void TLabel::SetAlignment(TAlignment alignment) {
    m_alignment = alignment;
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
}
