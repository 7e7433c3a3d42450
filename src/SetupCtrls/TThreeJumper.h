#pragma once

#include "SetupCtrls/JumperRaster.h"
#include "SetupCtrls/SetupTypes.h"
#include "SetupCtrls/TJumperRasters.h"
#include "platform/PlatformTypes.h"
#include "platform/TGraphicControl.h"

// A three-pin jumper as it sits on the card: a grey base with three yellow
// pins and a dark red cap over the left pair, the right pair or neither. Each
// click moves the cap one step: open, left, right, open; without AllowOpen it
// alternates between left and right, and the state is never open.
class TThreeJumper : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(SetupEnums::TJumperState JumperState READ JumperState WRITE SetJumperState)
    Q_PROPERTY(int BaseColor READ BaseColor WRITE SetBaseColor)
    Q_PROPERTY(int PinColor READ PinColor WRITE SetPinColor)
    Q_PROPERTY(int JumperColor READ JumperColor WRITE SetJumperColor)
    Q_PROPERTY(SetupEnums::TOrientationType Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(PlatformEnums::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool AllowOpen READ AllowOpen WRITE SetAllowOpen)
public:
    explicit TThreeJumper(TComponent* owner);
    ~TThreeJumper() override;

    TJumperState JumperState() const { return m_state; }
    // Ignores jsOpen while AllowOpen is false.
    void SetJumperState(TJumperState state);
    TColor BaseColor() const { return m_colors.BaseColor; }
    void SetBaseColor(TColor color);
    TColor PinColor() const { return m_colors.PinColor; }
    void SetPinColor(TColor color);
    TColor JumperColor() const { return m_colors.JumperColor; }
    void SetJumperColor(TColor color);
    TOrientationType Orientation() const { return m_orientation; }
    void SetOrientation(TOrientationType orientation);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle borderStyle);
    bool AllowOpen() const { return m_allowOpen; }
    // Turning AllowOpen off moves an open cap to the left pair.
    void SetAllowOpen(bool allowOpen);

    const TJumperRasters& Rasters() const { return m_rasters; }
    // The drawing in the jumper's present state, before it is turned into its orientation.
    QImage WorkDrawing() const;

    QString AccessibleName() const override;
    // The cap as a screen reader tells it: "open", or the name of the pair
    // of pins it closes.
    QString AccessibleDescription() const override;
    // Names the two pairs of pins by what they choose; by default they are
    // "pins 1 and 2" and "pins 2 and 3".
    void SetAccessibleStateNames(const QString& left, const QString& right);

protected:
    void Paint(TControlCanvas& canvas) override;
    void Click() override;

private:
    void SetColor(TColor& stored, TColor color);
    TJumperState NextState() const;

    TJumperRasters m_rasters;
    TJumperColors m_colors;
    TOrientationType m_orientation = otUp;
    TBorderStyle m_borderStyle = bsSingle;
    TJumperState m_state = jsOpen;
    bool m_allowOpen = true;
    QString m_leftName = QStringLiteral("pins 1 and 2");
    QString m_rightName = QStringLiteral("pins 2 and 3");
};
