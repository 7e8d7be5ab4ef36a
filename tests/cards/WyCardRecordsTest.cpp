// Property-staff card rows: the number proposal, the list rows, the look-up of one card and the
// card-issue record of an issued property card.
#include "WyCardRecords.h"
#include "CardRecords.h"
#include "CardsFixture.h"
#include "LoginSession.h"
#include "RegionalFormat.h"

using namespace cardtest;

namespace {

// Only the number, the cancel state, the end date and the name vary. The other list columns get
// fixed texts that the list test checks cell by cell.
void addWyCard(const QString& number, const QString& cancelled = QStringLiteral("0"),
               const QString& until = QString(), const QString& name = QStringLiteral("赵六"))
{
    Record row = DM4->wuyeADO.newRecord();
    row.setValue(u"卡号", number);
    row.setValue(u"持卡人姓名", name);
    row.setValue(u"持卡人电话", QStringLiteral("010-1234"));
    row.setValue(u"所属部门", QStringLiteral("保安部"));
    row.setValue(u"注销状态", cancelled);
    row.setValue(u"有效期至", until);
    row.setValue(u"备注", QStringLiteral("夜班"));
    DM4->wuyeADO.append(row);
}

// The range is inclusive, and every row is appended inside one DM4 transaction.
void addNumbers(int first, int last)
{
    DM4->transaction([&] {
        for (int n = first; n <= last; ++n)
            addWyCard(QString::number(n));
    });
}

TEST(WyCardRecords, ProposesTheLowestFreeNumber)
{
    // The proposal is the lowest unused number from 65001 up. 70000 lies outside the range and
    // blocks nothing, and a duplicate number counts once.
    const struct {
        std::vector<int> taken;
        int proposal;
    } cases[] = {
        {{}, 65001},
        {{65001, 65002, 65004}, 65003},
        {{65002, 65003}, 65001},
        {{70000}, 65001},
        {{65001, 65001}, 65002}, // duplicates from elsewhere
    };
    for (const auto& c : cases) {
        TempDatabase db;
        for (int n : c.taken)
            addWyCard(QString::number(n));
        EXPECT_EQ(GetNewWyCardNo(), c.proposal) << c.taken.size();
    }
}

TEST(WyCardRecords, NumbersAreComparedByValue)
{
    // Rows written elsewhere: a number with a leading zero or a sign is the card of its value,
    // as the card builder converts it; a text that is not a number holds none.
    TempDatabase db;
    // 065001, +65002 and 0065003 take 65001-65003. The texts with a trailing letter or a leading
    // space, and the empty one, take no number, so 65004 is proposed.
    for (const char* n : {"065001", "+65002", "0065003", "65004x", " 65005", ""})
        addWyCard(QString::fromUtf8(n));
    EXPECT_EQ(GetNewWyCardNo(), 65004);
    for (int n : {65001, 65002, 65003})
        EXPECT_TRUE(wyCardNoTaken(n)) << n;
    // 0 and 650010 are not taken, so no row's text matches them by value.
    for (int n : {65004, 65005, 0, 65001 * 10})
        EXPECT_FALSE(wyCardNoTaken(n)) << n;
}

TEST(WyCardRecords, AllNumbersTakenProposes65501AndAnOverlongTableNothing)
{
    TempDatabase db;
    // With all 500 numbers from 65001 to 65500 taken, the proposal is 65501. Adding 1..65001
    // brings the table to 500 + 65001 = 65501 rows, and then the proposal is 0.
    addNumbers(65001, 65500);
    EXPECT_EQ(GetNewWyCardNo(), 65501);
    addNumbers(1, 65001); // 65501 rows
    EXPECT_EQ(GetNewWyCardNo(), 0);
}

TEST(WyCardRecords, ListRowsKeepEveryCellInItsColumn)
{
    TempDatabase db;
    addWyCard(QStringLiteral("65001"), QStringLiteral("1"), QStringLiteral("2030/12/31"));
    addWyCard(QStringLiteral("65002"), QStringLiteral("0"));
    addWyCard(QStringLiteral("65003"), QString());
    addWyCard(QStringLiteral("65004"), QStringLiteral("x"));
    const WyCardList list = LoadWyCardList();
    ASSERT_EQ(list.rows.size(), 4u);
    // Cell 4 is the cancel state: 1 shows 是 and 0 shows 否. An empty state stays empty, and any
    // other text is shown as stored.
    EXPECT_EQ(list.rows[0], (QStringList{"65001", "赵六", "010-1234", "保安部", "是", "2030/12/31", "夜班"}));
    EXPECT_EQ(list.rows[1][4], QStringLiteral("否"));
    EXPECT_EQ(list.rows[2][4], QString());
    EXPECT_EQ(list.rows[3][4], QStringLiteral("x"));
    for (size_t i = 0; i < list.rows.size(); ++i) {
        EXPECT_EQ(list.rows[i].size(), 7);
        // rowIds runs parallel to rows, so each id leads back to the row with the same card
        // number.
        EXPECT_EQ(DM4->wuyeADO.findByRowId(list.rowIds[i])->value(u"卡号"), list.rows[i][0]);
    }
    // A partial number matches no row.
    EXPECT_EQ(SearchWyCardList(QStringLiteral("卡号"), QStringLiteral("6500")).rows.size(), 0u);
}

TEST(WyCardRecords, LookUpFillsOrEmptiesTheRecordButNeverTheRemarks)
{
    TempDatabase db;
    addWyCard(QStringLiteral("65001"), QStringLiteral("1"), QStringLiteral("2030/12/31"));
    Twycardinfo info;
    info.beizhu = QStringLiteral("kept");
    // A hit returns a non-negative value and fills the card's fields. The remarks it was given
    // stay as they were.
    EXPECT_GE(GetWyCardInfo(QStringLiteral("65001"), info), 0);
    EXPECT_EQ(info.CardNo, QStringLiteral("65001"));
    EXPECT_EQ(info.zhuxiao, QStringLiteral("1"));
    EXPECT_EQ(info.youxiaoqi, QStringLiteral("2030/12/31"));
    EXPECT_EQ(info.beizhu, QStringLiteral("kept"));

    // A miss returns -1 and empties the other fields, but keeps the remarks.
    EXPECT_EQ(GetWyCardInfo(QStringLiteral("65009"), info), -1);
    EXPECT_TRUE(info.CardNo.isEmpty());
    EXPECT_TRUE(info.username.isEmpty());
    EXPECT_TRUE(info.zhuxiao.isEmpty());
    EXPECT_EQ(info.beizhu, QStringLiteral("kept"));
}

TEST(WyCardRecords, IssueRecordsAsStoredAndAsAReloadShowsThem)
{
    TempDatabase db;
    // The fixed clock gives the record a known date and time. LoginUserName supplies the last
    // cell.
    FixedClock clock(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));
    Clock::install(&clock);
    LoginUserName = QStringLiteral("admin");
    const struct {
        const char* zhuxiao;
        const char* until;
        const char* stored;
        const char* dateLimit;
        const char* shown;
    } cases[] = {
        {"0", "2030/12/31", "1", "2030/12/31", "否"},
        {"0", "", "1", "无限制", "否"},
        {"1", "", "0", "无限制", "已注销"},
        {"2", "", "0", "无限制", "已注销"}, // a state written elsewhere counts as cancelled
    };
    for (const auto& c : cases) {
        // The fields in order are: number, name, phone, department, cancel state, end date and
        // remarks.
        Twycardinfo info{"65001", "赵六", "010-1234", "保安部", c.zhuxiao, c.until, ""};
        const QStringList listRow = AddWyCardRecord(info).cells;
        const QStringList expected = {"2025/03/07", "14:05:09", "65001",  "赵六", "保安部",
                                      QString::fromUtf8(c.shown), "无限制", QString::fromUtf8(c.dateLimit),
                                      "", "admin"};
        EXPECT_EQ(listRow, expected) << c.zhuxiao << c.until;
    }
    const auto reloaded = LoadCardRecordList();
    // Reloading yields one row per issued card. Each stored row, turned back into list cells,
    // equals the reloaded row, and its 创建时间 is empty.
    ASSERT_EQ(reloaded.size(), std::size(cases));
    QList<Record> rows = DM4->RecordADO.findAll();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(rows[i].value(u"注销"), QString::fromUtf8(cases[i].stored));
        EXPECT_EQ(rows[i].value(u"创建时间"), QString());
        EXPECT_EQ(cardRecordListRow(rows[i]), reloaded[size_t(i)].cells());
    }
    // The clock is uninstalled so that later tests do not read the fixed time.
    Clock::install(nullptr);
}

} // namespace
