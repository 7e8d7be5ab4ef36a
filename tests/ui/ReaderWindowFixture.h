// The real main window over a fresh database, with scripted boxes and dialogs, a fixed clock and
// a simulated card reader-writer behind COM1 (the settings row's port).
#pragma once

#include "CardBlocks.h"
#include "Forms.h"
#include "MainWindowBase.h"

class MainWindowFixture : public ReaderWindowBase {
protected:
    MainWindowFixture() : ReaderWindowBase(QDateTime(QDate(2026, 12, 13), QTime(16, 30, 5))) {}

    // Image block k (0-14) of the card on the reader, sectors 1 to 5.
    testblocks::Block cardBlock(int k) const { return sim.card()->blocks[size_t(testblocks::cardBlock(k))]; }
};
