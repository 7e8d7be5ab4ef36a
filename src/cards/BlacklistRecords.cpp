// Elevator and owner lists of the blacklist page and the owners' cancelled flags.
#include "BlacklistRecords.h"

#include "DataModule.h"
#include "OperationView.h"

#include <QSet>

namespace {

const QString ColCardNo = QStringLiteral("卡号");
const QString ColName = QStringLiteral("姓名");
const QString ColCancelled = QStringLiteral("注销");
// Values of 注销: "1" for a valid owner, "0" for a cancelled one.
const QString Valid = QStringLiteral("1");
const QString Cancelled = QStringLiteral("0");

// The eight slot columns kzqname1..kzqname8, built once on first use.
const QStringList& slotColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (int k = 1; k <= 8; ++k)
            c << QStringLiteral("kzqname%1").arg(k);
        return c;
    }();
    return columns;
}

// Keeps rows and rowIds parallel, so index i of one matches index i of the other; squeeze trims
// each row's spare capacity.
void addRow(ListRows& list, QByteArrayView cardNo, QByteArrayView name, QByteArrayView rowId)
{
    TextRow row;
    row.append(cardNo);
    row.append(name);
    row.squeeze();
    list.rows.push_back(std::move(row));
    list.rowIds.push_back(rowId.toLongLong());
}

// Writes 注销 on the owner table through postIfChanged.
void setFlag(const Record& row, const QString& flag) { postIfChanged(DM4->yuserADO, row, ColCancelled, flag); }

} // namespace

ListRows LoadHmdDevList()
{
    ListRows list;
    // An empty filter visits every row, and the cells arrive in the order of the requested
    // columns.
    DM4->devADO.forEachRaw({}, {QStringLiteral("ControlNo"), QStringLiteral("ControlName"), QStringLiteral("rowid")},
                           [&](const QByteArrayView* cells, int) { addRow(list, cells[0], cells[1], cells[2]); });
    return list;
}

ElevatorOwners LoadElevatorOwners(const QString& elevatorName)
{
    ElevatorOwners owners;
    if (elevatorName.isEmpty())
        return owners;
    // Matches owners whose slots name the elevator, with cells 0 卡号, 1 姓名, 2 注销 and 3 rowid.
    DM4->yuserADO.forEachRawAny({}, slotColumns(), elevatorName, {ColCardNo, ColName, ColCancelled, QStringLiteral("rowid")},
                                [&](const QByteArrayView* cells, int) {
                                    // Rows whose 注销 is neither "1" nor "0" are left out of both
                                    // lists.
                                    if (cells[2] == "1")
                                        addRow(owners.valid, cells[0], cells[1], cells[3]);
                                    else if (cells[2] == "0")
                                        addRow(owners.blacklisted, cells[0], cells[1], cells[3]);
                                });
    return owners;
}

ListRows SearchElevatorOwners(const QString& elevatorName, int criterion, const QString& text)
{
    static const char* const columns[] = {"卡号", "姓名", "住址"};
    ListRows found;
    // The criterion indexes the column table, so a negative or too-large value returns an empty
    // list without a scan.
    if (elevatorName.isEmpty() || criterion < 0 || criterion >= int(std::size(columns)))
        return found;
    // Both the chosen column and 注销 = "1" must match exactly, besides a slot naming the elevator.
    DM4->yuserADO.forEachRawAny({{QString::fromUtf8(columns[criterion]), text}, {ColCancelled, Valid}}, slotColumns(),
                                elevatorName, {ColCardNo, ColName, QStringLiteral("rowid")},
                                [&](const QByteArrayView* cells, int) { addRow(found, cells[0], cells[1], cells[2]); });
    return found;
}

void StoreElevatorBlacklist(const QString& elevatorName, const std::vector<CardListRow>& blacklist,
                            OperationView& view)
{
    DM4->transaction([&] {
        // The rows the card now carries, found before the elevator's old blacklist is let go.
        std::vector<Record> listed;
        QSet<qint64> listedIds;
        for (const CardListRow& entry : blacklist) {
            // Blacklist entries with no matching owner row are skipped.
            if (auto row = findListRow(DM4->yuserADO, entry)) {
                listedIds.insert(row->rowId());
                listed.push_back(std::move(*row));
            }
        }
        std::vector<qint64> released;
        // With no elevator name nothing is released, but the listed owners are still cancelled
        // below.
        if (!elevatorName.isEmpty()) {
            DM4->yuserADO.forEachRawAny({{ColCancelled, Cancelled}}, slotColumns(), elevatorName,
                                        {QStringLiteral("rowid")}, [&](const QByteArrayView* cells, int) {
                                            released.push_back(cells[0].toLongLong());
                                        });
        }
        int shown = -1;
        for (size_t i = 0; i < released.size(); ++i) {
            // Progress is 60 + (i + 1) / 10, capped at 100: i = 0 gives 60, i = 9 gives 61, and
            // from i = 399 on it stays at 100. setProgress is called only when the value changes.
            const int position = std::min(100, 60 + int((i + 1) / 10));
            if (position != shown)
                view.setProgress(shown = position);
            if (listedIds.contains(released[i]))
                continue; // stays cancelled
            if (auto row = DM4->yuserADO.findByRowId(released[i]))
                setFlag(*row, Valid);
        }
        // Runs after the releases, so every listed owner ends up cancelled.
        for (const Record& row : listed)
            setFlag(row, Cancelled);
    });
}

void StoreValidOwners(const std::vector<CardListRow>& validOwners)
{
    // One pass over the flags instead of a look-up per listed owner: only rows that are not valid
    // yet can change.
    QSet<qint64> ids;
    QSet<QString> numbersWithoutRow;
    ids.reserve(qsizetype(validOwners.size()));
    for (const CardListRow& entry : validOwners) {
        // Entries with a negative rowId are looked up by card number after the scan.
        if (entry.rowId >= 0)
            ids.insert(entry.rowId);
        else
            numbersWithoutRow.insert(entry.cardNo);
    }
    DM4->transaction([&] {
        std::vector<qint64> changing;
        // Ids are gathered during the raw scan, and the writes happen after it ends.
        DM4->yuserADO.forEachRaw({}, {QStringLiteral("rowid"), ColCancelled}, [&](const QByteArrayView* cells, int) {
            if (cells[1] != "1" && ids.contains(cells[0].toLongLong()))
                changing.push_back(cells[0].toLongLong());
        });
        for (const qint64 id : changing)
            if (auto row = DM4->yuserADO.findByRowId(id))
                setFlag(*row, Valid);
        // Only the first row with each card number is set valid.
        for (const QString& cardNo : numbersWithoutRow)
            if (auto row = DM4->yuserADO.findFirst({{ColCardNo, cardNo}}))
                setFlag(*row, Valid);
    });
}
