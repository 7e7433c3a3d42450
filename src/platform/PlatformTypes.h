#pragma once

#include <QColor>
#include <QObject>
#include <cstdint>

// Colour as the program stores it: $00BBGGRR for an RGB colour, red in the
// low byte. Negative values name system colours that ColorToRgb resolves.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGray = 0x808080;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);

// The RGB value of a colour; system colours come from the application palette.
QRgb ColorToRgb(TColor color);

namespace PlatformEnums {
Q_NAMESPACE

enum TBorderStyle : std::uint8_t { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

enum TAnchorKind : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

} // namespace PlatformEnums

Q_DECLARE_OPERATORS_FOR_FLAGS(PlatformEnums::TAnchors)

using PlatformEnums::TAlignment;
using PlatformEnums::TAnchorKind;
using PlatformEnums::TAnchors;
using PlatformEnums::TBevelCut;
using PlatformEnums::TBorderStyle;
using enum PlatformEnums::TAlignment;
using enum PlatformEnums::TAnchorKind;
using enum PlatformEnums::TBevelCut;
using enum PlatformEnums::TBorderStyle;
