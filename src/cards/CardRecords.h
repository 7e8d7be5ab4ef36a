// The card-issue log (table CardRecord) and the rows of its list on the page "发卡记录".
#pragma once

#include "OwnerRecords.h"

#include "TextRow.h"

#include <QStringList>
#include <vector>

class Record;

// Columns of the card-issue list, caption first.
QStringList cardRecordColumns();

// The list row of one CardRecord row: its ten texts in list order, 注销 shown as "已注销" for "0"
// and "否" otherwise.
QStringList cardRecordListRow(const Record& row);

// A new CardRecord row stamped with the current date and time, the card's number and holder's
// name, and the signed-in operator; the caller fills the rest.
Record stampedCardRecord(const QString& cardNo, const QString& name);

// Appends row to CardRecord and returns the list row that shows it.
QStringList appendCardRecord(const Record& row);

// Appends the owner card's row to CardRecord, stamped with the current date and time and the
// signed-in operator, and returns the list row that shows it.
QStringList AddUserCardRecord(const Tuserinfo& info);

// Every CardRecord row as a list row, in table order; rowIds, when given, receives the database
// row of each list row.
std::vector<TextRow> LoadCardRecordList(std::vector<qint64>* rowIds = nullptr);
