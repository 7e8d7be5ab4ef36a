// The card-issue log (table CardRecord) and the rows of its list on the page "发卡记录".
#pragma once

#include "OwnerRecords.h"

#include "TableQuery.h"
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

// A card-issue record as its list row shows it, with the database row it stands for.
struct CardRecordRow {
    QStringList cells;
    qint64 rowId = -1;
};

// Appends row to CardRecord and returns the list row that shows it.
CardRecordRow appendCardRecord(const Record& row);

// Appends the owner card's row to CardRecord, stamped with the current date and time and the
// signed-in operator, and returns the list row that shows it.
CardRecordRow AddUserCardRecord(const Tuserinfo& info);

// Every CardRecord row as a list row, in table order; with a filter, the rows whose columns equal
// the filter's texts exactly (whole texts, bound values). rowIds, when given, receives the
// database row of each list row.
std::vector<TextRow> LoadCardRecordList(const Filter& filter = {}, std::vector<qint64>* rowIds = nullptr);

// The table column a search condition of the page "发卡记录" compares ("用户卡号" 卡号,
// "缴费日期" 缴费日期, "持卡人姓名" 姓名); empty for any other condition.
QString cardRecordSearchColumn(const QString& condition);

// What identifies a record from its list row: 用户卡号, 发卡日期, 发卡时间.
struct CardRecordKey {
    QString cardNo;
    QString date;
    QString time;
};
CardRecordKey cardRecordKey(const QStringList& listRow);

// One record to delete: the list row's database row when the list knows it, else the first record
// whose 卡号, 缴费日期 and 缴费时间 equal the key (a row shown after a card was made).
struct CardRecordTarget {
    qint64 rowId = -1;
    CardRecordKey key;
};

// Deletes every target in order, all in one transaction: every deletion lands or none does (a
// failure raises DataError). A target whose record is already gone deletes nothing. Returns how
// many records were deleted.
int DeleteCardRecords(const std::vector<CardRecordTarget>& targets);
