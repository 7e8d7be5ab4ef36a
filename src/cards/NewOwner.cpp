// New owner rows.
#include "NewOwner.h"

#include "DataModule.h"
#include "OwnerRecords.h"
#include "RegionalFormat.h"
#include "UserCardImage.h"

#include <algorithm>

namespace {

const QString ColCardNo = QStringLiteral("卡号");

// Empty text counts as not digits, so an empty count, PIN or trimmed floor box is refused. Only
// ASCII 0 to 9 pass.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Four digits is only the typing limit: a count stored elsewhere is kept as long as the card's two
// count bytes can carry it.
bool countFitsCard(const QString& count)
{
    bool ok = false;
    // The value is parsed only after the digit test, and a digit string too long for qulonglong
    // leaves ok false. "65535" passes, "65536" does not, and "0" passes.
    const qulonglong n = allDigits(count) ? count.toULongLong(&ok) : 0;
    return ok && n <= 0xFFFF;
}

// For example, slotColumn("kzqname", 3) gives "kzqname3".
QString slotColumn(const char* prefix, int n) { return QString::fromUtf8(prefix) + QString::number(n); }

// Both columns are taken from one reading of the clock, so the date and the time describe the same
// instant.
void stamp(Record& row)
{
    const QDateTime now = Clock::current().now();
    row.setValue(u"创建日期", RegionalFormat::shortDate(now.date()));
    row.setValue(u"创建时间", RegionalFormat::longTime(now.time()));
}

// The card flow reads the owner back from the stored row; the check reads the same columns from
// the row about to be stored.
void checkCardOfRow(const Record& row)
{
    Tuserinfo info;
    GetUserInfoOfRecord(row, info);
    CheckUserCardValues(info);
}

} // namespace

// Each pass asks for the current text, then adds one leading zero, until the text is longer than
// five characters. For 7 that is five lookups ("7" to "00007"). For 12345 it is one. A value of
// six or more digits is looked up once, as written.
bool ownerCardNoTaken(int value)
{
    // The card-number edits hold at most five characters; rows from elsewhere may carry zeros.
    QString text = QString::number(value);
    do {
        if (DM4->yuserADO.recordCount({{ColCardNo, text}}) > 0)
            return true;
        text.prepend(u'0');
    } while (text.size() <= 5);
    return false;
}

// The digit and length checks come before toInt, so at most nine digits reach it and the value
// stays within int. The hint text "1-65000" fails the digit test. The taken check comes before the
// zero check, so "0" reads as Taken when an owner already holds 0.
CardNoCheck checkNewCardNo(const QString& text)
{
    if (text.isEmpty())
        return CardNoCheck::Empty;
    if (!allDigits(text) || text.size() > 9)
        return CardNoCheck::Invalid;
    const int value = text.toInt();
    if (ownerCardNoTaken(value))
        return CardNoCheck::Taken;
    // An empty blacklist card reads as card number 0 in every place: an owner card numbered 0
    // would be blacklisted by every card that lists all of an elevator's owners.
    if (value == 0)
        return CardNoCheck::Invalid;
    if (value >= CardNoLimit)
        return CardNoCheck::TooLarge;
    return CardNoCheck::Ok;
}

QString cardNoMessage(CardNoCheck check)
{
    switch (check) {
    case CardNoCheck::Ok:
        return {};
    case CardNoCheck::Empty:
        return QStringLiteral("用户卡号不能为空，请重新填写!");
    case CardNoCheck::Taken:
        return QStringLiteral("输入的用户卡号已存在，请重新填写!");
    case CardNoCheck::Invalid:
        return QStringLiteral("请输入一个有效卡号!");
    case CardNoCheck::TooLarge:
        return QStringLiteral("输入的卡号已超出最大值!");
    }
    // This is reached only for a value outside the enumerators.
    return {};
}

// This expects text that checkNewCardNo accepted. "007" becomes "7".
QString plainCardNo(const QString& text) { return QString::number(text.toInt()); }

// Each later day goes in front, so ticking only Monday gives "0000001", and ticking Monday and
// Sunday gives "1000001".
QString WeekdayMaskText(const std::array<bool, 7>& mondayToSunday)
{
    QString mask;
    for (bool ticked : mondayToSunday)
        mask.prepend(ticked ? u'1' : u'0');
    return mask;
}

void writeOwnerColumns(Record& row, const NewOwner& o, const Tlsdev& owner)
{
    row.setValue(u"卡号", o.cardNo);
    row.setValue(u"姓名", o.name);
    row.setValue(u"住址", o.address);
    row.setValue(u"电话", o.tel);
    row.setValue(u"有效次数", o.countLimit ? o.count : QString());
    row.setValue(u"有效日期", o.dateLimit ? o.date : QString());
    // The first character is the count limit and the second is the date limit. Count on and date
    // off gives "10".
    row.setValue(u"限制类型", QString(o.countLimit ? u'1' : u'0') + QChar(o.dateLimit ? u'1' : u'0'));
    row.setValue(u"收费标准", QString());
    row.setValue(u"收费标志", QStringLiteral("0"));
    // With the weekday limit off, the mask, the times and the flag take fixed defaults, whatever
    // the fields hold.
    row.setValue(u"星期限制", o.weekLimit ? WeekdayMaskText(o.days) : QStringLiteral("0000000"));
    row.setValue(u"起始时间", o.weekLimit ? o.startTime : QStringLiteral("01:00:00"));
    row.setValue(u"截止时间", o.weekLimit ? o.endTime : QStringLiteral("23:59:59"));
    row.setValue(u"时段标志", o.weekLimit ? QStringLiteral("1") : QStringLiteral("0"));
    stamp(row);
    row.setValue(u"备注信息", o.memo);
    // Every slot is written, free ones included, so a slot emptied in lifts clears the stored one.
    for (int n = 1; n <= Tlsdev::Slots; ++n) {
        const auto s = size_t(n - 1);
        row.setValue(slotColumn("kzqname", n), owner.devname[s]);
        row.setValue(slotColumn("kzqno", n), owner.devno[s]);
        row.setValue(slotColumn("lc", n), owner.devlc[s]);
        row.setValue(slotColumn("auto", n), owner.devauto[s]);
        row.setValue(slotColumn("地下楼层", n), QString::number(owner.devunder[s]));
        row.setValue(slotColumn("顶层楼层", n), QString::number(owner.devtop[s]));
    }
    row.setValue(u"PassNew", o.pinOn ? o.pin : QString());
}

std::optional<QString> checkOwnerLimits(const NewOwner& o)
{
    // Checks run in this order and the first failure is returned. Each check applies only while
    // its limit or the PIN is on.
    if (o.weekLimit && std::find(o.days.begin(), o.days.end(), true) == o.days.end())
        return QStringLiteral("星期选项请至少勾选一天!");
    if (o.countLimit && !countFitsCard(o.count))
        return QStringLiteral("有效次数请输入1-4位数字!");
    if (o.pinOn && (!allDigits(o.pin) || o.pin.size() != 4))
        return QStringLiteral("请输入4位数字密码!");
    return std::nullopt;
}

namespace {

Record newOwnerRow(const NewOwner& o, const Tlsdev& owner)
{
    // 注销 "1" marks the owner as not cancelled. The save and the card check both build their row
    // here, so the check sees the columns that would be stored.
    Record row = DM4->yuserADO.newRecord();
    writeOwnerColumns(row, o, owner);
    row.setValue(u"注销", QStringLiteral("1"));
    return row;
}

} // namespace

StoredOwner SaveNewOwner(const NewOwner& o, const Tlsdev& owner)
{
    const Record row = newOwnerRow(o, owner);
    const Record stored = DM4->yuserADO.append(row);
    // The date and count cells are read back from the row, so they are empty when their limit is
    // off.
    return {stored.rowId(), {o.cardNo, o.name, o.address, o.tel, row.value(u"有效日期"), row.value(u"有效次数")}};
}

void CheckNewOwnerCard(const NewOwner& owner, const Tlsdev& lifts)
{
    // The row is built and checked but never appended.
    checkCardOfRow(newOwnerRow(owner, lifts));
}

namespace {

// There is no count, weekday or PIN limit here, so 限制类型 is only "00" or "01", and the weekday,
// time and PIN columns are left as newRecord gives them.
Record fastOwnerRow(const FastOwner& o)
{
    Record row = DM4->yuserADO.newRecord();
    row.setValue(u"卡号", o.cardNo);
    row.setValue(u"姓名", o.name);
    row.setValue(u"注销", QStringLiteral("1"));
    row.setValue(u"有效日期", o.dateLimit ? o.date : QString());
    row.setValue(u"限制类型", o.dateLimit ? QStringLiteral("01") : QStringLiteral("00"));
    row.setValue(u"收费标准", QString());
    row.setValue(u"收费标志", QStringLiteral("0"));
    stamp(row);
    for (int n = 1; n <= Tlsdev::Slots; ++n) {
        const bool first = n == 1;
        row.setValue(slotColumn("kzqname", n), first ? o.elevator.name : QString());
        row.setValue(slotColumn("kzqno", n), first ? o.elevator.no : QString());
        row.setValue(slotColumn("lc", n), first ? o.floorMask : QString());
        row.setValue(slotColumn("auto", n), QString());
        row.setValue(slotColumn("地下楼层", n), first ? o.elevator.under : QStringLiteral("5"));
        row.setValue(slotColumn("顶层楼层", n), first ? o.elevator.top : QStringLiteral("75"));
    }
    return row;
}

} // namespace

void CheckFastOwnerCard(const FastOwner& owner) { checkCardOfRow(fastOwnerRow(owner)); }

StoredOwner SaveFastOwner(const FastOwner& o)
{
    const Record row = fastOwnerRow(o);
    const Record stored = DM4->yuserADO.append(row);
    // There are five cells: the address and telephone cells are empty, and there is no count cell.
    return {stored.rowId(), {o.cardNo, o.name, QString(), QString(), row.value(u"有效日期")}};
}

// A box of only blanks is not skipped: it trims to empty and fails the digit test. With boxes
// {"3", "", "12"}, top 10 refuses 12, while top 20 gives positions 2 and 11. A number above two
// digits, such as "100", is refused.
std::optional<QString> fastFloorMask(const QStringList& boxes, int top)
{
    std::vector<int> items;
    for (const QString& box : boxes) {
        if (box.isEmpty())
            continue;
        const QString t = box.trimmed();
        if (!allDigits(t) || t.size() > 2)
            return std::nullopt;
        const int floor = t.toInt();
        if (floor < 1 || floor > FloorMaskItems || floor > top)
            return std::nullopt;
        items.push_back(floor - 1);
    }
    return FloorMaskText(items);
}
