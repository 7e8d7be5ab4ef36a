// The main window for card operations that something stops before the card is written: the
// simulated card reader-writer behind COM1 with a blank card on it, the elevator A (number 5, top
// floor 10, 2 floors below ground), and a busy wait of 150 ms, so that a database another program
// holds stops an operation without the full wait.
#pragma once

#include "MainWindowBase.h"
#include "OwnerRows.h"

class CardStopWindowBase : public ReaderWindowBase {
protected:
    void SetUp() override
    {
        ReaderWindowBase::SetUp();
        db.open(150);
        sim.insertCard(SimCard{});
        testrows::addElevator(QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("2"));
    }
};
