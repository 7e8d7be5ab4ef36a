// The property-staff blacklist: the cards with 注销状态 other than "0", written onto the type-07
// blacklist card, and the flow that writes it and then stores the cards' states.
#pragma once

#include "CardFlow.h"
#include "CardListRows.h"

struct WyCancelLists {
    ListRows active;    // 注销状态 "0": 卡号, 持卡人姓名
    ListRows cancelled; // any other 注销状态 (an empty one included)
};

// Every property-staff card in table order, split by its state.
WyCancelLists LoadWyCancelLists();

// The texts of the property-staff blacklist flow.
const CardFlowTexts& wyHmdCardTexts();

// Writes the property-staff blacklist card with the numbers of cancelled (list order) as a CPU
// card image (cpu) or a block card image, and on success stores every card of cancelled as
// cancelled and every card of active as active, in one transaction. More cards than the card
// carries on the configured sector range (BlacklistFitsCard; a CPU card on one sector carries
// none): "黑名单数量超出上限!", nothing written or stored, and -1. Returns the CardResult
// otherwise. Raises (nothing stored) on a number that does not convert or a failed update.
int MakeWyHmdCard(CardFlowHost& host, bool cpu, const std::vector<CardListRow>& cancelled,
                  const std::vector<CardListRow>& active);
