// The owner rows of table UserIcinfo as the rest of the system reads them: one owner as a
// Tuserinfo, the detail pane of the owner page as texts, the owner list, and the proposal of the
// next free owner card number.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class Record;

// One UserIcinfo row as texts. Slot k (1..8) is element k - 1 of Ucname and Ufloor; a free slot
// leaves both empty, and elements 8 and 9 are never filled.
struct Tuserinfo {
    QString CardNo;   // 卡号
    QString username; // 姓名
    QString phone;    // 电话
    QString address;  // 住址
    QString udate;    // 创建日期
    QString uctime;   // 创建时间
    QString sfflag;   // 收费标志
    QString sftype;   // 限制类型 (LimitTypeText)
    QString sfstd;    // 收费标准
    QString zhuxiao;  // 注销: "1" valid, "0" cancelled
    QString cishu;    // 有效次数
    QString sdflag;   // 时段标志
    QString Edate;    // 有效日期
    QString cweek;    // 星期限制 (WeekdayMaskText)
    QString Stime;    // 起始时间
    QString Etime;    // 截止时间
    QString Userpass; // PassNew
    std::array<QString, 10> Ucname; // kzqname + k
    std::array<QString, 10> Ufloor; // lc + k (FloorMaskText)
};

// Where the search for a free owner card number resumes: LoadUserList resets it and
// GetNewUserCardNo moves it on.
extern int NextCardNo;

// Copies the owner row whose 卡号 equals cardNo (blanks around it removed) into info; without a
// row info stays as it was. Returns false when a column could not be read (an old database
// without it): the fields read before it stay filled, and the caller shows "用户电梯信息有误！".
// A database that cannot be read (DataError::unavailable) raises.
bool GetUserInfo(const QString& cardNo, Tuserinfo& info);
// The same for the owner row with this row id (the row a list row shows).
bool GetUserInfoOfRow(qint64 rowId, Tuserinfo& info);
// The same for a row that is not stored (yet).
bool GetUserInfoOfRecord(const Record& row, Tuserinfo& info);

// What the owner page's detail pane shows for one owner.
struct OwnerDetails {
    QStringList basicLines;       // yzbasicinfo, one line each
    QStringList elevators;        // yzkzqinfo: the used slots' elevator names in slot order
    std::vector<int> entrySlots;  // the slot (1..8) of each entry of elevators
    QStringList floors;           // lclb: the floors of every slot naming the first elevator
    // The shown owner's slots, element k - 1 for slot k: FloorMaskText (empty for a free slot)
    // and top floor (set for used slots only).
    std::array<QString, 8> UserFloorBits;
    std::array<int, 8> UserTopFloor{};
    // A step failed (a top floor that is not a whole number, a missing column): what was filled
    // before it stays, and the page shows "用户信息有误,请更改！". A database that cannot be read
    // fails no step: ShowUserInfo raises then.
    bool failed = false;
};

// The detail pane of the owner whose 卡号 is exactly caption (not trimmed).
OwnerDetails ShowUserInfo(const QString& caption);
// The detail pane of the owner row with this row id (the row a list row shows).
OwnerDetails ShowUserInfoOfRow(qint64 rowId);

// The floor list entries of one slot: "n层" for set positions up to the top floor, then "-m层"
// for the positions above it, in position order; nothing for an empty mask. A top floor outside
// 0..255 counts as 0 (floorCountOf).
QStringList floorListing(const QString& floorBits, int topFloor);

// The owner list ("卡号", "姓名", "住址" per row, in table order) and the next card number: the
// largest numeric 卡号 + 1, or 1. A 卡号 that is not a number is listed but not counted.
struct OwnerList {
    std::vector<QStringList> rows;
    std::vector<qint64> rowIds; // the database row of each list row
    int nextCardNo = 1;
};

// Reads the owner list and sets NextCardNo.
OwnerList LoadUserList();

// Proposes an owner card number. Mode 2 (the dialogs): the first number from NextCardNo that no
// owner holds (compared by value: "0002" holds 2), below 65000 while any number there is free
// (then searched from 1); NextCardNo follows it. 1 for an empty table. Mode 1: the same search
// from 1, and NextCardNo follows it too. Any other mode: NextCardNo unchecked. A database that
// cannot be read raises (DataError::unavailable): no number is proposed unchecked.
int GetNewUserCardNo(int& mode);
