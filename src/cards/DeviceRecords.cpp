// Elevator records.
#include "DeviceRecords.h"

#include "DataModule.h"

#include <QSet>

namespace {

const QString ColNo = QStringLiteral("ControlNo");
const QString ColName = QStringLiteral("ControlName");

// Columns and the TDeviceinfo field each fills, in write order.
struct ColumnField {
    const char16_t* column;
    QString TDeviceinfo::*field;
};
// Nine columns. readInto and writeFrom both walk this table, so a column added here is read and
// written alike, and fields not listed (error, ConDate, ConTime and the rest) are never touched by
// them.
const ColumnField DeviceColumns[] = {
    {u"ControlNo", &TDeviceinfo::conno},     {u"ControlName", &TDeviceinfo::ConName},
    {u"sxtime", &TDeviceinfo::Con_sxtime},   {u"dxtime", &TDeviceinfo::Con_dxtime},
    {u"kzqtime", &TDeviceinfo::Con_kzqtime}, {u"fkldtime", &TDeviceinfo::Con_fkldtime},
    {u"地下楼层", &TDeviceinfo::dixia},      {u"顶层楼层", &TDeviceinfo::ding},
    {u"公共楼层", &TDeviceinfo::gg},
};

void readInto(const Record& row, TDeviceinfo& info)
{
    for (const ColumnField& c : DeviceColumns)
        info.*c.field = row.value(c.column);
}

void writeFrom(const TDeviceinfo& info, Record& row)
{
    for (const ColumnField& c : DeviceColumns)
        row.setValue(c.column, info.*c.field);
}

// A whole number in lo..hi written with digits only (blanks around it allowed); its plain text.
std::optional<QString> plainNumber(const QString& text, int lo, int hi)
{
    const QString t = text.trimmed();
    // At most nine characters keeps toInt within int range; an empty text is refused before any
    // digit test.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    // Only ASCII digits pass, so a sign, a point or a full-width digit refuses the text, as "+5"
    // or "5.0" would.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = t.toInt();
    if (n < lo || n > hi)
        return std::nullopt;
    // Rebuilt from the number, which drops leading zeros: " 007 " gives "7".
    return QString::number(n);
}

std::vector<DeviceListRow> listRows(const Filter& filter)
{
    std::vector<DeviceListRow> rows;
    // Each found row yields its name and row id; the other columns are not copied.
    for (const Record& r : DM4->devADO.findAll(filter))
        rows.push_back({r.value(ColName), r.rowId()});
    return rows;
}

} // namespace

void GetDeviceInfo(const QString& name, TDeviceinfo& info)
{
    // When names repeat, the first row found is used.
    if (const auto row = DM4->devADO.findFirst({{ColName, name}})) {
        readInto(*row, info);
        info.error = QStringLiteral("0");
    } else {
        info.error = QStringLiteral("1");
    }
}

std::vector<DeviceListRow> LoadDevList() { return listRows({}); }

std::vector<DeviceListRow> findDevices(const QString& column, const QString& text)
{
    return listRows({{column, text}});
}

std::vector<ElevatorChoice> LoadDevChoices(const QStringList& exclude)
{
    std::vector<ElevatorChoice> choices;
    // Only the four columns a choice needs are fetched.
    DM4->devADO.forEach({}, {ColName, ColNo, QStringLiteral("地下楼层"), QStringLiteral("顶层楼层")},
                        [&](const Record& r) {
                            const QString name = r.value(ColName);
                            // The exclusion compares whole names exactly.
                            if (!exclude.contains(name))
                                choices.push_back({name, r.value(ColNo), r.value(u"地下楼层"), r.value(u"顶层楼层")});
                        });
    return choices;
}

std::optional<QString> checkDeviceInput(TDeviceinfo& values)
{
    // The controller number is one card byte; 255 marks a free slot on owner cards.
    if (values.conno.trimmed().isEmpty())
        return QStringLiteral("电梯编号不能为空值，请添加!");
    const auto no = plainNumber(values.conno, 0, 254);
    if (!no)
        return QStringLiteral("电梯编号必须是0到254之间的整数!");
    // Each floor value is one card byte.
    std::array<QString*, 3> floors = {&values.dixia, &values.ding, &values.gg};
    std::array<QString, 3> plain;
    // All three floors must pass; the first failure returns before values changes.
    for (size_t i = 0; i < floors.size(); ++i) {
        const auto n = plainNumber(*floors[i], 0, 255);
        if (!n)
            return QStringLiteral("楼层信息必须是0到255之间的整数!");
        plain[i] = *n;
    }
    // Only now, with every check passed, are the plain forms written back, conno included: " 012 "
    // becomes "12".
    values.conno = *no;
    for (size_t i = 0; i < floors.size(); ++i)
        *floors[i] = plain[i];
    return std::nullopt;
}

AddedDevice AddDevice(const TDeviceinfo& values)
{
    // A taken name stores nothing and returns row id -1.
    if (DM4->devADO.findFirst({{ColName, values.ConName}}))
        return {true, -1};
    Record row = DM4->devADO.newRecord();
    writeFrom(values, row);
    return {false, DM4->devADO.append(row).rowId()};
}

bool DeleteDevice(qint64 rowId)
{
    const auto row = DM4->devADO.findByRowId(rowId);
    if (!row)
        return false;
    DM4->devADO.remove(*row);
    return true;
}

bool ModifyDevice(qint64 rowId, const TDeviceinfo& values)
{
    // The stored row is changed in place and posted, so columns outside DeviceColumns keep their
    // stored values.
    auto row = DM4->devADO.findByRowId(rowId);
    if (!row)
        return false;
    writeFrom(values, *row);
    DM4->devADO.post(*row);
    return true;
}

std::optional<TDeviceinfo> ShowDevInfoForModify(qint64 rowId)
{
    const auto row = DM4->devADO.findByRowId(rowId);
    if (!row)
        return std::nullopt;
    TDeviceinfo info;
    readInto(*row, info);
    return info;
}

int GetNewControlNo()
{
    QSet<QString> taken;
    int rows = 0;
    // rows counts every row, duplicates and empty numbers included, while taken keeps each
    // distinct text once.
    DM4->devADO.forEach({}, {ColNo}, [&](const Record& r) {
        taken.insert(r.value(ColNo));
        ++rows;
    });
    // Example: numbers "1", "2" and "5" give N = 3; the loop tries 4 first, which is free, so 4 is
    // proposed.
    if (rows == 0)
        return 1;
    // From 1000 rows on, the result is 0 without any search.
    if (rows >= 1000)
        return 0;
    // Compared as text: "05" does not hold 5. N rows cannot hold all of 1 .. N + 1.
    for (int i = rows + 1; i >= 1; --i)
        if (!taken.contains(QString::number(i)))
            return i;
    return 0;
}
