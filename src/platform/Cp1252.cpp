/*
 * Converts single characters between code page 1252 and Unicode. Outside 0x80-0x9F a byte and its
 * character share one number; inside, one table serves both directions, by index one way and by
 * search the other.
 */
#include "platform/Cp1252.h"

#include <array>

namespace {

// Characters of bytes 0x80-0x9F; 0 marks a byte the code page does not define.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr unsigned char RangeStart = 0x80;
// One past the last byte of the table.
constexpr unsigned char RangeEnd = 0xA0;

} // namespace

std::optional<char16_t> Cp1252ToUnicode(unsigned char byte) {
    if (byte < RangeStart || byte >= RangeEnd)
        return byte;
    const char16_t character = HighControlRange[byte - RangeStart];
    if (character == 0)
        return std::nullopt;
    return character;
}

std::optional<unsigned char> UnicodeToCp1252(char16_t character) {
    // Characters 0x80-0x9F go on to the search, which finds none of them and returns nothing.
    if (character < RangeStart || (character >= RangeEnd && character <= 0xFF))
        return static_cast<unsigned char>(character);
    // For example, 0x2122 stands at index 25 and gives byte 0x99.
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] != 0 && HighControlRange[i] == character)
            return static_cast<unsigned char>(RangeStart + i);
    }
    return std::nullopt;
}
