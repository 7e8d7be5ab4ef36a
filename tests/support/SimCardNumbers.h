// The card numbers a blacklist card carries, read from the simulated reader's card.
#pragma once

#include "CardBlocks.h"
#include "CardReaderSim.h"

#include <QStringList>

// Blocks 1-11 of the image in sectors 1 to 5, eight numbers each, FF FF places left out.
inline QStringList blacklistCardNumbers(const CardReaderSim& sim)
{
    QStringList out;
    const auto card = sim.card();
    for (int k = 1; k <= 11; ++k) {
        const auto& b = card->blocks[size_t(testblocks::cardBlock(k))];
        for (int g = 0; g < 8; ++g) {
            const int n = b[size_t(2 * g)] << 8 | b[size_t(2 * g + 1)];
            if (n != 0xFFFF)
                out << QString::number(n);
        }
    }
    return out;
}
