// New owners: the card-number check and proposal, the weekday mask, the elevator slots, the floor
// texts of the floor selection and of the fast issue, and the stored rows.
#include "NewOwner.h"
#include "CardsFixture.h"
#include <climits>
#include "OwnerRecords.h"
#include "RegionalFormat.h"

using namespace cardtest;

namespace {

class NewOwnerTest : public testing::Test {
protected:
    // Creation date and time of saved owners come from this fixed clock, giving 2025/03/07 and
    // 14:05:09 below. TearDown removes it.
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override { Clock::install(nullptr); }
    TempDatabase db;
    FixedClock clock{QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9))};
};

// The FloorMaskText with exactly these 1-based characters set.
QString chars(std::initializer_list<int> set)
{
    QString text(64, u'0');
    for (int c : set)
        text[c - 1] = u'1';
    return text;
}

// Numbers compare by value, so "007" hits the stored 7 and "12" hits "00012". "65001" is both
// taken and over the limit, yet it reports Taken, so the taken check comes first.
TEST_F(NewOwnerTest, CardNumbersAreCheckedInOrderAndComparedByValue)
{
    addOwner({{"卡号", "7"}});
    addOwner({{"卡号", "00012"}}); // from elsewhere, with zeros
    addOwner({{"卡号", "65001"}});
    const struct {
        const char* text;
        CardNoCheck expected;
    } cases[] = {
        {"", CardNoCheck::Empty},         {"0", CardNoCheck::Invalid},      {"00000", CardNoCheck::Invalid},
        {"1", CardNoCheck::Ok},           {"64999", CardNoCheck::Ok},
        {"65000", CardNoCheck::TooLarge}, {"99999", CardNoCheck::TooLarge}, {"1-65000", CardNoCheck::Invalid},
        {"12a", CardNoCheck::Invalid},    {" 8", CardNoCheck::Invalid},     {"7", CardNoCheck::Taken},
        {"007", CardNoCheck::Taken},      {"12", CardNoCheck::Taken},       {"65001", CardNoCheck::Taken},
        {"0008", CardNoCheck::Ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkNewCardNo(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(cardNoMessage(CardNoCheck::Taken), QStringLiteral("输入的用户卡号已存在，请重新填写!"));
    // Leading zeros are dropped, and an all-zero text keeps one zero.
    EXPECT_EQ(plainCardNo(QStringLiteral("0008")), QStringLiteral("8"));
    EXPECT_EQ(plainCardNo(QStringLiteral("00000")), QStringLiteral("0"));
}

TEST_F(NewOwnerTest, TheProposalIsNeverTakenAndStaysBelowTheLimitWhileANumberIsFree)
{
    // Every number from 1 to 64999 is taken but 30000, and "007" stands for 7.
    DM4->transaction([] {
        for (int n = 1; n < CardNoLimit; ++n) {
            if (n == 30000)
                continue;
            Record row = DM4->yuserADO.newRecord();
            row.setValue(u"卡号", n == 7 ? QStringLiteral("007") : QString::number(n));
            DM4->yuserADO.append(row);
        }
    });
    int mode = 2, fromOne = 1;
    // The loaded list proposes 65000, while GetNewUserCardNo finds the gap at 30000 from either
    // starting point.
    EXPECT_EQ(LoadUserList().nextCardNo, 65000);
    EXPECT_EQ(GetNewUserCardNo(mode), 30000);
    NextCardNo = 7; // just after a number was used, or left behind by a reload
    EXPECT_EQ(GetNewUserCardNo(mode), 30000);
    NextCardNo = 64999;
    EXPECT_EQ(GetNewUserCardNo(fromOne), 30000);
    // The proposal is also stored back into NextCardNo.
    EXPECT_EQ(NextCardNo, 30000);
    addOwner({{"卡号", "30000"}});
    // With every number below CardNoLimit taken, the proposal moves to 65000. Once that is taken,
    // it moves to 65001.
    EXPECT_EQ(GetNewUserCardNo(mode), 65000); // nothing below the limit is free any more
    EXPECT_EQ(GetNewUserCardNo(fromOne), 65000);
    addOwner({{"卡号", "65000"}});
    EXPECT_EQ(GetNewUserCardNo(mode), 65001);
    EXPECT_EQ(GetNewUserCardNo(fromOne), 65001);
    EXPECT_EQ(NextCardNo, 65001);
}

TEST_F(NewOwnerTest, WeekdayMaskPutsEachDayInFront)
{
    const struct {
        std::array<bool, 7> days; // Monday .. Sunday
        const char* mask;
    } cases[] = {
        {{true, false, false, false, false, false, true}, "1000001"},
        {{false, false, false, false, false, true, false}, "0100000"},
        {{true, false, false, false, false, false, false}, "0000001"},
    };
    // The cases show the mask runs from Sunday down to Monday. For example, Monday plus Sunday
    // gives "1000001" and Saturday alone gives "0100000".
    for (const auto& c : cases)
        EXPECT_EQ(WeekdayMaskText(c.days), QString::fromLatin1(c.mask));
}

TEST_F(NewOwnerTest, FloorItemsAndTheirCharacters)
{
    EXPECT_EQ(floorItemTexts(3, 2), (QStringList{"1层", "2层", "3层", "-1层", "-2层"}));
    EXPECT_EQ(floorItemTexts(10, 2).at(10), QStringLiteral("-1层"));
    // Counts outside a card byte give no items (a huge count would never end).
    EXPECT_EQ(floorItemTexts(INT_MAX, 2), (QStringList{"-1层", "-2层"}));
    EXPECT_EQ(floorItemTexts(2, INT_MIN), (QStringList{"1层", "2层"}));
    EXPECT_EQ(floorItemTexts(255, 256).size(), 255);
    const struct {
        std::vector<int> items;
        QString mask;
    } cases[] = {
        {{1, 3}, chars({7, 5})},                 // top 3, under 2: "2层" and "-1层"
        {{0, 1, 20, 21}, chars({8, 7, 20, 19})}, // top 20
        {{10}, chars({14})},                     // top 10: "-1层"
        {{63}, chars({57})},
        {{}, QString(64, u'0')},
    };
    // The cases follow character = 8 * (i / 8) + 8 - i % 8 for position i. For example, 10 gives
    // 14, 21 gives 19 and 63 gives 57. Positions count list items, not floor names.
    for (const auto& c : cases)
        EXPECT_EQ(FloorMaskText(c.items), c.mask);
}

TEST_F(NewOwnerTest, FastFloorsMustBeWholeFloorsOfTheElevator)
{
    // Floor n maps to position n - 1: 1 gives character 8, 9 gives 16 and 64 gives 57. Empty texts
    // are skipped.
    EXPECT_EQ(fastFloorMask({"1", "9", "64"}, 75), chars({8, 16, 57}));
    EXPECT_EQ(fastFloorMask({"", "3", ""}, 75), chars({6}));
    EXPECT_EQ(fastFloorMask({"30", "", ""}, 30), chars({27}));
    for (const char* bad : {"0", "65", "3a", "-1", "31", "３"})
        EXPECT_FALSE(fastFloorMask({"2", QString::fromUtf8(bad), ""}, 30)) << bad;
    EXPECT_FALSE(fastFloorMask({"", "", "65"}, 75));
}

TEST_F(NewOwnerTest, SlotsFillTheFirstFreeOneAndFreeByName)
{
    Tlsdev owner;
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(storeInFreeSlot(owner, {name, "1", "0", "10"}, 10, 0, chars({8})), int(name[0] - 'A'));
    owner.devauto[1] = QStringLiteral("x");
    freeSlotsNamed(owner, QStringLiteral("B"));
    EXPECT_EQ(usedSlotNames(owner), (QStringList{"A", "C"}));
    EXPECT_TRUE(owner.devlc[1].isEmpty());
    // The slot freed from B is reused before later ones, so D lands between A and C.
    EXPECT_EQ(storeInFreeSlot(owner, {"D", "4", "2", "20"}, 20, 2, chars({1})), 1);
    EXPECT_EQ(usedSlotNames(owner), (QStringList{"A", "D", "C"}));
    EXPECT_EQ(owner.devauto[1], QStringLiteral("x")); // not the floor selection's to change
    for (const char* name : {"E", "F", "G", "H", "I"})
        storeInFreeSlot(owner, {name, "", "0", "1"}, 1, 0, chars({8}));
    // Eight slots in all. Once all are used, firstFreeSlot returns -1.
    EXPECT_EQ(usedSlotNames(owner).size(), 8);
    EXPECT_EQ(firstFreeSlot(owner), -1);
}

TEST_F(NewOwnerTest, AnOwnerWithEveryBoxUntickedGetsTheDefaults)
{
    NewOwner o;
    o.cardNo = QStringLiteral("5");
    o.name = QStringLiteral("王五");
    o.count = QStringLiteral("9"); // ignored: not ticked
    o.date = QStringLiteral("2025/12/31");
    o.days[0] = true;
    o.startTime = QStringLiteral("08:00:00");
    o.pin = QStringLiteral("1234");
    o.memo = QStringLiteral("一\n二");
    Tlsdev owner;
    storeInFreeSlot(owner, {"A", "3", "2", "20"}, 20, 2, chars({8}));
    // With no box ticked, the count, date, weekdays, times and PIN typed in are replaced by
    // defaults. The creation date and time come from the fixed clock.
    const StoredOwner stored = SaveNewOwner(o, owner);
    const Record row = *DM4->yuserADO.findByRowId(stored.rowId);
    const QMap<QString, QString> expected = {
        {"卡号", "5"},
        {"姓名", "王五"},
        {"注销", "1"},
        {"有效次数", ""},
        {"有效日期", ""},
        {"限制类型", "00"},
        {"收费标志", "0"},
        {"星期限制", "0000000"},
        {"起始时间", "01:00:00"},
        {"截止时间", "23:59:59"},
        {"时段标志", "0"},
        {"PassNew", ""},
        {"创建日期", "2025/03/07"},
        {"创建时间", "14:05:09"},
        {"备注信息", "一\n二"},
        {"kzqname1", "A"},
        {"kzqno1", "3"},
        {"lc1", chars({8})},
        {"地下楼层1", "2"},
        {"顶层楼层1", "20"},
        {"kzqname2", ""},
        {"lc2", ""},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(row.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(stored.listCells, (QStringList{"5", "王五", "", "", "", ""}));

    o.countLimit = o.dateLimit = o.weekLimit = o.pinOn = true;
    o.cardNo = QStringLiteral("6");
    o.days = {true, false, false, false, false, false, true};
    o.endTime = QStringLiteral("20:00:00");
    const Record all = *DM4->yuserADO.findByRowId(SaveNewOwner(o, owner).rowId);
    // Ticking the count and date limits makes 限制类型 "11", followed by the count 9 and the date.
    EXPECT_EQ(all.value(u"限制类型") + all.value(u"有效次数") + all.value(u"有效日期"), QStringLiteral("119") + o.date);
    // Monday plus Sunday gives "1000001", and ticking the weekday limit sets 时段标志 to 1.
    EXPECT_EQ(all.value(u"星期限制") + all.value(u"时段标志"), QStringLiteral("10000011"));
    EXPECT_EQ(all.value(u"起始时间") + all.value(u"截止时间") + all.value(u"PassNew"),
              QStringLiteral("08:00:0020:00:001234"));
}

TEST_F(NewOwnerTest, TheFastOwnerHasItsElevatorInSlotOne)
{
    FastOwner o;
    o.cardNo = QStringLiteral("8");
    o.name = QStringLiteral("赵六");
    o.elevator = {"A", "3", "2", "30"};
    o.floorMask = chars({8});
    const Record row = *DM4->yuserADO.findByRowId(SaveFastOwner(o).rowId);
    EXPECT_EQ(row.value(u"kzqname1") + row.value(u"kzqno1") + row.value(u"地下楼层1") + row.value(u"顶层楼层1"),
              QStringLiteral("A3230"));
    EXPECT_EQ(row.value(u"lc1"), chars({8}));
    EXPECT_EQ(row.value(u"限制类型") + row.value(u"有效日期"), QStringLiteral("00"));
    // Slots 2 to 8 are empty but carry 5 below and 75 on top as floor counts.
    for (int n = 2; n <= 8; ++n) {
        const QString k = QString::number(n);
        EXPECT_EQ(row.value("kzqname" + k) + row.value("kzqno" + k) + row.value("lc" + k) + row.value("auto" + k), "");
        EXPECT_EQ(row.value("地下楼层" + k) + "/" + row.value("顶层楼层" + k), QStringLiteral("5/75"));
    }
    o.cardNo = QStringLiteral("9");
    o.dateLimit = true;
    o.date = QStringLiteral("2026/01/01");
    const Record dated = *DM4->yuserADO.findByRowId(SaveFastOwner(o).rowId);
    // A date limit sets 限制类型 to "01" and stores the date.
    EXPECT_EQ(dated.value(u"限制类型") + dated.value(u"有效日期"), QStringLiteral("012026/01/01"));
    // The owner starts with 注销 "1", an empty 住址 and an empty 星期限制.
    EXPECT_EQ(dated.value(u"注销") + dated.value(u"住址") + dated.value(u"星期限制"), QStringLiteral("1"));
}

} // namespace
