#pragma once

#include <optional>

// Conversion between the bytes of Windows code page 1252 and Unicode.
// Bytes 0x00-0x7F and 0xA0-0xFF are Latin-1; 0x80-0x9F hold typographic
// characters, five of which the code page leaves undefined.

// The character of a byte, or nothing for an undefined byte.
std::optional<char16_t> Cp1252ToUnicode(unsigned char byte);

// The byte of a character, or nothing when the code page cannot encode it.
std::optional<unsigned char> UnicodeToCp1252(char16_t character);
