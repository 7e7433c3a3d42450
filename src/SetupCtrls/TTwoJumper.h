#pragma once

#include "SetupCtrls/JumperRaster.h"
#include "SetupCtrls/SetupTypes.h"
#include "SetupCtrls/TJumperRasters.h"
#include "platform/PlatformTypes.h"
#include "platform/TGraphicControl.h"

// A two-pin jumper as it sits on the card: a grey base with two yellow pins,
// bare when open, under a dark red cap when closed. A click puts the cap on
// or takes it off. Inside an option panel whose radio group is enabled, the
// clicked jumper becomes the only closed two-pin jumper of the panel.
class TTwoJumper : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool Closed READ Closed WRITE SetClosed)
    Q_PROPERTY(int BaseColor READ BaseColor WRITE SetBaseColor)
    Q_PROPERTY(int PinColor READ PinColor WRITE SetPinColor)
    Q_PROPERTY(int JumperColor READ JumperColor WRITE SetJumperColor)
    Q_PROPERTY(SetupEnums::TOrientationType Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(PlatformEnums::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
public:
    explicit TTwoJumper(TComponent* owner);
    ~TTwoJumper() override;

    bool Closed() const { return m_closed; }
    void SetClosed(bool closed);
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

    const TJumperRasters& Rasters() const { return m_rasters; }
    // The drawing in the jumper's present state, before it is turned into its orientation.
    QImage WorkDrawing() const;

    QString AccessibleName() const override;
    // The cap as a screen reader tells it.
    QString AccessibleDescription() const override;

protected:
    void Paint(TControlCanvas& canvas) override;
    void Click() override;

private:
    void SetColor(TColor& stored, TColor color);

    TJumperRasters m_rasters;
    TJumperColors m_colors;
    TOrientationType m_orientation = otUp;
    TBorderStyle m_borderStyle = bsSingle;
    bool m_closed = false;
};
