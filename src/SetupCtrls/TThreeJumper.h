#pragma once

#include "SetupCtrls/TJumper.h"

// A three-pin jumper as it sits on the card: a grey base with three yellow
// pins and a dark red cap over the left pair, the right pair or neither. Each
// click moves the cap one step: open, left, right, open; without AllowOpen it
// alternates between left and right, and the state is never open.
class TThreeJumper : public TJumper {
    Q_OBJECT
    Q_PROPERTY(SetupEnums::TJumperState JumperState READ JumperState WRITE SetJumperState)
    Q_PROPERTY(bool AllowOpen READ AllowOpen WRITE SetAllowOpen)
public:
    explicit TThreeJumper(TComponent* owner);
    ~TThreeJumper() override;

    TJumperState JumperState() const { return m_state; }
    // Ignores jsOpen while AllowOpen is false.
    void SetJumperState(TJumperState state);
    bool AllowOpen() const { return m_allowOpen; }
    // Turning AllowOpen off moves an open cap to the left pair.
    void SetAllowOpen(bool allowOpen);

    QImage WorkDrawing() const override;

    QString AccessibleName() const override;
    // The cap as a screen reader tells it: "open", or the name of the pair
    // of pins it closes.
    QString AccessibleDescription() const override;
    // Names the two pairs of pins by what they choose; by default they are
    // "pins 1 and 2" and "pins 2 and 3".
    void SetAccessibleStateNames(const QString& left, const QString& right);

protected:
    void Click() override;

private:
    TJumperState NextState() const;

    TJumperState m_state = jsOpen;
    bool m_allowOpen = true;
    QString m_leftName = QStringLiteral("pins 1 and 2");
    QString m_rightName = QStringLiteral("pins 2 and 3");
};
