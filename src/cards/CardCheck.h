// The check bytes that card builders put on owner cards (and property cards): the count check
// byte and the date check pair. Their constants are keys that the elevator controllers share, so
// they live in the machine's local settings (group "cardcheck"); the code holds only defaults.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>

struct CardCheckConstants {
    // Count check byte: ((field(count high) + field(count low) + countAddend) * countFactor) mod 256,
    // where field(b) = (b >> countShift) & countMask.
    int countShift = DefaultCountShift;
    int countMask = DefaultCountMask;
    int countAddend = DefaultCountAddend;
    int countFactor = DefaultCountFactor;
    // First date check byte: ((day + month + year + dateAddend) * dateFactor) mod 256.
    int dateAddend = DefaultDateAddend;
    int dateFactor = DefaultDateFactor;
    // Second date check byte: (((day & dateMask) + (month & dateMask) + (year & dateMask))
    // * dateMaskFactor) mod 256.
    int dateMask = DefaultDateMask;
    int dateMaskFactor = DefaultDateMaskFactor;

    static constexpr const char* Group = "cardcheck";
    static constexpr int DefaultCountShift = 0;
    static constexpr int DefaultCountMask = 0x0F;
    static constexpr int DefaultCountAddend = 0x37;
    static constexpr int DefaultCountFactor = 3;
    static constexpr int DefaultDateAddend = 0x19;
    static constexpr int DefaultDateFactor = 5;
    static constexpr int DefaultDateMask = 0x1F;
    static constexpr int DefaultDateMaskFactor = 7;

    static CardCheckConstants defaults() { return {}; }
    // From LocalConfig "cardcheck/<name>" (LocalConfig::number: decimal or 0x-prefixed
    // hexadecimal), each absent or empty one falling back to its default. Raises ConvertError on
    // a value that is set but malformed or out of range (shift 0-7, the others 0-255): a wrong
    // constant must not silently make cards the controllers reject.
    static CardCheckConstants load();
};

// Block 0 byte 15 of an owner card with a use-count limit, over the two count bytes.
std::uint8_t CountCheckByte(std::uint8_t countHigh, std::uint8_t countLow, const CardCheckConstants& c);

// CardDateCheck: the two check bytes over an expiry date's day, month and two-digit year bytes
// (FB FB FB when there is no expiry date).
std::pair<std::uint8_t, std::uint8_t> CardDateCheck(std::uint8_t day, std::uint8_t month, std::uint8_t year,
                                                    const CardCheckConstants& c);
