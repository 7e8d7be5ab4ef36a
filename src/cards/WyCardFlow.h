// The property card-making flow, from the property-card page and the add and modify dialogs.
#pragma once

#include "CardFlow.h"

#include <QString>

// The texts of the property card flow.
const CardFlowTexts& wyCardTexts();

// After a dialog stored what (the card's row, or the changes to it) and said so: the stop
// messages of the property card flow that follows say where the card is made later (the
// property-card page's 制作物业卡).
StoredBefore wyCardStoredBefore(const QString& what);

// Makes the property card of the wuyecard row cardNo (rowId >= 0: of exactly that row). An empty
// number shows nothing and ends with CardFlowEnd::Declined. The host's sx1 chooses the CPU-card
// image and writer. stored: the row a dialog stored just before (runCardFlow).
CardFlowOutcome MakeWyCard(CardFlowHost& host, const QString& cardNo, qint64 rowId = -1,
                           const StoredBefore* stored = nullptr);
