// The time frames take on the serial line (bytes x 10 / baud, both directions), the yardstick the
// reader benchmarks compare their operations with.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

namespace linetime {

using Bytes = std::vector<std::uint8_t>;

// The reply length of each card reader-writer command the operations send (the beep has none).
inline std::size_t replyLength(std::uint8_t cmd)
{
    switch (cmd) {
    case 0x14: case 0x11: return 9;
    case 0x12: return 22;
    case 0x15: return 6;
    default: return 0;
    }
}

// Milliseconds the frames and their replies take at baud; the record reader answers a status
// request (0xFF) with 22 bytes and a block with 256.
inline double lineMs(const std::vector<Bytes>& frames, int baud, bool cardReader)
{
    std::size_t bytes = 0;
    for (const Bytes& f : frames) {
        bytes += f.size();
        if (cardReader)
            bytes += replyLength(f[2]);
        else
            bytes += f[1] == 0xFF ? 22 : 256;
    }
    return double(bytes) * 10.0 * 1000.0 / baud;
}

} // namespace linetime
