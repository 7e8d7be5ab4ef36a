// Page 发卡记录: deleting ticked records, rights, search and refresh.
#include "CardRecordPage.h"
#include "CardRecords.h"
#include "MainCardHost.h"
#include "ReaderWindowFixture.h"
#include "ReportList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture for the card-record page. It keeps five rows in the record table: cards 1, 2, 3, 3 and
// 65001. The two card-3 rows are identical in every column the test sets, so only their row ids
// tell them apart.
class CardRecordPageTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that DM4 and its record table exist before any rows are
        // appended.
        MainWindowFixture::SetUp();
        // Card, date, time, name; two records share all three keys.
        const char* rows[][4] = {{"1", "2026/12/01", "08:00:00", "张三"}, {"2", "2026/12/01", "09:00:00", "李四"},
                                 {"3", "2026/12/02", "08:00:00", "王五"}, {"3", "2026/12/02", "08:00:00", "王五"},
                                 {"65001", "2026/12/03", "10:00:00", "张三"}};
        for (const auto& r : rows) {
            // Each row starts from newRecord, gets its four columns and a 注销 of "1", and is then
            // appended, giving the five rows in the order listed above.
            Record row = DM4->RecordADO.newRecord();
            row.setValue(u"卡号", QString::fromUtf8(r[0]));
            row.setValue(u"缴费日期", QString::fromUtf8(r[1]));
            row.setValue(u"缴费时间", QString::fromUtf8(r[2]));
            row.setValue(u"姓名", QString::fromUtf8(r[3]));
            row.setValue(u"注销", QStringLiteral("1"));
            DM4->RecordADO.append(row);
        }
    }
    TCardRecordPage& page() { return *main->cardRecordPage; }
    ReportModel& list() { return page().spSkinListView1->items(); }
    // Reads column c of every list row, top to bottom. Column 2 holds the card number, as the full
    // row checked in the search test shows.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < list().rowCount(); ++r)
            out << list().cell(r, c);
        return out;
    }
    // Reads the card number of every stored record, in the order findAll returns them. This is
    // what the table holds, not what the list shows.
    QStringList storedCards()
    {
        QStringList out;
        for (const Record& r : DM4->RecordADO.findAll())
            out << r.value(u"卡号");
        return out;
    }
    // Chooses the condition, types the text and clicks the search button. Condition 0 compares
    // card numbers, 1 compares dates and 2 compares names.
    void search(int condition, const QString& text)
    {
        page().spSkinComboBox1->setCurrentIndex(condition);
        page().spSkinEdit3->setText(text);
        QTest::mouseClick(page().spSkinButton6, Qt::LeftButton);
    }
};

// Delete removes the ticked rows' records without asking first. Rows whose record has already gone
// also leave the list. Without the right, delete refuses and keeps every tick.
TEST_F(CardRecordPageTest, TickedRowsAreDeletedTheRestKeepTheirTicks)
{
    open();
    EXPECT_EQ(page().spSkinComboBox1->currentText(), QStringLiteral("用户卡号"));
    EXPECT_FALSE(page().spSkinButton5->icon().isNull());
    EXPECT_FALSE(page().spSkinButton6->icon().isNull());
    ASSERT_EQ(list().rowCount(), 5);
    list().setChecked(0, true);
    list().setChecked(3, true); // one of the two identical records
    list().setChecked(4, true);
    // Removes card 65001 behind the page's back, so ticked row 4 points at a record that is
    // already gone when delete runs.
    DM4->RecordADO.remove(*DM4->RecordADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("65001")}}));
    QTest::mouseClick(page().spSkinButton4, Qt::LeftButton);
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_TRUE(messages.shown().isEmpty()); // no question
    // Ticks 0, 3 and 4 remove card 1, one of the two card-3 records and the missing 65001. Cards 2
    // and 3 are left.
    EXPECT_EQ(storedCards(), (QStringList{"2", "3"}));
    // The row whose record was already gone leaves the list too.
    EXPECT_EQ(column(2), (QStringList{"2", "3"}));

    list().setChecked(1, true);
    messages.clear();
    // With right "0" the click only shows the no-permission message. Nothing is deleted and the
    // tick on row 1 stays.
    LoginUserRight = QStringLiteral("0");
    QTest::mouseClick(page().spSkinButton4, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"您没有权限操作，请使用管理员账户登录!"});
    EXPECT_EQ(storedCards(), (QStringList{"2", "3"}));
    EXPECT_TRUE(list().isChecked(1));
}

// A ticked row deletes the record it shows, also beside an identical one and for a row the list
// got right after a card was made.
TEST_F(CardRecordPageTest, EachTickedRowDeletesItsOwnRecord)
{
    open();
    // Rows 2 and 3 are the identical card-3 records; only their row ids differ.
    const qint64 first = list().rowId(2);
    const qint64 second = list().rowId(3);
    ASSERT_NE(first, second);
    Tuserinfo owner;
    owner.CardNo = QStringLiteral("3");
    owner.username = QStringLiteral("王五");
    MainCardHost host(*main);
    // A record made for a card is appended to the list directly. Its row must carry the new
    // record's row id, so that ticking it finds that record.
    host.appendCardRecordRow(AddUserCardRecord(owner));
    ASSERT_EQ(list().rowCount(), 6);
    const qint64 made = list().rowId(5);
    ASSERT_TRUE(DM4->RecordADO.findByRowId(made));
    list().setChecked(3, true);
    list().setChecked(5, true);
    // Ticking rows 3 and 5 deletes exactly `second` and `made`. `first` stays even though it
    // equals `second` in every shown column. Six rows minus two leaves four.
    QTest::mouseClick(page().spSkinButton4, Qt::LeftButton);
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_TRUE(DM4->RecordADO.findByRowId(first));
    EXPECT_FALSE(DM4->RecordADO.findByRowId(second));
    EXPECT_FALSE(DM4->RecordADO.findByRowId(made));
    EXPECT_EQ(list().rowCount(), 4);
}

TEST_F(CardRecordPageTest, AFailingDeleteLeavesTableListAndTicks)
{
    open();
    // The trigger aborts any delete of a card-1 record. Ticking rows 0 and 2 therefore fails
    // partway.
    DM4->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON CardRecord WHEN old.\"卡号\" = '1' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    list().setChecked(0, true);
    list().setChecked(2, true);
    QTest::mouseClick(page().spSkinButton4, Qt::LeftButton);
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors().front().contains(QStringLiteral("refused")));
    // One error containing the trigger's text is shown. All five records are still stored, card 3
    // included, so the whole delete is undone and not just the refused row. The list and both
    // ticks stay too.
    EXPECT_EQ(storedCards(), (QStringList{"1", "2", "3", "3", "65001"}));
    EXPECT_EQ(list().rowCount(), 5);
    EXPECT_TRUE(list().isChecked(0));
    EXPECT_TRUE(list().isChecked(2));
}

TEST_F(CardRecordPageTest, SearchComparesWholeTextsOfTheChosenColumn)
{
    open();
    // An empty search text shows a prompt captioned 提示 and leaves all five rows.
    search(0, QString());
    EXPECT_EQ(messages.texts(), QStringList{"请选输入用户卡号!"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(list().rowCount(), 5);

    // Matching compares the whole cell text. A trailing space, another date separator or part of a
    // name each find nothing.
    const struct {
        int condition;
        const char* text;
        QStringList cards;
    } cases[] = {{0, "3", {"3", "3"}},
                 {0, "3 ", {}},
                 {1, "2026/12/01", {"1", "2"}},
                 {1, "2026-12-01", {}},
                 {2, "张三", {"1", "65001"}},
                 {2, "张", {}}};
    for (const auto& c : cases) {
        search(c.condition, QString::fromUtf8(c.text));
        EXPECT_EQ(column(2), c.cards) << c.text;
    }
    search(2, QStringLiteral("张三"));
    // Full layout of a row: date, time, card, name, then six more columns. For these rows the
    // sixth column reads 否.
    EXPECT_EQ(list().row(0), (QStringList{"2026/12/01", "08:00:00", "1", "张三", "", "否", "", "", "", ""}));

    // Refresh shows all five rows again after a filtering search.
    QTest::mouseClick(page().spSkinButton5, Qt::LeftButton);
    EXPECT_EQ(list().rowCount(), 5);
}

} // namespace
