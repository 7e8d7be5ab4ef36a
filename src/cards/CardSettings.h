// The first step of every card operation: convert and check every setting it will use (port,
// sector range, card keys, check constants, community number) before the port opens and before
// any row is written, so that a wrong setting stops the operation with nothing sent and nothing
// stored. runCardFlow runs it for every card-making flow.
#pragma once

#include "CardCheck.h"
#include "CardIO.h"

struct CardSettings {
    CardLinkSettings link;    // port number, sector range, card keys (CheckCardLinkSettings)
    CardCheckConstants check; // the builders' check constants (CardCheckConstants::load)
    int community = 0;        // xiaoquno, 0 .. 65535: the first two bytes of every card
};

// Raises ConvertError with a message naming the first value that is wrong.
CardSettings CheckCardSettings(const Tiniinfo& info);
