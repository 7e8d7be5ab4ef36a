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
