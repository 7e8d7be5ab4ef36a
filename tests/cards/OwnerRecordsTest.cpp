// Owner rows: one owner as a record, the detail pane's texts, the list and the number proposal.
#include "CardsFixture.h"
#include <climits>
#include "NewDatabase.h"
#include "OwnerRecords.h"

using namespace cardtest;

namespace {

// Each test gets its own TempDatabase member, built before the test body runs and destroyed after
// it; ShowUserInfoTest below derives from this fixture to share it.
class OwnerRecordsTest : public testing::Test {
protected:
    TempDatabase db;
};

TEST_F(OwnerRecordsTest, GetUserInfoFindsTheTrimmedNumberAndFillsUsedSlotsOnly)
{
    // Slot 2 gets floors but no elevator name, which shows that a slot's name and floors are
    // copied only where the slot names an elevator.
    addOwner({{"卡号", "42"}, {"姓名", "李四"}, {"限制类型", "11"}, {"有效次数", "30"}, {"有效日期", "2026/01/31"},
              {"PassNew", "2580"}, {"kzqname1", "A"}, {"lc1", floorText({0})}, {"kzqname3", "C"},
              {"lc3", floorText({1})}, {"lc2", floorText({5})}});
    Tuserinfo u;
    // The number is passed with spaces around it, and it still matches the stored "42", so it is
    // trimmed before the look-up.
    EXPECT_TRUE(GetUserInfo(QStringLiteral("  42 "), u));
    EXPECT_EQ(u.CardNo, QStringLiteral("42"));
    EXPECT_EQ(u.username, QStringLiteral("李四"));
    EXPECT_EQ(u.sftype, QStringLiteral("11"));
    EXPECT_EQ(u.cishu, QStringLiteral("30"));
    EXPECT_EQ(u.Edate, QStringLiteral("2026/01/31"));
    EXPECT_EQ(u.Userpass, QStringLiteral("2580"));
    // No date or time column is given here, so both parts come from what addOwner writes by
    // default; joining them checks the two fields in one comparison.
    EXPECT_EQ(u.udate + u.uctime, QStringLiteral("2024/05/0609:10:11"));
    EXPECT_EQ(u.Ucname[0], QStringLiteral("A"));
    EXPECT_EQ(u.Ufloor[0], floorText({0}));
    EXPECT_TRUE(u.Ucname[1].isEmpty());
    EXPECT_TRUE(u.Ufloor[1].isEmpty()); // a free slot's floors are not taken
    EXPECT_EQ(u.Ucname[2], QStringLiteral("C"));

    // An unknown number still returns true and leaves the record empty: the result reports whether
    // the columns could be read, not whether an owner was found.
    Tuserinfo none;
    EXPECT_TRUE(GetUserInfo(QStringLiteral("43"), none));
    EXPECT_TRUE(none.CardNo.isEmpty());
    EXPECT_TRUE(none.username.isEmpty());
}

TEST(OwnerRecordsOldDatabase, GetUserInfoReportsAMissingColumnKeepingWhatItRead)
{
    TempDatabase db(true);
    // The table lacks most owner columns, so reading them fails part way; the fields read before
    // the failure, the card number and the address, stay filled.
    createTables(db.path(), {{"UserIcinfo", {"卡号", "姓名", "电话", "住址"}}});
    db.open();
    Record row = DM4->yuserADO.newRecord();
    row.setValue(u"卡号", QStringLiteral("1"));
    row.setValue(u"住址", QStringLiteral("1栋101"));
    DM4->yuserADO.append(row);
    Tuserinfo u;
    EXPECT_FALSE(GetUserInfo(QStringLiteral("1"), u));
    EXPECT_EQ(u.CardNo, QStringLiteral("1"));
    EXPECT_EQ(u.address, QStringLiteral("1栋101"));
}

// Here even 卡号 is missing, so the look-up itself fails: ShowUserInfo must report this through
// failed, with every list left empty.
TEST(OwnerRecordsOldDatabase, ShowUserInfoReportsAFailedLookUpInsteadOfRaising)
{
    TempDatabase db(true);
    createTables(db.path(), {{"UserIcinfo", {"姓名", "住址"}}});
    db.open();
    OwnerDetails d;
    ASSERT_NO_THROW(d = ShowUserInfo(QStringLiteral("1")));
    EXPECT_TRUE(d.failed);
    EXPECT_TRUE(d.basicLines.isEmpty());
    EXPECT_TRUE(d.elevators.isEmpty());
}

// One detail-pane case: name becomes the test name's suffix, columns are added to the owner row,
// and lines are the expected basicLines.
struct PaneCase {
    const char* name;
    QMap<QString, QString> columns;
    QStringList lines;
};

class ShowUserInfoTest : public OwnerRecordsTest, public testing::WithParamInterface<PaneCase> {};

TEST_P(ShowUserInfoTest, DetailLines)
{
    addOwner(GetParam().columns);
    EXPECT_EQ(ShowUserInfo(QStringLiteral("1")).basicLines, GetParam().lines);
}

// The four lines every case begins with; the phone and address come from addOwner's defaults,
// since no case sets them.
const QStringList fixed = {"卡号: 1", "姓名: 张三", "电话: 13800000000", "住址: 1栋101"};

// Traced: no 注销 column shows 否, "0" shows 已注销 and "2" shows no line; 限制类型 "11" adds count and
// date, "01" the date only; weekday bits 1000001 give Monday and Sunday, and 00:00:00 to 23:59:59
// reads 无限制.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShowUserInfoTest,
    testing::Values(
        PaneCase{"NoLimits", {}, fixed + QStringList{"注销: 否"}},
        PaneCase{"Cancelled", {{"注销", "0"}}, fixed + QStringList{"注销: 已注销"}},
        PaneCase{"OtherCancelledValue", {{"注销", "2"}}, fixed},
        PaneCase{"CountAndDate",
                 {{"限制类型", "11"}, {"有效次数", "30"}, {"有效日期", "2026/01/31"}},
                 fixed + QStringList{"注销: 否", "有效次数: 30次", "有效日期: 2026/01/31"}},
        PaneCase{"DateOnly", {{"限制类型", "01"}, {"有效日期", "2026/01/31"}},
                 fixed + QStringList{"注销: 否", "有效日期: 2026/01/31"}},
        PaneCase{"MondayAndSundayAllDay",
                 {{"时段标志", "1"}, {"星期限制", "1000001"}, {"起始时间", "00:00:00"}, {"截止时间", "23:59:59"}},
                 fixed + QStringList{"注销: 否", "星期限制: 星期一 星期日 ", "起始时间: 无限制", "截止时间: 无限制"}},
        PaneCase{"FullWeekWithWindow",
                 {{"时段标志", "1"}, {"星期限制", "1111111"}, {"起始时间", "08:30:00"}, {"截止时间", "17:05:00"}},
                 fixed + QStringList{"注销: 否", "星期限制: 星期一 星期二 星期三 星期四 星期五 星期六 星期日 ",
                                     "起始时间: 08:30:00", "截止时间: 17:05:00"}},
        PaneCase{"WindowWithoutWeekdays", {{"时段标志", "1"}, {"星期限制", ""}},
                 fixed + QStringList{"注销: 否", "起始时间: 01:00:00", "截止时间: 23:59:59"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Slots 2, 4 and 6 are used: names are listed in slot order with repeats, entrySlots holds the
// slot numbers, and UserFloorBits and UserTopFloor are indexed from 0, so slot 4 is index 3.
TEST_F(OwnerRecordsTest, ShowUserInfoListsElevatorsAndTheFloorsOfTheFirst)
{
    addOwner({{"kzqname2", "A"}, {"lc2", floorText({0, 1, 20, 21})}, {"顶层楼层2", "20"},
              {"kzqname4", "B"}, {"lc4", floorText({4})}, {"顶层楼层4", "10"},
              {"kzqname6", "A"}, {"lc6", floorText({2})}, {"顶层楼层6", "3"}});
    // Slot 2 under top floor 20 gives 1层, 2层, -1层, -2层 from bits 0, 1, 20, 21; slot 6, also A,
    // adds 3层 from bit 2 under top floor 3.
    const OwnerDetails d = ShowUserInfo(QStringLiteral("1"));
    EXPECT_FALSE(d.failed);
    EXPECT_EQ(d.elevators, (QStringList{"A", "B", "A"}));
    EXPECT_EQ(d.entrySlots, (std::vector<int>{2, 4, 6}));
    // Both slots naming the first elevator, one after the other.
    EXPECT_EQ(d.floors, (QStringList{"1层", "2层", "-1层", "-2层", "3层"}));
    EXPECT_EQ(d.UserFloorBits[3], floorText({4}));
    EXPECT_EQ(d.UserTopFloor[3], 10);
    EXPECT_TRUE(d.UserFloorBits[0].isEmpty());
}

// The number " 1" is passed with a leading space, and the first line comes back with no number
// after its caption.
TEST_F(OwnerRecordsTest, ShowUserInfoUsesTheCaptionUnchanged)
{
    addOwner({});
    EXPECT_EQ(ShowUserInfo(QStringLiteral(" 1")).basicLines.first(), QStringLiteral("卡号: "));
}

// Slot 2's top floor "二十" is not a number: reading stops there with failed set, keeping the five
// basic lines and both names but no floors.
TEST_F(OwnerRecordsTest, ShowUserInfoStopsAtATopFloorThatIsNoNumber)
{
    addOwner({{"kzqname1", "A"}, {"lc1", floorText({0})}, {"顶层楼层1", "20"},
              {"kzqname2", "B"}, {"lc2", floorText({0})}, {"顶层楼层2", "二十"}});
    const OwnerDetails d = ShowUserInfo(QStringLiteral("1"));
    EXPECT_TRUE(d.failed);
    EXPECT_EQ(d.basicLines.size(), 5);
    EXPECT_EQ(d.elevators, (QStringList{"A", "B"})); // the name is listed before its top floor is read
    EXPECT_TRUE(d.floors.isEmpty());
}

// Bit i below the top floor reads i + 1 层; at or above it, it reads -(i - top + 1) 层, so bit 63
// with top 56 gives -8层. Empty or all-zero text lists nothing.
TEST(FloorListing, UndergroundFloorsAfterTheTopFloor)
{
    EXPECT_EQ(floorListing(floorText({0, 1, 20, 21}), 20), (QStringList{"1层", "2层", "-1层", "-2层"}));
    EXPECT_EQ(floorListing(floorText({63}), 56), QStringList{"-8层"});
    EXPECT_TRUE(floorListing(QString(), 20).isEmpty());
    EXPECT_TRUE(floorListing(QString(64, u'0'), 20).isEmpty());
    // A top floor outside a card byte counts as 0: no overflow, no "-6层" for -5.
    for (int top : {-5, -1, 256, INT_MIN, INT_MAX})
        EXPECT_EQ(floorListing(floorText({0, 1}), top), (QStringList{"-1层", "-2层"})) << top;
    // 255 still fits a card byte, so bit 63 lies below it and reads 64层.
    EXPECT_EQ(floorListing(floorText({0, 63}), 255), (QStringList{"1层", "64层"}));
}

// An empty table proposes 1. LoadUserList sets nextCardNo to the highest numeric card number plus
// one, so 1, 5 and 2 give 6, not the free 3.
TEST_F(OwnerRecordsTest, LoadUserListListsRowsAndProposesTheNextNumber)
{
    OwnerList empty = LoadUserList();
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.nextCardNo, 1);
    int mode = 2;
    EXPECT_EQ(GetNewUserCardNo(mode), 1);

    for (const char* n : {"1", "5", "2"})
        addOwner({{"卡号", n}, {"姓名", QStringLiteral("业主") + n}});
    addOwner({{"卡号", "A-7"}, {"姓名", "外来"}}); // written by another program: listed, not counted
    const OwnerList list = LoadUserList();
    ASSERT_EQ(list.rows.size(), 4u);
    EXPECT_EQ(list.rows[0], (QStringList{"1", "业主1", "1栋101"}));
    EXPECT_EQ(list.rows[3], (QStringList{"A-7", "外来", "1栋101"}));
    // rowIds must match the table's own row ids, one per listed row and in the same order.
    QList<qint64> stored;
    for (const Record& r : DM4->yuserADO.findAll())
        stored << r.rowId();
    EXPECT_EQ(QList<qint64>(list.rowIds.begin(), list.rowIds.end()), stored);
    EXPECT_EQ(list.nextCardNo, 6);
    EXPECT_EQ(NextCardNo, 6);

    // The proposal sequence: 6; once 6 is saved (no reload) 7, and NextCardNo follows.
    EXPECT_EQ(GetNewUserCardNo(mode), 6);
    // Once 6 is taken, the proposal moves to 7 and NextCardNo follows; asking again without saving
    // gives 7 again.
    addOwner({{"卡号", "6"}});
    EXPECT_EQ(GetNewUserCardNo(mode), 7);
    EXPECT_EQ(NextCardNo, 7);
    EXPECT_EQ(GetNewUserCardNo(mode), 7);

    // From a lower NextCardNo the proposal moves past taken numbers: 2 is taken, 3 is free.
    NextCardNo = 2;
    // Starting from NextCardNo 2, which is taken, the search goes up to the free 3.
    EXPECT_EQ(GetNewUserCardNo(mode), 3);
    int first = 1;
    // Mode 1 starts from 1 whatever NextCardNo holds: 1 and 2 are taken, so 3 is proposed.
    EXPECT_EQ(GetNewUserCardNo(first), 3);
    // Mode 0 returns NextCardNo as it stands, even though 5 is stored.
    int other = 0;
    NextCardNo = 5;
    EXPECT_EQ(GetNewUserCardNo(other), 5); // unchecked
}

// Stored card numbers are compared by value in both modes: "0002" holds 2. Mode 1 searches from 1
// whatever NextCardNo says, and NextCardNo follows the proposal.
TEST_F(OwnerRecordsTest, ProposalsCompareStoredNumbersByValue)
{
    // Each stored set is tried in both modes; mode 1 starts with NextCardNo at 40 yet still finds
    // the lowest free number, so {"2","3"} gives 1 and {"1","0002"} gives 3.
    const struct {
        std::vector<const char*> stored;
        int proposed;
    } cases[] = {
        {{"1", "0002"}, 3},
        {{"1", "2", "5"}, 3},
        {{"2", "3"}, 1},
        {{"0001", "002", "03", "00004"}, 5},
        {{"abc", "", "1", "A-2"}, 2}, // not numbers: they hold no number
        {{"00000", "1"}, 2},          // 0 is never proposed
        {{"65000", "65001"}, 1},
        {{"3", "1", "2"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.front());
        // Empties the table so that each case sees only its own card numbers.
        DM4->execute(QStringLiteral("DELETE FROM UserIcinfo"));
        for (const char* n : c.stored)
            addOwner({{"卡号", n}});
        for (int mode : {1, 2}) {
            NextCardNo = mode == 1 ? 40 : 1;
            EXPECT_EQ(GetNewUserCardNo(mode), c.proposed) << "mode " << mode;
            EXPECT_EQ(NextCardNo, c.proposed) << "mode " << mode;
        }
    }
}

// All of 1 to 20000 are taken, so from NextCardNo 10 the proposal must pass every row, and
// LoadUserList's highest plus one agrees at 20001.
TEST_F(OwnerRecordsTest, LargeTablesAreProbedToo)
{
    DM4->transaction([] {
        for (int n = 1; n <= 20000; ++n) {
            Record row = DM4->yuserADO.newRecord();
            row.setValue(u"卡号", QString::number(n));
            DM4->yuserADO.append(row);
        }
    });
    NextCardNo = 10;
    int mode = 2;
    EXPECT_EQ(GetNewUserCardNo(mode), 20001);
    EXPECT_EQ(LoadUserList().nextCardNo, 20001);
}

} // namespace
