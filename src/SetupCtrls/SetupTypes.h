/*
 * Three byte-sized enums that Qt can name at run time, lifted to global scope for unqualified use.
 */
#pragma once

#include <QObject>
#include <cstdint>

namespace SetupEnums {
// Q_ENUM_NS needs this in the same namespace.
Q_NAMESPACE

enum TOrientationType : std::uint8_t { otUp, otDown, otLeft, otRight };
Q_ENUM_NS(TOrientationType)

enum TJumperState : std::uint8_t { jsOpen, jsLeft, jsRight };
Q_ENUM_NS(TJumperState)

enum THighlightType : std::uint8_t { htOptions, htSettings, htCalibration };
// ShowPopup matches a window's Tag against this enum's numeric value.
Q_ENUM_NS(THighlightType)

} // namespace SetupEnums

using SetupEnums::THighlightType;
using SetupEnums::TJumperState;
using SetupEnums::TOrientationType;
using enum SetupEnums::THighlightType;
using enum SetupEnums::TJumperState;
using enum SetupEnums::TOrientationType;
