// Ticked card lists.
#include "CardLists.h"

#include "ReportList.h"

namespace {

// A list row as the record routines take it: the text of column 0 and the row's id.
CardListRow cardListRow(const ReportModel& list, int row) { return {list.cell(row, 0), list.rowId(row)}; }

} // namespace

void fillList(ReportList* list, ListRows&& rows)
{
    // Both vectors are moved in, so rows is left spent; the list's earlier rows are replaced, not
    // kept.
    list->items().setRows(std::move(rows.rows), std::move(rows.rowIds));
}

void appendToList(ReportList* list, const ListRows& rows)
{
    // rows.rowIds must hold at least one id per row, since each row takes the id at its own index.
    for (size_t i = 0; i < rows.rows.size(); ++i)
        list->items().addRow(rows.rows[i].cells(), rows.rowIds[i]);
}

void appendCopy(const ReportModel& from, int row, ReportModel& to)
{
    // Only columns 0 and 1 and the row id are copied; any later column is dropped.
    to.addRow({from.cell(row, 0), from.cell(row, 1)}, from.rowId(row));
}

std::vector<CardListRow> cardListRows(const ReportModel& list)
{
    std::vector<CardListRow> rows;
    rows.reserve(size_t(list.rowCount()));
    for (int r = 0; r < list.rowCount(); ++r)
        rows.push_back(cardListRow(list, r));
    return rows;
}

TickedMove planTickedMove(const ReportModel& from, const ReportModel& to)
{
    TickedMove move;
    move.to = cardListRows(to);
    // Backwards: if rows 1 and 3 of from are ticked and to holds A, then to becomes A, 3, 1 and
    // moving becomes 3, 1.
    for (int r = from.rowCount() - 1; r >= 0; --r) {
        if (from.isChecked(r)) {
            move.to.push_back(cardListRow(from, r));
            move.moving.push_back(r);
        }
    }
    // A forward pass, so the rows that stay keep their order: 0, 2 in that example.
    for (int r = 0; r < from.rowCount(); ++r)
        if (!from.isChecked(r))
            move.from.push_back(cardListRow(from, r));
    return move;
}

void moveTicked(const TickedMove& move, ReportModel& from, ReportModel& to)
{
    // Last first: removing a row leaves the rows before it where they are.
    for (const int r : move.moving) {
        // The copy is taken before the removal, while r still names the row being moved.
        appendCopy(from, r, to);
        from.removeRowAt(r);
    }
}

void moveTicked(ReportModel& from, ReportModel& to) { moveTicked(planTickedMove(from, to), from, to); }
