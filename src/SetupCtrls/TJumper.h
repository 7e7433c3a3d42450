#pragma once

#include "SetupCtrls/JumperPictures.h"
#include "SetupCtrls/SetupTypes.h"
#include "SetupCtrls/TJumperRasters.h"
#include "platform/PlatformTypes.h"
#include "platform/TGraphicControl.h"

#include <QImage>

// What a jumper on the card is, whatever its number of pins: a grey base with
// yellow pins under a dark red cap, drawn in its colours, border and
// orientation. The classes derived from it draw their own pins and cap; each
// keeps its own class name, which the program's exact-class checks go by.
class TJumper : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(int BaseColor READ BaseColor WRITE SetBaseColor)
    Q_PROPERTY(int PinColor READ PinColor WRITE SetPinColor)
    Q_PROPERTY(int JumperColor READ JumperColor WRITE SetJumperColor)
    Q_PROPERTY(SetupEnums::TOrientationType Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(PlatformEnums::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
public:
    ~TJumper() override;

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
    virtual QImage WorkDrawing() const = 0;
    // The drawing in the jumper's present state as it shows on its panel:
    // turned into its orientation. Its paint and the settings sheet show this.
    QImage Picture() const;

protected:
    TJumper(TComponent* owner, int width, int height);

    // What a screen reader hears of a jumper without its cap on.
    static QString OpenWords();
    // The size of the unturned drawing: its width runs along the row of pins.
    QSize WorkSize() const;
    // The colour behind the drawing: the colour of an option panel parent, else the button face.
    TColor Background() const;
    const TJumperColors& Colors() const { return m_colors; }

    void Paint(TControlCanvas& canvas) override;

private:
    void SetColor(TColor& stored, TColor color);
    QImage Turned(const QImage& work) const;

    TJumperRasters m_rasters;
    TJumperColors m_colors;
    TOrientationType m_orientation = otUp;
    TBorderStyle m_borderStyle = bsSingle;
};
