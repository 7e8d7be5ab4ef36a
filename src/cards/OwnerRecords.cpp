// Owner rows: one owner, the detail pane's texts, the owner list and the next card number.
#include "OwnerRecords.h"

#include "Conversions.h"
#include "DataModule.h"
#include "NewOwner.h"

#include <algorithm>
#include <vector>

#include <functional>
#include <optional>

int NextCardNo = 1;

namespace {

const QString ColCardNo = QStringLiteral("卡号");

QString slotColumn(const char* prefix, int k) { return QString::fromUtf8(prefix) + QString::number(k); }

} // namespace

namespace {

// Copies one owner row into info (see GetUserInfo).
bool readUserInfo(const std::optional<Record>& row, Tuserinfo& info)
{
    if (!row)
        return true;
    try {
        const Record& r = *row;
        info.CardNo = r.value(u"卡号");
        info.username = r.value(u"姓名");
        info.phone = r.value(u"电话");
        info.address = r.value(u"住址");
        info.udate = r.value(u"创建日期");
        info.uctime = r.value(u"创建时间");
        info.sfflag = r.value(u"收费标志");
        info.sftype = r.value(u"限制类型");
        info.sfstd = r.value(u"收费标准");
        info.zhuxiao = r.value(u"注销");
        info.cishu = r.value(u"有效次数");
        info.sdflag = r.value(u"时段标志");
        info.Edate = r.value(u"有效日期");
        info.cweek = r.value(u"星期限制");
        info.Stime = r.value(u"起始时间");
        info.Etime = r.value(u"截止时间");
        info.Userpass = r.value(u"PassNew");
        for (int k = 1; k <= 8; ++k) {
            const QString name = r.value(slotColumn("kzqname", k));
            if (!name.isEmpty()) {
                info.Ucname[k - 1] = name;
                info.Ufloor[k - 1] = r.value(slotColumn("lc", k));
            }
        }
    } catch (const DataError& e) {
        if (e.unavailable())
            throw;
        return false;
    }
    return true;
}

} // namespace

bool GetUserInfo(const QString& cardNo, Tuserinfo& info)
{
    return readUserInfo(DM4->yuserADO.findFirst({{ColCardNo, cardNo.trimmed()}}), info);
}

bool GetUserInfoOfRow(qint64 rowId, Tuserinfo& info) { return readUserInfo(DM4->yuserADO.findByRowId(rowId), info); }

bool GetUserInfoOfRecord(const Record& row, Tuserinfo& info) { return readUserInfo(row, info); }

QStringList floorListing(const QString& floorBits, int topFloor)
{
    QStringList floors;
    if (floorBits.isEmpty())
        return floors;
    topFloor = floorCountOf(topFloor);
    for (int n = 1; n <= 64; ++n) {
        const int g = (n - 1) / 8, b = (n - 1) % 8;
        const int c = 8 * g + 8 - b; // groups stand highest position first
        if (c > floorBits.size() || floorBits[c - 1] != u'1')
            continue;
        if (n <= topFloor)
            floors << QString::number(n) + QStringLiteral("层");
        else
            floors << QStringLiteral("-") + QString::number(n - topFloor) + QStringLiteral("层");
    }
    return floors;
}

namespace {

// The pane of the row find returns; without a row every column reads empty, as the lines below
// then show. A look-up that fails is a failed step like any other: the pane must not keep the
// previous owner. A database that cannot be read raises instead: that says nothing about the row.
OwnerDetails detailsOf(const std::function<std::optional<Record>()>& find)
{
    OwnerDetails d;
    Record row;
    try {
        row = find().value_or(DM4->yuserADO.newRecord());
        const auto v = [&](const char* column) { return row.value(QString::fromUtf8(column)); };
        d.basicLines << QStringLiteral("卡号: ") + v("卡号") << QStringLiteral("姓名: ") + v("姓名")
                     << QStringLiteral("电话: ") + v("电话") << QStringLiteral("住址: ") + v("住址");
        const QString cancelled = v("注销");
        if (cancelled == u"1")
            d.basicLines << QStringLiteral("注销: 否");
        else if (cancelled == u"0")
            d.basicLines << QStringLiteral("注销: 已注销");
        const QString limit = v("限制类型");
        if (limit == u"10" || limit == u"11")
            d.basicLines << QStringLiteral("有效次数: ") + v("有效次数") + QStringLiteral("次");
        if (limit == u"01" || limit == u"11")
            d.basicLines << QStringLiteral("有效日期: ") + v("有效日期");
        if (v("时段标志") == u"1") {
            const QString week = v("星期限制");
            if (!week.isEmpty()) {
                static const char* const names[] = {"星期日", "星期六", "星期五", "星期四",
                                                    "星期三", "星期二", "星期一"};
                QString line = QStringLiteral("星期限制: ");
                for (int c = 7; c >= 1; --c) {
                    if (c <= week.size() && week[c - 1] == u'1')
                        line += QString::fromUtf8(names[c - 1]) + u' ';
                }
                d.basicLines << line;
            }
            const QString start = v("起始时间"), end = v("截止时间");
            if (start == u"00:00:00" && end == u"23:59:59")
                d.basicLines << QStringLiteral("起始时间: 无限制") << QStringLiteral("截止时间: 无限制");
            else
                d.basicLines << QStringLiteral("起始时间: ") + start << QStringLiteral("截止时间: ") + end;
        }
        for (int k = 1; k <= 8; ++k) {
            const QString name = row.value(slotColumn("kzqname", k));
            if (name.isEmpty())
                continue;
            d.elevators << name;
            d.entrySlots.push_back(k);
            d.UserFloorBits[k - 1] = row.value(slotColumn("lc", k));
            d.UserTopFloor[k - 1] = floorCountOf(strToInt(row.value(slotColumn("顶层楼层", k))));
        }
    } catch (const DataError& e) {
        if (e.unavailable())
            throw;
        d.failed = true;
        return d;
    } catch (const std::exception&) {
        d.failed = true;
        return d;
    }
    if (!d.elevators.isEmpty()) {
        for (int k = 1; k <= 8; ++k) {
            if (row.value(slotColumn("kzqname", k)) == d.elevators.first())
                d.floors << floorListing(d.UserFloorBits[k - 1], d.UserTopFloor[k - 1]);
        }
    }
    return d;
}

} // namespace

OwnerDetails ShowUserInfo(const QString& caption)
{
    return detailsOf([&] { return DM4->yuserADO.findFirst({{ColCardNo, caption}}); });
}

OwnerDetails ShowUserInfoOfRow(qint64 rowId)
{
    return detailsOf([&] { return DM4->yuserADO.findByRowId(rowId); });
}

OwnerList LoadUserList()
{
    OwnerList list;
    const auto count = size_t(DM4->yuserADO.recordCount());
    list.rows.reserve(count);
    list.rowIds.reserve(count);
    int next = 1;
    DM4->yuserADO.forEachRaw({}, {ColCardNo, QStringLiteral("姓名"), QStringLiteral("住址")},
                             [&](qint64 rowId, const QByteArrayView* cells, int) {
                                 QStringList row = {QString::fromUtf8(cells[0]), QString::fromUtf8(cells[1]),
                                                    QString::fromUtf8(cells[2])};
                                 // Rows written by other programs may carry a 卡号 that is not a
                                 // number: listed, not counted.
                                 int number = 0;
                                 if (tryStrToInt(row[0], number) && number >= next)
                                     next = number + 1;
                                 list.rows.push_back(std::move(row));
                                 list.rowIds.push_back(rowId);
                             });
    list.nextCardNo = next;
    NextCardNo = next;
    return list;
}

namespace {

// The first number from `from` that no owner holds (compared by value) below the card limit, else
// the first free one from 1, else the first free one past the limit (which the dialogs then refuse).
int proposeFreeCardNo(int from)
{
    int candidate = std::max(from, 1);
    // The usual case: NextCardNo or a number just after it is free.
    for (int probe = 0; probe < 16 && candidate < CardNoLimit; ++probe, ++candidate)
        if (!ownerCardNoTaken(candidate))
            return candidate;
    // Crowded: one pass over the numbers in use, read from the card-number index.
    std::vector<char> used(size_t(CardNoLimit), 0);
    const auto mark = [&](const QByteArrayView* cells, int) {
        const QByteArrayView t = cells[0].trimmed();
        if (t.isEmpty() || t.size() > 5)
            return;
        int n = 0;
        for (char c : t) {
            if (c < '0' || c > '9')
                return;
            n = n * 10 + (c - '0');
        }
        if (n < CardNoLimit)
            used[size_t(n)] = 1;
    };
    DM4->yuserADO.forEachRaw({}, {ColCardNo}, mark, TableQuery::RowOrder::Any);
    for (int c = std::min(candidate, CardNoLimit); c < CardNoLimit; ++c)
        if (!used[size_t(c)])
            return c;
    for (int c = 1; c < std::min(candidate, CardNoLimit); ++c)
        if (!used[size_t(c)])
            return c;
    candidate = std::max(candidate, CardNoLimit);
    while (ownerCardNoTaken(candidate))
        ++candidate;
    return candidate;
}

} // namespace

int GetNewUserCardNo(int& mode)
{
    if (mode != 1 && mode != 2)
        return NextCardNo;
    int result = mode == 2 ? NextCardNo : 1;
    try {
        if (DM4->yuserADO.recordCount() == 0)
            return 1;
        // Mode 1 searches from 1 instead of from NextCardNo; both move NextCardNo to the proposal.
        NextCardNo = proposeFreeCardNo(mode == 2 ? NextCardNo : 1);
        return NextCardNo;
    } catch (const DataError& e) {
        // A database that cannot be read proposes nothing; a failing step of the search leaves the
        // proposal reached so far.
        if (e.unavailable())
            throw;
    }
    return result;
}
