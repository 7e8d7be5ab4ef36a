// Moving rows between the ticked card lists of the blacklist page and the cancellation dialog,
// and handing a list's rows to the record routines.
#pragma once

#include "CardListRows.h"

class ReportList;
class ReportModel;

// Replaces the list's rows.
void fillList(ReportList* list, ListRows&& rows);
// Adds the rows after those the list holds.
void appendToList(ReportList* list, const ListRows& rows);

// Appends a copy of row of from (caption, first sub-item, row id) to the end of to, unticked.
void appendCopy(const ReportModel& from, int row, ReportModel& to);

// Every row of the list, first to last.
std::vector<CardListRow> cardListRows(const ReportModel& list);

// Moves the ticked rows of from to the end of to, from the last ticked row backwards, so rows
// ticked together arrive reversed and unticked; the other rows of both lists keep their order and
// ticks.
void moveTicked(ReportModel& from, ReportModel& to);

// The two lists as moveTicked(from, to) would leave them, with no row moved.
struct TickedMove {
    std::vector<CardListRow> from; // the unticked rows of from
    std::vector<CardListRow> to;   // the rows of to, then the ticked rows of from, last first
    int moved = 0;                 // the ticked rows of from
};
TickedMove afterMovingTicked(const ReportModel& from, const ReportModel& to);
