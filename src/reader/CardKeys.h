// The constants that make a card readable only by this system: the mask from which each card's
// sector key is derived and the shift and addends of the check bytes. They are keys, so they live
// in the machine's local settings (group "cardkeys"); the values below are only the defaults.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

using CardSerial = std::array<std::uint8_t, 4>;    // the card's serial number, in the order received
using CardKeyBytes = std::array<std::uint8_t, 6>;  // one sector key, k0 .. k5

struct CardKeys {
    // Sector key byte i = serial[i % 4] XOR mask[i].
    CardKeyBytes mask{};
    // Check byte = ((sum of the covered bytes mod 256) >> shift) + addend, mod 256.
    int shift = 1;
    std::uint8_t addend = 0;   // check bytes of image blocks 0 and 14
    std::uint8_t addend12 = 0; // check byte of image block 12

    static constexpr const char* DefaultMask = "A5C3E1F07B2D";
    static constexpr int DefaultShift = 1;
    static constexpr int DefaultAddend = 0x5A;
    static constexpr int DefaultAddend12 = 0x3C;

    // The defaults above.
    static CardKeys defaults();
    // From LocalConfig "cardkeys/mask" (12 hexadecimal digits), "cardkeys/shift" (0-7),
    // "cardkeys/addend" and "cardkeys/addend12" (0-255, LocalConfig::number), each absent or
    // empty one falling back to its default. Raises ConvertError on a value that is set but malformed:
    // a wrong key must never silently produce cards nobody can read.
    static CardKeys load();
};

// The 6-byte key loaded into the reader for a card with this serial number.
CardKeyBytes CardSectorKey(const CardSerial& serial, const CardKeys& keys);

// One check byte over count bytes with the given addend and the configured shift.
std::uint8_t CardCheckByte(const std::uint8_t* bytes, int count, std::uint8_t addend, const CardKeys& keys);
