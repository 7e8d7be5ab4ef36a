// The immediate and timed floor-control cards: their images, their card-making flows and their
// read-back lines. No table keeps these cards, so making one leaves the database as it was.
#pragma once

#include "CardFlow.h"
#include "CardIO.h"
#include "OperationView.h"

#include <QTime>
#include <array>

// One tick per item of a floor list: items 0-71 are "01层".."72层", items 72-79 "-1层".."-8层".
using FloorTicks = std::array<bool, 80>;
// One tick per item of the weekday list, in its order: 星期日, 星期六, .. 星期一.
using WeekdayTicks = std::array<bool, 7>;

struct TimedCardChoice {
    WeekdayTicks weekdays{};
    QTime start;  // seconds are dropped
    QTime end;
    FloorTicks floors{}; // ticked = controlled
};

// The 80 item texts of a floor list.
QStringList floorItemTexts();
// The 7 item texts of the weekday list.
QStringList weekdayItemTexts();

// Texts 0-11 of an immediate card: ticked floors are open, the others controlled; mainFloor
// ("公共层") gives 00 in block 0 byte 5, else 01. Texts 12-14 are not touched.
void MakeImmediateCardData(const Tiniinfo& settings, const FloorTicks& openFloors, bool mainFloor, TCinfo& image);

// Texts 0-11 of a timed card. Raises ConvertError for a time that is not valid.
void MakeTimedCardData(const Tiniinfo& settings, const TimedCardChoice& choice, TCinfo& image);

// The make-card flows (no confirmation, no card-issue record).
CardFlowOutcome MakeImmediateCard(CardFlowHost& host, const FloorTicks& openFloors, bool mainFloor);
CardFlowOutcome MakeTimedCard(CardFlowHost& host, const TimedCardChoice& choice);

// The read-back lines of a card read on the read-card page. A block that was not read adds none.
void ShowImmediateCard(const TCinfo& card, OperationView& view);
void ShowTimedCard(const TCinfo& card, OperationView& view);
