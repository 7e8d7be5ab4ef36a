// The property-staff card rows of table wuyecard: one card as a Twycardinfo, the rows the
// property-card dialogs and page add, change and delete, the rows of the property-card list, the
// next free card number and the card-issue record of a property card.
#pragma once

#include "CardRecords.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Record;

// One wuyecard row as texts.
struct Twycardinfo {
    QString CardNo;    // 卡号, 65001 to 65500
    QString username;  // 持卡人姓名
    QString phone;     // 持卡人电话
    QString bumen;     // 所属部门
    QString zhuxiao;   // 注销状态: "0" active, anything else cancelled (wyCardCancelled)
    QString youxiaoqi; // 有效期至 (yyyy/MM/dd), empty: no limit
    QString beizhu;    // 备注; GetWyCardInfo leaves it as it was
};

// A stored property card: its row id and the cells of its list row (wyCardListRow).
struct StoredWyCard {
    qint64 rowId = -1;
    QStringList listCells;
};

// Appends the active card cardNo (注销状态 "0") with the holder's fields of card (all but CardNo
// and zhuxiao). A failing write raises DataError.
StoredWyCard AddWyCard(const QString& cardNo, const Twycardinfo& card);

// Writes the holder's fields of card into row rowId; 卡号 and 注销状态 keep their values, and so
// does a field given as the text it was read as (Record::setValue). False when that row no longer
// exists: nothing is stored.
bool SaveWyCardEdit(qint64 rowId, const Twycardinfo& card);

// The wuyecard columns the modify dialog shows in text fields: 卡号, 持卡人姓名, 持卡人电话,
// 所属部门, 备注.
const QStringList& WyCardTextColumns();

// Removes row rowId; the card-issue records of its card stay. False when it no longer exists.
bool DeleteWyCard(qint64 rowId);

// The card number the modify dialog edits; set by its callers before they show it.
extern QString EditWyCardNo;

// Columns of the property-card list wuyelv, caption first.
QStringList wyCardListColumns();

// The list row of one wuyecard row: 卡号, name, phone, department, "是"/"否" for 注销状态
// "1"/"0" (any other value as stored, so every cell keeps its column), 有效期至, 备注.
QStringList wyCardListRow(const Record& row);

// The list row of row rowId as stored now, or nothing when it no longer exists.
std::optional<QStringList> wyCardListRowOf(qint64 rowId);

// List rows with the identity of the database row each shows.
struct WyCardList {
    std::vector<QStringList> rows;
    std::vector<qint64> rowIds;
};

// Every wuyecard row, in table order.
WyCardList LoadWyCardList();

// The rows whose column (卡号, 持卡人姓名 or 所属部门) equals text exactly, in table order.
WyCardList SearchWyCardList(const QString& column, const QString& text);

// Fills info from the row whose 卡号 equals cardNo (rowId >= 0: from that row instead). Without
// such a row every field but beizhu becomes empty; an empty CardNo means "no such card". Returns
// the row id found, or -1.
qint64 GetWyCardInfo(const QString& cardNo, Twycardinfo& info, qint64 rowId = -1);

// True for every 注销状态 but "0": this system writes only "0" and "1", and a card of any other
// state (a row written elsewhere) is logged as cancelled, so it is treated as one throughout.
bool wyCardCancelled(const QString& state);

// True when a wuyecard row holds the card number value: its 卡号 is a decimal number of that
// value, leading zeros or a plus sign included ("065002" holds 65002), as a card would carry it.
bool wyCardNoTaken(int value);

// The row a property card number names: the first row whose 卡号 is that text, else the first
// whose 卡号 has its value (wyCardNoTaken), else -1.
qint64 FindWyCardRow(const QString& cardNo);

// The lowest property card number from 65001 up that no row holds (compared by value, as
// wyCardNoTaken): 65001 for an empty table,
// 65501 when 65001 to 65500 are all taken, 0 for a table of 65501 rows or more or when the table
// cannot be read. A database that cannot be read at all (another program holds it:
// DataError::unavailable) raises: 0 would say that no number is free.
int GetNewWyCardNo();

// Appends the issued property card's row to CardRecord, stamped with the current date and time
// and the signed-in operator, and returns the list row that shows it (as a reload shows it).
CardRecordRow AddWyCardRecord(const Twycardinfo& info);
