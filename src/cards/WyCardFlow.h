// The property card-making flow, from the property-card page and the add and modify dialogs.
#pragma once

#include "CardFlow.h"

#include <QString>

// The texts of the property card flow.
const CardFlowTexts& wyCardTexts();

// Makes the property card of the wuyecard row cardNo (rowId >= 0: of exactly that row). An empty
// number shows nothing and ends with CardFlowEnd::Declined. The host's sx1 chooses the CPU-card
// image and writer. stored: the row a dialog stored just before (runCardFlow).
CardFlowOutcome MakeWyCard(CardFlowHost& host, const QString& cardNo, qint64 rowId = -1,
                           const std::optional<StoredBefore>& stored = std::nullopt);
