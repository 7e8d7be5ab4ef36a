// Card-issue records: the owner card's row in full and the list rows loaded from the table.
#include "CardRecords.h"
#include "CardsFixture.h"
#include "LoginSession.h"
#include "RegionalFormat.h"

using namespace cardtest;

namespace {

// Every test in this fixture sees the same fixed clock and operator name. 缴费日期, 缴费时间 and 操作员 in
// the stored rows can therefore be compared with literals.
class CardRecordsTest : public testing::Test {
protected:
    CardRecordsTest() : clock(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)))
    {
        Clock::install(&clock);
        LoginUserName = QStringLiteral("admin");
    }
    // The clock is removed again, so tests outside this fixture are back on the real one.
    ~CardRecordsTest() override { Clock::install(nullptr); }

    // Every field of the owner is fixed except sftype and zhuxiao, which are the only inputs that
    // change the expected row.
    static Tuserinfo owner(const QString& sftype, const QString& zhuxiao)
    {
        Tuserinfo u;
        u.CardNo = QStringLiteral("17");
        u.username = QStringLiteral("王五");
        u.address = QStringLiteral("3栋502");
        u.zhuxiao = zhuxiao;
        u.sftype = sftype;
        u.cishu = QStringLiteral("30");
        u.Edate = QStringLiteral("2026/01/31");
        u.udate = QStringLiteral("2024/05/06");
        u.uctime = QStringLiteral("09:10:11");
        return u;
    }

    TempDatabase db;
    FixedClock clock;
};

TEST_F(CardRecordsTest, OwnerRowInFullAndItsListRow)
{
    // The first sftype character set to 1 shows the count (30), otherwise 无限制; the second shows
    // Edate, otherwise 无限制. A zhuxiao of "1" shows 否 and "0" shows 已注销.
    const struct {
        const char* sftype;
        const char* zhuxiao;
        const char* count;
        const char* date;
        const char* shown;
    } cases[] = {
        {"10", "1", "30", "无限制", "否"},
        {"01", "1", "无限制", "2026/01/31", "否"},
        {"11", "1", "30", "2026/01/31", "否"},
        {"", "1", "无限制", "无限制", "否"},
        {"00", "0", "无限制", "无限制", "已注销"}, // issued after confirming a cancelled owner
    };
    for (const auto& c : cases) {
        const CardRecordRow added =
            AddUserCardRecord(owner(QString::fromLatin1(c.sftype), QString::fromLatin1(c.zhuxiao)));
        const QStringList& listRow = added.cells;
        ASSERT_TRUE(DM4->RecordADO.findByRowId(added.rowId)) << c.sftype;
        // The list columns are payment date, payment time, card number, name, address, state,
        // count, valid-until, udate and uctime joined by a space, and the operator.
        const QStringList expected = {"2025/03/07", "14:05:09", "17", "王五", "3栋502",
                                      QString::fromUtf8(c.shown), QString::fromUtf8(c.count),
                                      QString::fromUtf8(c.date), "2024/05/06 09:10:11", "admin"};
        EXPECT_EQ(listRow, expected) << c.sftype;
    }

    const auto stored = DM4->RecordADO.findAll();
    // One row is stored per case, in case order, so the last row is the cancelled owner's.
    ASSERT_EQ(stored.size(), 5);
    const Record& last = stored.back();
    EXPECT_EQ(last.value(u"缴费日期"), QStringLiteral("2025/03/07"));
    EXPECT_EQ(last.value(u"缴费时间"), QStringLiteral("14:05:09"));
    EXPECT_EQ(last.value(u"注销"), QStringLiteral("0")); // stored as the owner's flag
    EXPECT_EQ(last.value(u"创建时间"), QStringLiteral("2024/05/06 09:10:11"));
    EXPECT_EQ(last.value(u"操作员"), QStringLiteral("admin"));

    // The loaded list shows the same rows, in table order, each with its database row.
    std::vector<qint64> rowIds;
    // The second argument receives one database row id per list row, in the same order as the
    // rows.
    const auto rows = LoadCardRecordList({}, &rowIds);
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(rowIds.size(), 5u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rowIds[i], stored[qsizetype(i)].rowId());
    // Row 0 is the "10" case, the only one whose count column shows 30. Row 4 is the "00"/"0"
    // case.
    EXPECT_EQ(rows[0].cell(6), QStringLiteral("30"));
    EXPECT_EQ(rows[4].cell(5), QStringLiteral("已注销"));
    EXPECT_EQ(rows[4].cells(), cardRecordListRow(last));
    EXPECT_EQ(cardRecordColumns().size(), 10);
}

TEST_F(CardRecordsTest, EmptyTableGivesNoRows) { EXPECT_TRUE(LoadCardRecordList().empty()); }

TEST_F(CardRecordsTest, OtherCancelledValuesShowAsValid)
{
    // A row with only 卡号 set and an empty 注销 must still load, and it shows as valid.
    Record row = DM4->RecordADO.newRecord();
    row.setValue(u"卡号", QStringLiteral("65001"));
    DM4->RecordADO.append(row); // a property card's row with an empty 注销
    const auto rows = LoadCardRecordList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cell(5), QStringLiteral("否"));
    EXPECT_EQ(rows[0].cell(2), QStringLiteral("65001"));
    // Columns with no stored value still produce cells, so every list row has all ten.
    EXPECT_EQ(rows[0].cellCount(), 10);
}

} // namespace
