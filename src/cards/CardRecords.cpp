// Card-issue records: the owner card's row and the rows of the card-issue list.
#include "CardRecords.h"

#include "DataModule.h"
#include "LoginSession.h"
#include "RegionalFormat.h"

namespace {

// Table columns in list order.
const QStringList& tableColumns()
{
    // Stored column names, index for index with the captions of cardRecordColumns; 缴费日期 and 缴费时间
    // appear there as 发卡日期 and 发卡时间.
    static const QStringList columns = {"缴费日期", "缴费时间", "卡号", "姓名",     "住址",
                                        "注销",     "次数限制", "日期限制", "创建时间", "操作员"};
    return columns;
}

// Position of 注销 in both column lists; its cell is the only one rewritten before display.
constexpr int CancelledColumn = 5;

const QString& shownCancelled(const QString& stored)
{
    static const QString cancelled = QStringLiteral("已注销"), valid = QStringLiteral("否");
    // Only the exact text "0" counts as cancelled; empty, "1" or any other text shows as "否".
    return stored == u"0" ? cancelled : valid;
}

const QString NoLimit = QStringLiteral("无限制");

} // namespace

QStringList cardRecordColumns()
{
    return {"发卡日期", "发卡时间", "用户卡号", "持卡人姓名", "持卡人住址",
            "注销状态", "次数限制", "日期限制", "创建时间",   "操作员"};
}

QStringList cardRecordListRow(const Record& row)
{
    QStringList cells;
    cells.reserve(tableColumns().size());
    for (const QString& column : tableColumns())
        cells << row.value(column);
    cells[CancelledColumn] = shownCancelled(cells[CancelledColumn]);
    return cells;
}

Record stampedCardRecord(const QString& cardNo, const QString& name)
{
    const QDateTime now = Clock::current().now();
    Record row = DM4->RecordADO.newRecord();
    row.setValue(u"缴费日期", RegionalFormat::shortDate(now.date()));
    row.setValue(u"缴费时间", RegionalFormat::longTime(now.time()));
    row.setValue(u"卡号", cardNo);
    row.setValue(u"姓名", name);
    row.setValue(u"操作员", LoginUserName);
    return row;
}

CardRecordRow appendCardRecord(const Record& row)
{
    const Record stored = DM4->RecordADO.append(row);
    // The cells come from row as passed in, and the id comes from the stored copy, so the list row
    // can be found again by id.
    return {cardRecordListRow(row), stored.rowId()};
}

CardRecordRow AddUserCardRecord(const Tuserinfo& info)
{
    Record row = stampedCardRecord(info.CardNo, info.username);
    row.setValue(u"住址", info.address);
    row.setValue(u"注销", info.zhuxiao);
    // The first character of sftype switches the count limit and the second the date limit: "10"
    // stores cishu and 无限制, and "01" stores 无限制 and Edate.
    row.setValue(u"次数限制", info.sftype.left(1) == u"1" ? info.cishu : NoLimit);
    row.setValue(u"日期限制", info.sftype.mid(1, 1) == u"1" ? info.Edate : NoLimit);
    row.setValue(u"创建时间", info.udate + u' ' + info.uctime);
    return appendCardRecord(row);
}

std::vector<TextRow> LoadCardRecordList(const Filter& filter, std::vector<qint64>* rowIds)
{
    std::vector<TextRow> rows;
    if (rowIds)
        rowIds->clear();
    // Reserving pays off only without a filter, since recordCount counts the whole table, not the
    // matching rows.
    if (filter.isEmpty()) {
        const auto total = size_t(DM4->RecordADO.recordCount());
        rows.reserve(total);
        if (rowIds)
            rowIds->reserve(total);
    }
    // Both shown texts come from shownCancelled, so this raw path shows 注销 the same way
    // cardRecordListRow does.
    const QByteArray valid = shownCancelled(QString()).toUtf8();
    const QByteArray cancelled = shownCancelled(QStringLiteral("0")).toUtf8();
    // Half a million rows: the cells go from the database into the compact list rows as UTF-8,
    // without a QString per cell.
    DM4->RecordADO.forEachRaw(filter, tableColumns(), [&](qint64 rowId, const QByteArrayView* cells, int count) {
        // Starting from the size of the cancelled text leaves room for the replacement of the 注销
        // cell, which can be longer than the stored bytes: "已注销" is 9 bytes in UTF-8, against 1
        // byte for "0".
        qsizetype bytes = cancelled.size();
        for (int i = 0; i < count; ++i)
            bytes += cells[i].size();
        TextRow row;
        row.reserve(bytes, count);
        for (int i = 0; i < count; ++i) {
            if (i == CancelledColumn)
                row.append(QByteArrayView(cells[i] == QByteArrayView("0") ? cancelled : valid));
            else
                row.append(cells[i]);
        }
        rows.push_back(std::move(row));
        // rowIds grows in step with rows, so index i of one names the database row of the other.
        if (rowIds)
            rowIds->push_back(rowId);
    });
    return rows;
}

QString cardRecordSearchColumn(const QString& condition)
{
    if (condition == u"用户卡号")
        return QStringLiteral("卡号");
    if (condition == u"缴费日期")
        return QStringLiteral("缴费日期");
    if (condition == u"持卡人姓名")
        return QStringLiteral("姓名");
    return {};
}

CardRecordKey cardRecordKey(const QStringList& listRow)
{
    // Indexes 2, 0 and 1 are 卡号, 缴费日期 and 缴费时间 in list order; a short list yields empty texts
    // rather than failing.
    return {listRow.value(2), listRow.value(0), listRow.value(1)};
}

int DeleteCardRecords(const std::vector<CardRecordTarget>& targets)
{
    std::vector<qint64> rowIds;
    std::vector<QStringList> keys;
    for (const CardRecordTarget& t : targets) {
        if (t.rowId >= 0)
            rowIds.push_back(t.rowId);
        else
            keys.push_back({t.key.cardNo, t.key.date, t.key.time});
    }
    int deleted = 0;
    // All targets with ids are removed before those given by key, and deleted is the sum of both
    // counts.
    DM4->transaction([&] {
        deleted = DM4->RecordADO.removeRowIds(rowIds) +
                  DM4->RecordADO.removeFirstMatches(
                      {QStringLiteral("卡号"), QStringLiteral("缴费日期"), QStringLiteral("缴费时间")}, keys);
    });
    return deleted;
}
