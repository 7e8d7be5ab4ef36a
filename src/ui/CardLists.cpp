// Ticked card lists.
#include "CardLists.h"

#include "ReportList.h"

void fillList(ReportList* list, ListRows&& rows)
{
    list->items().setRows(std::move(rows.rows), std::move(rows.rowIds));
}

void appendToList(ReportList* list, const ListRows& rows)
{
    for (size_t i = 0; i < rows.rows.size(); ++i)
        list->items().addRow(rows.rows[i].cells(), rows.rowIds[i]);
}

void appendCopy(const ReportModel& from, int row, ReportModel& to)
{
    to.addRow({from.cell(row, 0), from.cell(row, 1)}, from.rowId(row));
}

std::vector<CardListRow> cardListRows(const ReportModel& list)
{
    std::vector<CardListRow> rows;
    rows.reserve(size_t(list.rowCount()));
    for (int r = 0; r < list.rowCount(); ++r)
        rows.push_back({list.cell(r, 0), list.rowId(r)});
    return rows;
}
