// The two owner card-making flows: from the owner page, the add and modify dialogs, and from the
// fast-issue dialog.
#pragma once

#include "CardFlow.h"

#include <QString>

// The texts of the owner card flows.
const CardFlowTexts& userCardTexts();

// Makes the owner card of the UserIcinfo row cardNo. stored: the row a dialog stored just before
// (runCardFlow).
CardFlowOutcome MakeUserCard(CardFlowHost& host, const QString& cardNo,
                             const std::optional<StoredBefore>& stored = std::nullopt);
// The same for exactly the UserIcinfo row with this row id (the row a list row shows).
CardFlowOutcome MakeUserCardOfRow(CardFlowHost& host, qint64 rowId,
                                  const std::optional<StoredBefore>& stored = std::nullopt);
