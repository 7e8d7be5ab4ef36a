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

// Moving the ticked rows of one list to the end of another, from the last ticked row backwards, so
// rows ticked together arrive reversed and unticked; the other rows of both lists keep their order
// and ticks. Planned first, so that what a card is to carry is known before any row moves.
struct TickedMove {
    std::vector<CardListRow> from; // the unticked rows of from: what stays there
    std::vector<CardListRow> to;   // the rows of to, then the ticked rows of from, last first
    std::vector<int> moving;       // the rows of from that move, last first
};
TickedMove planTickedMove(const ReportModel& from, const ReportModel& to);

// Carries out move, planned on these two lists as they still are.
void moveTicked(const TickedMove& move, ReportModel& from, ReportModel& to);

// Plans the move and carries it out.
void moveTicked(ReportModel& from, ReportModel& to);
