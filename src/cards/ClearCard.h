// The clear card: five options telling an elevator controller what to clear, its card-making flow
// and its read-back lines; and the function card that carries the two feature switches.
#pragma once

#include "CardFlow.h"
#include "CardIO.h"
#include "OperationView.h"

#include <array>

// Ticks of Crb1..Crb5: timed floor-control card 1, card 2, owner blacklist, property-staff
// blacklist, open state of all floors.
using ClearOptions = std::array<bool, 5>;

// Texts 0-11 of a clear card; texts 12-14 are not touched.
void MakeClearCardData(const Tiniinfo& settings, const ClearOptions& options, TCinfo& image);
CardFlowOutcome MakeClearCard(CardFlowHost& host, const ClearOptions& options);
void ShowClearCard(const TCinfo& card, OperationView& view);

// Texts 0-11 of a function card for the switches "物业使用CPU卡" (sx1) and "业主使用动态码" (sx2).
void MakeFunctionCardData(const Tiniinfo& settings, bool sx1, bool sx2, TCinfo& image);
// Writes a function card (always block-structured); on success the settings row keeps the two
// switch values, from which the boxes are set at the next start.
CardFlowOutcome MakeFunctionCard(CardFlowHost& host, bool sx1, bool sx2);
