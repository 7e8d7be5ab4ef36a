// Usage records of the record reader: the 5-byte record, the list row it becomes, the reading of
// all 240 blocks and the export of the list as a tab-separated file.
#pragma once

#include "CardIO.h"
#include "MessageService.h"
#include "OperationView.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

struct UsageRecord {
    int cardNo = 0;
    int yearCode = 0; // 0-14: 16 + code; 15: 15
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

inline constexpr int UsageRecordBlocks = 240;
inline constexpr int UsageRecordsPerBlock = 50;
// Records of this card number and above (fixed-purpose cards, the upper property-staff range, an
// empty FF record) are not listed.
inline constexpr int UsageRecordListLimit = 65301;

// The record at bytes[0..4].
UsageRecord DecodeUsageRecord(const std::uint8_t* bytes);

// The list row: "yy-MM-dd " (trailing blank), "hh:mm", card number, holder's name.
QStringList UsageRecordRow(const UsageRecord& record, const QString& name);

// The holders' names for one reading: 姓名 of the first owner row (below 65001) or 持卡人姓名 of
// the first property-staff row (65001 and up) whose 卡号 is the card number's decimal text; empty
// when no row has it. Both tables are read once, when the names are made, so that naming 12,000
// records costs no query each.
class UsageRecordNames {
public:
    UsageRecordNames();
    QString holder(int cardNo) const;

private:
    QHash<QByteArray, QString> m_owners;
    QHash<QByteArray, QString> m_staff;
};

// Where the reading puts its rows, and whether the window asked it to stop.
class UsageRecordList {
public:
    virtual ~UsageRecordList() = default;
    virtual void addUsageRow(const QStringList& row) = 0;
    // Checked after each block: true ends the reading as incomplete.
    virtual bool stopRequested() const { return false; }
};

inline constexpr int UsageReadComplete = 0;
inline constexpr int UsageReadIncomplete = 4;

// Reads blocks 1-240 from the record reader on the settings' port and lists every record below
// UsageRecordListLimit, a block's once RecReaderBlockStream has verified that the block's reply
// was exactly its 256 bytes, from its first (a block that fails there is not listed); the blocks
// still held after the last one only once the line was found quiet before the beep. 0 when every
// block was read and nothing came after (the reader beeps), 4 otherwise; rows already listed
// stay. The port is closed on every path and
// held against every other open meanwhile. An error raised inside ends the memo with the
// incomplete line and is passed on. Raises ConvertError for a port text that is not "COM" +
// number (nothing opened).
int ReadUseRecords(const Tiniinfo& settings, OperationView& view, UsageRecordList& list);

// "使用记录" + yyyy-MM-dd HHmmss + ".xls".
QString UsageRecordExportFileName(const QDateTime& local);
// The header line and one line per row, tab-separated, CR LF after each, in GBK without a
// byte-order mark; a character GBK cannot hold becomes "?". Each cell is made safe first
// (UsageRecordExportCell).
QByteArray UsageRecordExportBytes(const std::vector<QStringList>& rows);
// One cell as the file holds it: every control character (U+0000-U+001F, U+007F-U+009F; a TAB,
// CR or LF would split the cell or the line) becomes a space, and a cell that a spreadsheet would
// take for a formula or a quoted cell (first character =, +, -, @ or ") gets a leading
// apostrophe, so that it shows as text.
QString UsageRecordExportCell(const QString& cell);
// Writes the rows to the export file in the current directory (replacing one of the same name)
// and shows "使用记录保存完成!". A file that cannot be written raises an error naming it and the
// reason, and leaves no partial file.
void UsageRecordExport(const std::vector<QStringList>& rows, MessageBoxes& spsm1);
