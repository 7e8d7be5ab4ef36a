// Rows of a list as the record routines hand them to a page, and a list row as a flow gets it
// back: what it shows and the table row it stands for.
#pragma once

#include "TableQuery.h"
#include "TextRow.h"

#include <QString>
#include <vector>

// Rows for a list: texts and the row id of each.
struct ListRows {
    std::vector<TextRow> rows;
    std::vector<qint64> rowIds;
};

// One row of a card list: the card number it shows and the table row it stands for.
struct CardListRow {
    QString cardNo;
    qint64 rowId = -1; // -1: found again by card number
};

// The table row a list row stands for: by its row id, or else the first with its card number.
std::optional<Record> findListRow(const TableQuery& table, const CardListRow& entry);

// Sets column to value and writes the row back, unless it holds that value already.
void postIfChanged(TableQuery& table, Record row, const QString& column, const QString& value);
