#pragma once

#include "SetupCtrls/TJumper.h"

// A two-pin jumper as it sits on the card: a grey base with two yellow pins,
// bare when open, under a dark red cap when closed. A click puts the cap on
// or takes it off. Inside an option panel whose radio group is enabled, the
// clicked jumper becomes the only closed two-pin jumper of the panel.
class TTwoJumper : public TJumper {
    Q_OBJECT
    Q_PROPERTY(bool Closed READ Closed WRITE SetClosed)
public:
    explicit TTwoJumper(TComponent* owner);
    ~TTwoJumper() override;

    bool Closed() const { return m_closed; }
    void SetClosed(bool closed);

    QImage WorkDrawing() const override;

    QString AccessibleName() const override;
    // The cap as a screen reader tells it.
    QString AccessibleDescription() const override;

protected:
    void Click() override;

private:
    bool m_closed = false;
};
