// Page 黑名单 in the real main window: the elevator and owner lists, ticking, search, the capacity
// test and both buttons end to end against the simulated reader.
#include "BlacklistPage.h"
#include "Forms.h"
#include "MainWindowBase.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "SimCardNumbers.h"
#include "TickedLists.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testrows::addElevator;

class BlacklistPageTest : public ReaderWindowBase {
protected:
    void SetUp() override
    {
        ReaderWindowBase::SetUp();
        LoginUserRight = QStringLiteral("0"); // every operator may use the page
        sim.insertCard(SimCard{});
        addElevator(QStringLiteral("A"), QStringLiteral("3"));
        addElevator(QStringLiteral("B"), QStringLiteral("4"));
    }
    static void owner(const QString& cardNo, const char* flag, const char* slot1, const char* slot2 = "",
                      const char* name = "张三")
    {
        testrows::addOwner({{"卡号", cardNo}, {"姓名", QString::fromUtf8(name)}, {"注销", QString::fromLatin1(flag)},
                            {"kzqname1", QString::fromLatin1(slot1)}, {"kzqname2", QString::fromLatin1(slot2)}});
    }
    static QString flag(const QString& cardNo)
    {
        return DM4->yuserADO.findFirst({{QStringLiteral("卡号"), cardNo}})->value(u"注销");
    }

    TBlacklistPage& open()
    {
        ReaderWindowBase::open().mpc->setCurrentIndex(5);
        return page();
    }
    TBlacklistPage& page() { return *main->blacklistPage; }
    ReportModel& owners() { return page().KZQYZlist->items(); }
    ReportModel& blacklist() { return page().KZQHMDlist->items(); }

    static void click(ReportList* list, int row, int x = -1)
    {
        const QRect r = list->visualRect(list->items().index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, x < 0 ? r.center() : QPoint(r.left() + x, r.center().y()));
    }
    void chooseElevator(int row)
    {
        click(page().spSkinListViewKZQ, row);
        ASSERT_EQ(page().spSkinListViewKZQ->selectedRow(), row);
    }
    static QStringList captions(const ReportModel& list) { return listCaptions(list); }
    static QList<bool> ticks(const ReportModel& list)
    {
        QList<bool> out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.isChecked(r);
        return out;
    }
    static void tick(ReportModel& list, const QStringList& cardNos) { tickRows(list, cardNos); }
    QStringList cardNumbers() const { return blacklistCardNumbers(sim); }
};

TEST_F(BlacklistPageTest, ControlsAndTheElevatorList)
{
    TBlacklistPage& p = open();
    EXPECT_EQ(p.HMDSearchtj->currentText(), "姓名");
    EXPECT_EQ(p.HMDSearchtj->count(), 3);
    EXPECT_FALSE(p.spSkinButton17->icon().isNull());
    EXPECT_FALSE(p.refreshhmdKZQ->icon().isNull());
    EXPECT_EQ(p.spSkinButton40->text(), "加入黑名单");
    EXPECT_EQ(p.spSkinButton41->text(), "加入白名单");
    EXPECT_TRUE(p.hintLabel->text().startsWith("    若制作黑名单，"));
    EXPECT_EQ(p.spSkinListViewKZQ->items().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "电梯名称");
    EXPECT_EQ(captions(p.spSkinListViewKZQ->items()), QStringList({"3", "4"}));
    EXPECT_EQ(p.spSkinListViewKZQ->items().cell(1, 1), "B");

    // Entering the page refills the elevators and empties the owner lists.
    owner("1", "1", "A");
    chooseElevator(0);
    addElevator(QStringLiteral("C"), QStringLiteral("5"));
    main->mpcChange(5);
    EXPECT_EQ(captions(p.spSkinListViewKZQ->items()), QStringList({"3", "4", "5"}));
    EXPECT_EQ(owners().rowCount(), 0);
}

TEST_F(BlacklistPageTest, ElevatorClickSplitsItsOwners)
{
    owner("1", "1", "A");
    owner("2", "0", "B", "A");
    testrows::addOwner({{"卡号", "3"}, {"注销", "1"}, {"kzqname2", "A"}, {"kzqname5", "A"}}); // listed once
    owner("4", "2", "A");  // neither list
    owner("5", "1", "B");
    owner("6", "1", "a");  // exact text only
    open();
    chooseElevator(0);
    EXPECT_EQ(captions(owners()), QStringList({"1", "3"}));
    EXPECT_EQ(captions(blacklist()), QStringList({"2"}));
    EXPECT_EQ(owners().cell(0, 1), "张三");
    // An elevator written elsewhere without a name has no owners.
    testrows::addElevator(QString(), QStringLiteral("9"));
    owner("7", "1", "");
    main->mpcChange(5);
    chooseElevator(2);
    EXPECT_EQ(owners().rowCount(), 0);
    EXPECT_EQ(blacklist().rowCount(), 0);
}

TEST_F(BlacklistPageTest, AClickOnARowTogglesItsTickOnce)
{
    owner("1", "1", "A");
    owner("2", "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    click(p.KZQYZlist, 0);
    EXPECT_EQ(ticks(owners()), QList<bool>{true});
    EXPECT_EQ(p.KZQYZlist->selectedRow(), -1);
    click(p.KZQYZlist, 0, 8); // on the tick box
    EXPECT_EQ(ticks(owners()), QList<bool>{false});
    click(p.KZQYZlist, 0, 8);
    EXPECT_EQ(ticks(owners()), QList<bool>{true});
    click(p.KZQHMDlist, 0);
    EXPECT_EQ(ticks(blacklist()), QList<bool>{true});
}

TEST_F(BlacklistPageTest, SearchFindsOnlyValidOwnersOfTheElevatorByWholeText)
{
    owner("12", "1", "A", "", "王五");
    owner("13", "0", "A", "", "王五");
    owner("14", "1", "B", "", "王五");
    owner("15", "1", "A", "", "王五"); // the last row of the table
    TBlacklistPage& p = open();

    p.spSkinButton17->click();
    EXPECT_EQ(messages.last().text, "请选输入姓名!");
    EXPECT_EQ(messages.last().caption, "提示");
    p.HMDSearchCon->setText("王五");
    p.spSkinButton17->click();
    EXPECT_EQ(messages.last().text, "请选选择一部电梯!");

    chooseElevator(0);
    p.spSkinButton17->click();
    EXPECT_EQ(captions(owners()), QStringList({"12", "15"}));
    EXPECT_EQ(captions(blacklist()), QStringList({"13"})); // untouched

    p.HMDSearchtj->setCurrentIndex(-1);
    p.spSkinButton17->click();
    EXPECT_EQ(owners().rowCount(), 0);

    p.HMDSearchtj->setCurrentIndex(0);
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {{"12", {"12"}}, {"012", {}}, {" 12", {}}, {"15", {"15"}}, {"13", {}}, {"14", {}}};
    for (const auto& c : cases) {
        p.HMDSearchCon->setText(QString::fromUtf8(c.text));
        p.spSkinButton17->click();
        EXPECT_EQ(captions(owners()), c.found) << c.text;
    }

    // Refresh brings the elevator's valid owners back; the blacklist is not touched.
    blacklist().clear();
    p.refreshhmdKZQ->click();
    EXPECT_EQ(captions(owners()), QStringList({"12", "15"}));
    EXPECT_EQ(blacklist().rowCount(), 0);
    EXPECT_TRUE(messages.errors().isEmpty());
}

TEST_F(BlacklistPageTest, BlacklistingTicksWritesTheCardInReverseOrder)
{
    for (int n = 1; n <= 10; ++n)
        owner(QString::number(n), "1", "A");
    owner("20", "0", "A", "B");
    TBlacklistPage& p = open();
    chooseElevator(0);
    click(p.KZQYZlist, 2); // owner 3
    click(p.KZQYZlist, 4); // owner 5
    click(p.KZQYZlist, 8); // owner 9
    p.spSkinButton40->click();

    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_EQ(cardNumbers(), QStringList({"20", "9", "5", "3"}));
    EXPECT_EQ(captions(blacklist()), QStringList({"20", "9", "5", "3"}));
    EXPECT_EQ(captions(owners()), QStringList({"1", "2", "4", "6", "7", "8", "10"}));
    for (const char* n : {"3", "5", "9", "20"})
        EXPECT_EQ(flag(QString::fromLatin1(n)), "0") << n;
    EXPECT_EQ(flag("4"), "1");
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

TEST_F(BlacklistPageTest, AFailedBlacklistingPutsTheListsBack)
{
    for (int n = 1; n <= 4; ++n)
        owner(QString::number(n), "1", "A");
    owner("20", "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    tick(owners(), {"2", "4"});
    sim.removeCard();
    p.spSkinButton40->click();
    EXPECT_EQ(messages.texts(), QStringList{"没有检测到IC卡！"});
    EXPECT_EQ(captions(blacklist()), QStringList({"20"}));
    EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, false, false}));
    EXPECT_EQ(flag("2"), "1");
    EXPECT_EQ(flag("20"), "0");

    // A failing update (after the card was written) is reported and stores nothing either.
    sim.insertCard(SimCard{});
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName()))
        .exec("CREATE TRIGGER refuse4 BEFORE UPDATE ON UserIcinfo WHEN old.\"卡号\" = '4' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    tick(owners(), {"2", "4"});
    messages.clear();
    p.spSkinButton40->click();
    EXPECT_EQ(messages.errors().size(), 1);
    EXPECT_EQ(captions(blacklist()), QStringList({"20"}));
    EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(flag("2"), "1");
    EXPECT_EQ(main->ProgressBar1->value(), 0);

    // No elevator selected: the move is undone as well.
    p.spSkinListViewKZQ->clearSelectionAll();
    tick(owners(), {"1"});
    messages.clear();
    p.spSkinButton40->click();
    EXPECT_EQ(messages.texts(), QStringList{"请选择一部电梯"});
    EXPECT_EQ(captions(blacklist()), QStringList({"20"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, false, false}));
}

TEST_F(BlacklistPageTest, TheBlacklistNeverGrowsPastWhatOneCardCarries)
{
    const struct {
        int listed;
        int ticked;
        bool refused;
    } cases[] = {{88, 1, true}, {80, 9, true}, {87, 1, false}, {88, 0, false}}; // refusals first: no line traffic yet
    for (const auto& c : cases) {
        for (int n = 1; n <= c.listed; ++n)
            owner(QString::number(1000 + n), "0", "A");
        for (int n = 1; n <= 9; ++n)
            owner(QString::number(2000 + n), "1", "A");
        TBlacklistPage& p = open();
        chooseElevator(0);
        for (int r = 0; r < c.ticked; ++r)
            owners().setChecked(r, true);
        messages.clear();
        p.spSkinButton40->click();
        ASSERT_EQ(messages.shown().size(), 1);
        if (c.refused) {
            EXPECT_EQ(messages.last().text, "黑名单数量超出上限!") << c.listed << "+" << c.ticked;
            EXPECT_EQ(blacklist().rowCount(), c.listed);
            EXPECT_EQ(owners().rowCount(), 9);
            EXPECT_TRUE(sim.received().empty());
        } else {
            EXPECT_EQ(messages.last().text, "黑名单卡制作成功,请到对应电梯刷卡更新黑名单！");
            EXPECT_EQ(cardNumbers().size(), c.listed + c.ticked);
        }
        main.reset();
        QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("DELETE FROM UserIcinfo");
        sim.clearLog();
    }
}

TEST_F(BlacklistPageTest, EmptyListsAskForAnElevator)
{
    TBlacklistPage& p = open();
    chooseElevator(1);
    p.spSkinButton40->click();
    p.spSkinButton41->click();
    EXPECT_EQ(messages.texts(), QStringList({"请选中一部电梯!", "请选中一部电梯!"}));
    EXPECT_TRUE(sim.received().empty());
}

TEST_F(BlacklistPageTest, WhitelistingMovesTheTickedRowsAndRestoresThemOnFailure)
{
    owner("1", "1", "A");
    for (int n = 11; n <= 15; ++n)
        owner(QString::number(n), "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);

    // A failure after three rows were moved: they go back to the end of the blacklist.
    tick(blacklist(), {"11", "13", "14"});
    sim.removeCard();
    p.spSkinButton41->click();
    EXPECT_EQ(p.WhiteListMoveCount, 3);
    EXPECT_EQ(messages.texts(), QStringList{"没有检测到IC卡！"});
    EXPECT_EQ(captions(owners()), QStringList({"1"}));
    EXPECT_EQ(captions(blacklist()), QStringList({"12", "15", "11", "13", "14"}));
    EXPECT_EQ(ticks(blacklist()), QList<bool>({false, false, false, false, false}));
    EXPECT_EQ(flag("11"), "0");

    // Success: the card carries what is left, the moved owners are valid again.
    sim.insertCard(SimCard{});
    tick(blacklist(), {"15", "13"});
    messages.clear();
    p.spSkinButton41->click();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_EQ(cardNumbers(), QStringList({"12", "11", "14"}));
    EXPECT_EQ(captions(owners()), QStringList({"1", "13", "15"}));
    EXPECT_EQ(flag("13"), "1");
    EXPECT_EQ(flag("15"), "1");
    EXPECT_EQ(flag("12"), "0");

    // Everyone: an empty card.
    tick(blacklist(), {"12", "11", "14"});
    p.spSkinButton41->click();
    EXPECT_TRUE(cardNumbers().size() == 88 && cardNumbers().count("0") == 88);
    EXPECT_EQ(blacklist().rowCount(), 0);
    for (const char* n : {"11", "12", "14"})
        EXPECT_EQ(flag(QString::fromLatin1(n)), "1") << n;
}

} // namespace
