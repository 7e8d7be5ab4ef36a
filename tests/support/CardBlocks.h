// Expected card blocks for tests: 16 bytes from hexadecimal text, where image block k stands on the
// card, and the check bytes the card writer adds to an owner or property card image (blocks 12 and 14).
#pragma once

#include "CardKeys.h"

#include <QString>
#include <array>
#include <cstdint>

namespace testblocks {

using Block = std::array<std::uint8_t, 16>;

inline Block bytes(const QString& hex)
{
    Block b{};
    for (int k = 0; k < 16; ++k)
        b[size_t(k)] = std::uint8_t(hex.mid(2 * k, 2).toUInt(nullptr, 16));
    return b;
}

// Absolute card block of image block k (0-14): the first three blocks of sectors 1 to 5.
inline int cardBlock(int k) { return 4 * (1 + k / 3) + k % 3; }

// Fills in what the writer adds to image blocks 0..14 (block 0 as the card holds it) of a card
// of type 02 or 03 written on a card with this serial number.
inline void addWriterChecks(Block* image, const CardSerial& serial, const CardKeys& keys)
{
    image[12][15] = CardCheckByte(image[12].data(), 10, keys.addend12, keys);
    Block& w = image[14];
    w[0] = CardCheckByte(image[0].data(), 4, keys.addend, keys);
    const std::uint8_t dateAndSerial[4] = {image[3][0], image[3][1], image[3][2], serial[0]};
    w[3] = CardCheckByte(dateAndSerial, 4, keys.addend, keys);
    for (int i = 0; i < 8; ++i)
        w[size_t(4 + i)] = CardCheckByte(image[4 + i].data(), 8, keys.addend, keys);
    w[12] = CardCheckByte(image[13].data(), 16, keys.addend, keys);
    w[13] = CardCheckByte(serial.data(), 4, keys.addend, keys);
}

} // namespace testblocks
