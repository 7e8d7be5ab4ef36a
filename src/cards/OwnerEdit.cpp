// Loading and saving the owner of the modify-owner dialog.
#include "OwnerEdit.h"

#include "Conversions.h"
#include "DataModule.h"
#include "OwnerRecords.h"
#include "RegionalFormat.h"
#include "UserCardImage.h"

namespace {

QString column(const char* prefix, int n) { return QString::fromUtf8(prefix) + QString::number(n); }

// A slot's floor count as stored with the owner, else the elevator's, else 0.
int floorCount(const Record& owner, const QString& name, int n, const char* prefix)
{
    // Lookup order: the row's own numbered column, then the column named by the bare prefix in the
    // first controlinfo row whose ControlName is the slot's elevator, else 0.
    if (const auto value = storedFloorCount(owner.value(column(prefix, n))))
        return *value;
    if (const auto elevator = DM4->devADO.findFirst({{QStringLiteral("ControlName"), name}}))
        if (const auto value = storedFloorCount(elevator->value(QString::fromUtf8(prefix))))
            return *value;
    return 0;
}

EditedOwner fromRow(const Record& row)
{
    EditedOwner out;
    NewOwner& f = out.fields;
    out.rowId = row.rowId();
    f.cardNo = row.value(u"卡号");
    f.name = row.value(u"姓名");
    f.address = row.value(u"住址");
    f.tel = row.value(u"电话");
    const QString limits = row.value(u"限制类型");
    // mid gives empty text on a short or empty 限制类型, so a missing flag reads as off.
    f.countLimit = limits.mid(0, 1) == u"1";
    f.count = f.countLimit ? row.value(u"有效次数") : QStringLiteral("0");
    f.dateLimit = limits.mid(1, 1) == u"1";
    f.date = f.dateLimit ? row.value(u"有效日期") : RegionalFormat::shortDate(Clock::current().now().date());
    f.weekLimit = row.value(u"时段标志") == u"1";
    if (f.weekLimit) {
        f.startTime = row.value(u"起始时间");
        f.endTime = row.value(u"截止时间");
        // Character 7 - i of the mask is day i (Monday first).
        const QString week = row.value(u"星期限制");
        for (int i = 0; i < 7; ++i)
            f.days[size_t(i)] = week.mid(6 - i, 1) == u"1";
    } else {
        f.startTime = QStringLiteral("01:00:00");
        f.endTime = QStringLiteral("23:59:59");
    }
    f.memo = row.value(u"备注信息");
    f.pin = row.value(u"PassNew");
    // The PIN counts as on exactly when a stored PIN exists.
    f.pinOn = !f.pin.isEmpty();

    for (int n = 1; n <= Tlsdev::Slots; ++n) {
        const QString name = row.value(column("kzqname", n));
        if (name.isEmpty())
            continue; // a free slot: nothing of an earlier owner stays in it
        const auto s = size_t(n - 1);
        Tlsdev& lifts = out.lifts;
        lifts.devname[s] = name;
        lifts.devno[s] = row.value(column("kzqno", n));
        lifts.devlc[s] = row.value(column("lc", n));
        lifts.devauto[s] = row.value(column("auto", n));
        lifts.devtop[s] = floorCount(row, name, n, "顶层楼层");
        lifts.devunder[s] = floorCount(row, name, n, "地下楼层");
    }
    return out;
}

} // namespace

const QStringList& OwnerTextColumns()
{
    // The list is built once, on first call.
    static const QStringList columns = {"卡号", "姓名", "住址", "电话", "有效次数", "备注信息", "PassNew"};
    return columns;
}

EditedOwner LoadOwnerForEdit(const QString& cardNo, qint64 rowId)
{
    const QString key = cardNo.trimmed();
    std::optional<Record> row;
    // A row id wins over the card number, and the card number is used only when no row id is
    // given.
    if (rowId >= 0)
        row = DM4->yuserADO.findByRowId(rowId);
    else if (!key.isEmpty())
        row = DM4->yuserADO.findFirst({{QStringLiteral("卡号"), key}});
    // With no row, newRecord supplies blank columns, so every limit reads as off and takes the
    // dialog defaults.
    EditedOwner owner = fromRow(row ? *row : DM4->yuserADO.newRecord());
    if (row)
        owner.bytes = DM4->yuserADO.storedBytes(row->rowId(), OwnerTextColumns());
    return owner;
}

void CheckOwnerEditCard(qint64 rowId, const NewOwner& fields, const Tlsdev& lifts)
{
    std::optional<Record> row = rowId >= 0 ? DM4->yuserADO.findByRowId(rowId) : std::nullopt;
    if (!row)
        return; // saving refuses it
    // The found row is changed only in this copy and is never posted.
    writeOwnerColumns(*row, fields, lifts);
    Tuserinfo info;
    GetUserInfoOfRecord(*row, info);
    CheckUserCardValues(info);
}

bool SaveOwnerEdit(qint64 rowId, const NewOwner& fields, const Tlsdev& lifts)
{
    std::optional<Record> row = rowId >= 0 ? DM4->yuserADO.findByRowId(rowId) : std::nullopt;
    if (!row)
        return false;
    writeOwnerColumns(*row, fields, lifts);
    // Columns that writeOwnerColumns does not set keep their stored values in the posted row.
    DM4->yuserADO.post(*row);
    return true;
}
