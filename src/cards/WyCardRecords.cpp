// Property-staff card rows.
#include "WyCardRecords.h"

#include "CardLayout.h"
#include "CardRecords.h"
#include "Conversions.h"
#include "DataModule.h"

#include <QSet>
#include <optional>

QString EditWyCardNo;

namespace {

const QString ColCardNo = QStringLiteral("卡号");

// Table columns in list order; the cancelled state stands where the list shows 注销.
const QStringList& listSourceColumns()
{
    static const QStringList columns = {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销状态", "有效期至", "备注"};
    return columns;
}

constexpr int CancelledCell = 4;

// A table this long proposes nothing.
constexpr int MaxRows = 65501;

// The value of a stored 卡号 the way the card builder converts it; nothing for any other text.
std::optional<int> numberValue(QByteArrayView cell)
{
    int value = 0;
    if (!tryStrToInt(QString::fromUtf8(cell), value))
        return std::nullopt;
    return value;
}

QString shownCancelled(const QString& stored)
{
    if (stored == u"1")
        return QStringLiteral("是");
    if (stored == u"0")
        return QStringLiteral("否");
    return stored; // written elsewhere: shown as it is, so no cell moves a column
}

WyCardList readList(const Filter& filter)
{
    WyCardList list;
    DM4->wuyeADO.forEach(filter, listSourceColumns(), [&](const Record& r) {
        QStringList cells = r.values();
        cells[CancelledCell] = shownCancelled(cells[CancelledCell]);
        list.rows.push_back(std::move(cells));
        list.rowIds.push_back(r.rowId());
    });
    return list;
}

} // namespace

QStringList wyCardListColumns() { return {"卡号", "姓名", "电话", "所属部门", "注销", "截止日期", "备注"}; }

QStringList wyCardListRow(const Record& row)
{
    QStringList cells;
    for (const QString& column : listSourceColumns())
        cells << row.value(column);
    cells[CancelledCell] = shownCancelled(cells[CancelledCell]);
    return cells;
}

std::optional<QStringList> wyCardListRowOf(qint64 rowId)
{
    if (const auto row = DM4->wuyeADO.findByRowId(rowId))
        return wyCardListRow(*row);
    return std::nullopt;
}

WyCardList LoadWyCardList() { return readList({}); }

WyCardList SearchWyCardList(const QString& column, const QString& text) { return readList({{column, text}}); }

qint64 GetWyCardInfo(const QString& cardNo, Twycardinfo& info, qint64 rowId)
{
    const auto row = rowId >= 0 ? DM4->wuyeADO.findByRowId(rowId) : DM4->wuyeADO.findFirst({{ColCardNo, cardNo}});
    // Without a row every column reads empty.
    const Record r = row.value_or(DM4->wuyeADO.newRecord());
    info.CardNo = r.value(u"卡号");
    info.username = r.value(u"持卡人姓名");
    info.phone = r.value(u"持卡人电话");
    info.bumen = r.value(u"所属部门");
    info.zhuxiao = r.value(u"注销状态");
    info.youxiaoqi = r.value(u"有效期至");
    return row ? row->rowId() : -1;
}

namespace {

void writeHolder(Record& row, const Twycardinfo& card)
{
    row.setValue(u"持卡人姓名", card.username);
    row.setValue(u"持卡人电话", card.phone);
    row.setValue(u"所属部门", card.bumen);
    row.setValue(u"有效期至", card.youxiaoqi);
    row.setValue(u"备注", card.beizhu);
}

} // namespace

StoredWyCard AddWyCard(const QString& cardNo, const Twycardinfo& card)
{
    Record row = DM4->wuyeADO.newRecord();
    row.setValue(u"卡号", cardNo);
    row.setValue(u"注销状态", QStringLiteral("0"));
    writeHolder(row, card);
    row = DM4->wuyeADO.append(row);
    // As a reload lists it: the stored texts.
    const auto stored = DM4->wuyeADO.findByRowId(row.rowId());
    return {row.rowId(), wyCardListRow(stored ? *stored : row)};
}

bool SaveWyCardEdit(qint64 rowId, const Twycardinfo& card)
{
    auto row = DM4->wuyeADO.findByRowId(rowId);
    if (!row)
        return false;
    writeHolder(*row, card);
    DM4->wuyeADO.post(*row);
    return true;
}

const QStringList& WyCardTextColumns()
{
    static const QStringList columns = {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "备注"};
    return columns;
}

bool DeleteWyCard(qint64 rowId)
{
    const auto row = DM4->wuyeADO.findByRowId(rowId);
    if (!row)
        return false;
    DM4->wuyeADO.remove(*row);
    return true;
}

bool wyCardCancelled(const QString& state)
{
    return state != u"0";
}

bool wyCardNoTaken(int value)
{
    bool taken = false;
    DM4->wuyeADO.forEachRaw({}, {ColCardNo}, [&](const QByteArrayView* cells, int) {
        if (!taken)
            taken = numberValue(cells[0]) == value;
    });
    return taken;
}

qint64 FindWyCardRow(const QString& cardNo)
{
    if (const auto exact = DM4->wuyeADO.findFirst({{ColCardNo, cardNo}}))
        return exact->rowId();
    int value = 0;
    if (!tryStrToInt(cardNo, value))
        return -1;
    qint64 found = -1;
    DM4->wuyeADO.forEachRaw({}, {ColCardNo}, [&](qint64 rowId, const QByteArrayView* cells, int) {
        if (found < 0 && numberValue(cells[0]) == value)
            found = rowId;
    });
    return found;
}

int GetNewWyCardNo()
{
    try {
        // One pass over the numbers instead of one look-up per candidate; the result is the same:
        // the lowest number from WyFirst up that no row holds, at most WyFirst + N.
        const int n = DM4->wuyeADO.recordCount();
        if (n >= MaxRows)
            return 0;
        QSet<int> taken;
        taken.reserve(n);
        DM4->wuyeADO.forEachRaw({}, {ColCardNo}, [&](const QByteArrayView* cells, int) {
            if (const auto value = numberValue(cells[0]))
                taken.insert(*value);
        });
        for (int candidate = CardNumbers::WyFirst; candidate <= CardNumbers::WyFirst + n; ++candidate) {
            if (!taken.contains(candidate))
                return candidate;
        }
    } catch (const DataError& e) {
        if (e.unavailable())
            throw; // says nothing about the numbers in use
    } catch (const std::exception&) {
    }
    return 0;
}

CardRecordRow AddWyCardRecord(const Twycardinfo& info)
{
    static const QString NoLimit = QStringLiteral("无限制");
    Record row = stampedCardRecord(info.CardNo, info.username);
    row.setValue(u"住址", info.bumen);
    // The card-issue log stores the owner convention ("1" valid, "0" cancelled).
    row.setValue(u"注销", wyCardCancelled(info.zhuxiao) ? QStringLiteral("0") : QStringLiteral("1"));
    row.setValue(u"次数限制", NoLimit);
    row.setValue(u"日期限制", info.youxiaoqi.isEmpty() ? NoLimit : info.youxiaoqi);
    return appendCardRecord(row); // 创建时间 stays empty
}
