#pragma once

#include "platform/PlatformTypes.h"
#include "platform/TComponent.h"

#include <QLabel>

// A text label that sizes itself to its text. A right-aligned label keeps its
// right edge and grows or shrinks to the left; any other keeps its left edge.
class TLabel : public QLabel, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(PlatformEnums::TAlignment Alignment READ Alignment WRITE SetAlignment)
public:
    explicit TLabel(TComponent* owner, QWidget* parent = nullptr);

    QObject* Object() override { return this; }
    void SetParentComponent(TComponent* parent) override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Sizes the label to its text.
    void FitToText();

    TAlignment m_alignment = taLeftJustify;
};
