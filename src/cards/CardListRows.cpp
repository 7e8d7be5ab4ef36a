// List rows back to table rows.
#include "CardListRows.h"

std::optional<Record> findListRow(const TableQuery& table, const CardListRow& entry)
{
    // Any negative id, not only -1, falls back to the 卡号 lookup; when several rows share the
    // number, the first one found is returned.
    if (entry.rowId >= 0)
        return table.findByRowId(entry.rowId);
    return table.findFirst({{QStringLiteral("卡号"), entry.cardNo}});
}

void postIfChanged(TableQuery& table, Record row, const QString& column, const QString& value)
{
    if (row.value(column) == value)
        return;
    row.setValue(column, value);
    table.post(row);
}
