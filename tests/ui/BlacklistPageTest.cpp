// Page 黑名单 in the real main window: the elevator and owner lists, ticking, search, the capacity
// test and both buttons end to end against the simulated reader.
#include "BlacklistPage.h"
#include "Forms.h"
#include "MainWindowBase.h"
#include "OtherProgram.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "SelectionMoves.h"
#include "SimCardNumbers.h"
#include "TickedLists.h"
#include "Unwritable.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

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
    // Ticks the rows of these card numbers by clicking them, as the operator does.
    static void tick(ReportList* list, const QStringList& cardNos) { clickRows(list, cardNos); }
    static void setSectors(const char* last)
    {
        DM4->SyssetADO.editFirst([&](Record& r) { r.setValue(u"eSec", QString::fromLatin1(last)); });
    }
    QStringList cardNumbers() const { return blacklistCardNumbers(sim); }
    // The controller number in the header of the card last written.
    int cardController() const { return sim.card()->blocks[size_t(testblocks::cardBlock(0))][5]; }
    // 注销 of every owner, by card number.
    static QMap<QString, QString> flags()
    {
        QMap<QString, QString> out;
        DM4->yuserADO.forEach({}, {QStringLiteral("卡号"), QStringLiteral("注销")},
                              [&](const Record& r) { out.insert(r.value(u"卡号"), r.value(u"注销")); });
        return out;
    }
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

TEST_F(BlacklistPageTest, OnlyTheOperatorsClickOrSpaceTogglesATick)
{
    owner("1", "1", "A");
    owner("2", "1", "A");
    owner("3", "1", "A");
    owner("20", "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    ReportList* list = p.KZQYZlist;

    // A click on the row's text or on its tick box toggles the tick once; the row becomes current.
    click(list, 0);
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));
    EXPECT_EQ(list->selectedRow(), 0);
    click(list, 0, 8); // on the tick box
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, false}));
    click(list, 0, 8);
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));

    // Keyboard: the arrow keys only move the current row, Space toggles it.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(ticks(owners()), QList<bool>({true, true, false}));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));
    // A held Space toggles once.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(list, &repeat);
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));

    // A double click is two clicks; a press on one row released on another, or a right click, is
    // none.
    const auto centre = [&](int row) { return list->visualRect(owners().index(row, 0)).center(); };
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(1));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, centre(2));
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));

    // The program's own selection changes leave the ticks alone, also when the listed elevator is
    // selected anew and its owners are listed again.
    list->selectRow(2);
    list->clearSelectionAll();
    p.spSkinListViewKZQ->clearSelectionAll();
    p.spSkinListViewKZQ->selectRow(0);
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));

    click(p.KZQHMDlist, 0);
    EXPECT_EQ(ticks(blacklist()), QList<bool>{true});
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, false}));
}

// Reloading the lists (refresh, a search, a click on the listed elevator) keeps the ticks of the
// owners still listed; another elevator's owners start unticked.
TEST_F(BlacklistPageTest, ReloadsAndSearchesKeepTheOperatorsTicks)
{
    owner("1", "1", "A");
    owner("2", "1", "A");
    owner("3", "1", "A", "B");
    owner("20", "0", "A");
    owner("21", "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    click(p.KZQYZlist, 0);
    click(p.KZQYZlist, 2);
    click(p.KZQHMDlist, 1);

    p.refreshhmdKZQ->click();
    EXPECT_EQ(ticks(owners()), QList<bool>({true, false, true}));
    p.HMDSearchtj->setCurrentIndex(0);
    p.HMDSearchCon->setText("3");
    p.spSkinButton17->click();
    EXPECT_EQ(captions(owners()), QStringList{"3"});
    EXPECT_EQ(ticks(owners()), QList<bool>{true});
    p.refreshhmdKZQ->click(); // owner 1's row went with the search: it comes back unticked
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, true}));
    // A click on the elevator already selected lists all its owners again, as refresh does.
    p.spSkinButton17->click();
    EXPECT_EQ(captions(owners()), QStringList{"3"});
    chooseElevator(0);
    EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, true}));
    EXPECT_EQ(ticks(blacklist()), QList<bool>({false, true}));

    chooseElevator(1);
    EXPECT_EQ(captions(owners()), QStringList{"3"});
    EXPECT_EQ(ticks(owners()), QList<bool>{false});
    chooseElevator(0);
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, false}));
    EXPECT_EQ(ticks(blacklist()), QList<bool>({false, false}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Blacklisting removes the ticked rows; the owners who move up into their places keep their own
// (clear) ticks, so a second press writes the same blacklist again and adds nobody.
TEST_F(BlacklistPageTest, TheOwnerWhoMovesIntoABlacklistedRowStaysUnticked)
{
    for (int n = 1; n <= 5; ++n)
        owner(QString::number(n), "1", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    click(p.KZQYZlist, 1); // owner 2
    p.spSkinButton40->click();
    EXPECT_EQ(captions(owners()), QStringList({"1", "3", "4", "5"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, false, false}));
    EXPECT_EQ(ticks(blacklist()), QList<bool>{false});

    p.spSkinButton40->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList(2, "黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"));
    EXPECT_EQ(cardNumbers(), QStringList{"2"});
    EXPECT_EQ(captions(blacklist()), QStringList{"2"});
    for (const char* n : {"1", "3", "4", "5"})
        EXPECT_EQ(flag(QString::fromLatin1(n)), "1") << n;

    // The same by keyboard: the row that becomes current after the removal is not ticked.
    p.KZQYZlist->setFocus();
    click(p.KZQYZlist, 0);
    click(p.KZQYZlist, 0); // ticked and unticked again: owner 1 is current
    QTest::keyClick(p.KZQYZlist, Qt::Key_Down);
    QTest::keyClick(p.KZQYZlist, Qt::Key_Space); // owner 3
    messages.clear();
    p.spSkinButton40->click();
    EXPECT_EQ(captions(owners()), QStringList({"1", "4", "5"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, false}));
    p.spSkinButton40->click();
    EXPECT_EQ(cardNumbers(), QStringList({"2", "3"}));
    EXPECT_EQ(flag("4"), "1");
}

// Clicks on rows 2, 3 and 5 of the blacklist whitelist exactly those three owners.
TEST_F(BlacklistPageTest, WhitelistingTakesExactlyTheClickedRows)
{
    for (int n = 11; n <= 16; ++n)
        owner(QString::number(n), "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    click(p.KZQHMDlist, 1);
    click(p.KZQHMDlist, 2);
    click(p.KZQHMDlist, 4);
    EXPECT_EQ(ticks(blacklist()), QList<bool>({false, true, true, false, true, false}));
    p.spSkinButton41->click();

    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_EQ(cardNumbers(), QStringList({"11", "14", "16"}));
    EXPECT_EQ(captions(blacklist()), QStringList({"11", "14", "16"}));
    EXPECT_EQ(ticks(blacklist()), QList<bool>({false, false, false}));
    EXPECT_EQ(captions(owners()), QStringList({"15", "13", "12"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({false, false, false}));
    for (const char* n : {"12", "13", "15"})
        EXPECT_EQ(flag(QString::fromLatin1(n)), "1") << n;
    for (const char* n : {"11", "14", "16"})
        EXPECT_EQ(flag(QString::fromLatin1(n)), "0") << n;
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

// A failed blacklisting moves no row and keeps the operator's ticks, so the same click can be made
// again once the cause is gone.
TEST_F(BlacklistPageTest, AFailedBlacklistingLeavesTheListsAndTicksAsTheyWere)
{
    for (int n = 1; n <= 4; ++n)
        owner(QString::number(n), "1", "A");
    owner("20", "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    tick(p.KZQYZlist, {"2", "4"});
    sim.removeCard();
    p.spSkinButton40->click();
    EXPECT_EQ(messages.texts(), QStringList{"没有检测到IC卡！"});
    EXPECT_EQ(captions(blacklist()), QStringList({"20"}));
    EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({false, true, false, true}));
    EXPECT_EQ(flag("2"), "1");
    EXPECT_EQ(flag("20"), "0");

    // A failing update (after the card was written) is reported and stores nothing either.
    sim.insertCard(SimCard{});
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName()))
        .exec("CREATE TRIGGER refuse4 BEFORE UPDATE ON UserIcinfo WHEN old.\"卡号\" = '4' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    messages.clear();
    p.spSkinButton40->click();
    EXPECT_EQ(messages.errors().size(), 1);
    EXPECT_EQ(captions(blacklist()), QStringList({"20"}));
    EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({false, true, false, true}));
    EXPECT_EQ(flag("2"), "1");
    EXPECT_EQ(main->ProgressBar1->value(), 0);

    // No elevator selected (a Ctrl+click took the selection away; the lists stay): both buttons
    // refuse, nothing is sent and no row moves.
    QTest::mouseClick(p.spSkinListViewKZQ->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      rowCentre(p.spSkinListViewKZQ, 0));
    ASSERT_EQ(p.spSkinListViewKZQ->selectedRow(), -1);
    EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3", "4"}));
    tick(p.KZQYZlist, {"1"});
    tick(p.KZQHMDlist, {"20"});
    messages.clear();
    sim.clearReceived();
    p.spSkinButton40->click();
    p.spSkinButton41->click();
    EXPECT_EQ(messages.texts(), QStringList(2, "请选择一部电梯"));
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(captions(blacklist()), QStringList({"20"}));
    EXPECT_EQ(ticks(blacklist()), QList<bool>{true});
    EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(ticks(owners()), QList<bool>({true, true, false, true}));
    EXPECT_EQ(flag("1"), "1");
    EXPECT_EQ(flag("20"), "0");
}

// The blacklist never grows past what the card carries on the configured sectors, and
// whitelisting may not leave more than that either. A refusal comes before any row moves: the
// lists and the operator's ticks stay as they were, nothing is sent and nothing stored.
TEST_F(BlacklistPageTest, TheBlacklistNeverGrowsPastWhatTheCardCarries)
{
    const struct {
        const char* eSec;
        int listed;  // blacklisted owners
        int clicked; // rows clicked: owners to blacklist, or with whitelist blacklist rows to whitelist
        bool whitelist;
        bool refused;
    } cases[] = {
        {"5", 88, 1, false, true},  {"5", 80, 9, false, true},  {"3", 60, 5, false, true},
        {"2", 40, 1, false, true},  {"5", 92, 3, true, true},   {"3", 66, 1, true, true},
        {"5", 87, 1, false, false}, {"5", 88, 0, false, false}, {"3", 60, 4, false, false},
        {"2", 39, 1, false, false}, {"5", 92, 4, true, false},  {"3", 66, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sectors 1-" << c.eSec << ", " << c.listed
                                        << (c.whitelist ? " - " : " + ") << c.clicked);
        setSectors(c.eSec);
        for (int n = 1; n <= c.listed; ++n)
            owner(QString::number(1000 + n), "0", "A");
        for (int n = 1; n <= 9; ++n)
            owner(QString::number(2000 + n), "1", "A");
        TBlacklistPage& p = open();
        chooseElevator(0);
        ReportList* clickedList = c.whitelist ? p.KZQHMDlist : p.KZQYZlist;
        for (int r = 0; r < c.clicked; ++r)
            click(clickedList, r);
        const QList<bool> ticksBefore = ticks(clickedList->items());
        QString flagsBefore;
        for (int n = 1; n <= c.listed; ++n)
            flagsBefore += flag(QString::number(1000 + n));
        messages.clear();
        sim.clearLog();
        sim.clearReceived();
        (c.whitelist ? p.spSkinButton41 : p.spSkinButton40)->click();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.errors().isEmpty());
        if (c.refused) {
            EXPECT_EQ(messages.last().text, "黑名单数量超出上限!");
            EXPECT_EQ(messages.last().caption, "提示");
            EXPECT_EQ(blacklist().rowCount(), c.listed);
            EXPECT_EQ(owners().rowCount(), 9);
            EXPECT_EQ(ticks(clickedList->items()), ticksBefore);
            EXPECT_TRUE(sim.received().empty());
            QString flagsAfter;
            for (int n = 1; n <= c.listed; ++n)
                flagsAfter += flag(QString::number(1000 + n));
            EXPECT_EQ(flagsAfter, flagsBefore);
            EXPECT_EQ(flag("2001"), "1");
        } else {
            EXPECT_EQ(messages.last().text, "黑名单卡制作成功,请到对应电梯刷卡更新黑名单！");
            // Places outside the range were never written and read as 0.
            EXPECT_EQ(cardNumbers().size() - cardNumbers().count("0"),
                      c.whitelist ? c.listed - c.clicked : c.listed + c.clicked);
        }
        main.reset();
        QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("DELETE FROM UserIcinfo");
        sim.insertCard(SimCard{});
    }
}

// Card number 65535 (a row written elsewhere) cannot go on the card: an error box, no success box,
// nothing written or stored, the lists put back.
TEST_F(BlacklistPageTest, CardNumber65535IsRefused)
{
    owner("65535", "1", "A");
    owner("7", "1", "A");
    owner("20", "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    tick(p.KZQYZlist, {"65535"});
    p.spSkinButton40->click();
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors().first().contains("65535")) << messages.errors().first().toStdString();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(captions(blacklist()), QStringList{"20"});
    EXPECT_EQ(captions(owners()), QStringList({"65535", "7"}));
    EXPECT_EQ(flag("65535"), "1");
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

// Owners whose 注销 is neither "0" nor "1" (rows written elsewhere) stand in neither list, are not
// found by a search and keep their value through blacklisting and whitelisting at their elevator.
TEST_F(BlacklistPageTest, OwnersOfAnUnknownStateStayInNeitherList)
{
    const char* const odd[] = {"2", "", " 1", "1 ", "01", "0 ", "00", "否"};
    int n = 100;
    for (const char* value : odd)
        testrows::addOwner(
            {{"卡号", QString::number(n++)}, {"注销", QString::fromUtf8(value)}, {"kzqname1", "A"}});
    testrows::addOwner({{"卡号", QString::number(n)}, {"注销", "1"}, {"kzqname1", "A"}});
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName()))
        .exec(QStringLiteral("UPDATE UserIcinfo SET \"注销\" = NULL WHERE \"卡号\" = '%1'").arg(n)); // NULL
    owner("1", "1", "A");
    owner("2", "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    EXPECT_EQ(captions(owners()), QStringList{"1"});
    EXPECT_EQ(captions(blacklist()), QStringList{"2"});
    p.refreshhmdKZQ->click();
    EXPECT_EQ(captions(owners()), QStringList{"1"});
    p.HMDSearchtj->setCurrentIndex(0);
    for (int k = 100; k <= n; ++k) {
        p.HMDSearchCon->setText(QString::number(k));
        p.spSkinButton17->click();
        EXPECT_EQ(owners().rowCount(), 0) << k;
    }

    chooseElevator(0);
    tick(p.KZQYZlist, {"1"});
    p.spSkinButton40->click();
    tick(p.KZQHMDlist, {"2"});
    p.spSkinButton41->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(cardNumbers(), QStringList{"1"});
    n = 100;
    for (const char* value : odd)
        EXPECT_EQ(flag(QString::number(n++)), QString::fromUtf8(value)) << value;
    QSqlQuery stillNull(QSqlDatabase::database(db.dm().connectionName()));
    stillNull.exec(QStringLiteral("SELECT \"注销\" IS NULL FROM UserIcinfo WHERE \"卡号\" = '%1'").arg(n));
    ASSERT_TRUE(stillNull.next());
    EXPECT_TRUE(stillNull.value(0).toBool());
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

TEST_F(BlacklistPageTest, WhitelistingMovesTheTickedRowsOnlyOnceTheCardIsWritten)
{
    owner("1", "1", "A");
    for (int n = 11; n <= 15; ++n)
        owner(QString::number(n), "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);

    // A failure with three rows ticked: they stay where they are, ticked.
    tick(p.KZQHMDlist, {"11", "13", "14"});
    sim.removeCard();
    p.spSkinButton41->click();
    EXPECT_EQ(messages.texts(), QStringList{"没有检测到IC卡！"});
    EXPECT_EQ(captions(owners()), QStringList({"1"}));
    EXPECT_EQ(captions(blacklist()), QStringList({"11", "12", "13", "14", "15"}));
    EXPECT_EQ(ticks(blacklist()), QList<bool>({true, false, true, true, false}));
    EXPECT_EQ(flag("11"), "0");

    // The same click with a card: the card carries what is left, the moved owners are valid again.
    sim.insertCard(SimCard{});
    messages.clear();
    p.spSkinButton41->click();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_EQ(cardNumbers(), QStringList({"12", "15"}));
    EXPECT_EQ(captions(owners()), QStringList({"1", "14", "13", "11"}));
    EXPECT_EQ(captions(blacklist()), QStringList({"12", "15"}));
    for (const char* n : {"11", "13", "14"})
        EXPECT_EQ(flag(QString::fromLatin1(n)), "1") << n;
    EXPECT_EQ(flag("12"), "0");

    // Everyone: an empty card.
    tick(p.KZQHMDlist, {"12", "15"});
    p.spSkinButton41->click();
    EXPECT_TRUE(cardNumbers().size() == 88 && cardNumbers().count("0") == 88);
    EXPECT_EQ(blacklist().rowCount(), 0);
    for (const char* n : {"12", "15"})
        EXPECT_EQ(flag(QString::fromLatin1(n)), "1") << n;
}

// Every way a click on 加入黑名单 or 加入白名单 ends without a card written and stored leaves both
// lists as the operator left them: the same rows, in the same order, each with its own tick, and
// the owner table as it was. Where the cause can simply go away (another program lets go of the
// database, the database can be written again, a card is put on the reader), the same click then
// makes the card with the ticks the operator left.
class BlacklistRefusalTest;
struct Refusal {
    const char* name;
    void (BlacklistRefusalTest::*stored)(); // before the page opens: a value written elsewhere
    void (BlacklistRefusalTest::*cause)();  // once the rows are ticked, before the click
    QStringList texts;                      // the boxes shown, error boxes aside ("{dir}": the database's)
    const char* error;                      // a piece of the one error box, or none
    bool readerAsked;                       // the click got as far as the reader
    bool blacklistOnly;                     // 加入白名单 cannot end this way
    void (BlacklistRefusalTest::*gone)() = nullptr; // takes the cause away, where that is simple
};

inline void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.name; }

class BlacklistRefusalTest : public BlacklistPageTest,
                             public testing::WithParamInterface<std::tuple<Refusal, bool>> {
public:
    void deselectElevator()
    {
        QTest::mouseClick(page().spSkinListViewKZQ->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          rowCentre(page().spSkinListViewKZQ, 0));
        ASSERT_EQ(page().spSkinListViewKZQ->selectedRow(), -1);
    }
    void searchFindsNobody()
    {
        page().HMDSearchCon->setText(QStringLiteral("无此人"));
        page().spSkinButton17->click();
        ASSERT_EQ(owners().rowCount(), 0);
    }
    void oneSector() { setSectors("1"); } // 16 numbers: fewer than the blacklist holds
    void sectorThatIsNoNumber()
    {
        DM4->SyssetADO.editFirst([](Record& r) { r.setValue(u"sSec", QStringLiteral("x")); });
    }
    void elevatorNumberThatIsNoNumber()
    {
        sql("UPDATE controlinfo SET ControlNo = '3a' WHERE ControlName = 'A'");
    }
    void blacklistedCardNumberPastTheCard() { owner(QStringLiteral("65535"), "0", "A"); }
    void noCard() { sim.removeCard(); }
    void flagsThatCannotBeStored()
    {
        sql("CREATE TRIGGER refuse BEFORE UPDATE ON UserIcinfo BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    void heldForWriting() { heldBy(OtherProgram::Hold::Write); }
    void heldForReading() { heldBy(OtherProgram::Hold::Read); }
    void heldExclusively() { heldBy(OtherProgram::Hold::Exclusive); }
    void otherProgramLetsGo() { other.reset(); }
    void openedReadOnly() { unwritable.emplace(db, Unwritable::Way::ReadOnlyOpen); }
    void writableAgain() { unwritable.reset(); }
    void cardPutOnTheReader() { sim.insertCard(SimCard{}); }

protected:
    void SetUp() override
    {
        BlacklistPageTest::SetUp();
        db.open(150); // a busy stop comes after this wait
    }
    void TearDown() override
    {
        unwritable.reset();
        other.reset();
        BlacklistPageTest::TearDown();
    }
    void heldBy(OtherProgram::Hold how)
    {
        other.emplace(db.path());
        other->hold(how);
    }
    void sql(const char* statement)
    {
        QSqlQuery q(QSqlDatabase::database(db.dm().connectionName()));
        ASSERT_TRUE(q.exec(QString::fromUtf8(statement))) << statement;
    }
    // Every column of every owner row.
    QStringList ownerRows()
    {
        QStringList rows;
        QSqlQuery q(QSqlDatabase::database(db.dm().connectionName()));
        EXPECT_TRUE(q.exec("SELECT * FROM UserIcinfo ORDER BY rowid"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    std::optional<OtherProgram> other;
    std::optional<Unwritable> unwritable;
};

const QString Busy = QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次制卡已停止："
                                    "没有写卡，也没有保存任何数据。请关闭使用该文件的其他程序（如另一个本系统、"
                                    "备份或数据库查看工具）后重试。");
const QString ReadOnly = QStringLiteral("数据库文件 CardDbase.mdb (目录 {dir}) 不能写入，本次制卡已停止：没有写卡，"
                                        "也没有保存任何数据。请让本系统能写入该文件和它所在的目录（检查两者的"
                                        "权限，以及磁盘是否以只读方式挂载）后重试。");

using R = BlacklistRefusalTest;
const Refusal Refusals[] = {
    {"NoElevatorSelected", nullptr, &R::deselectElevator, {"请选择一部电梯"}, nullptr, false, false},
    {"NoOwnerListed", nullptr, &R::searchFindsNobody, {"请选中一部电梯!"}, nullptr, false, true},
    {"MoreThanTheCardCarries", nullptr, &R::oneSector, {"黑名单数量超出上限!"}, nullptr, false, false},
    {"ASettingThatIsNoNumber", nullptr, &R::sectorThatIsNoNumber, {}, "x", false, false},
    {"AnElevatorNumberThatIsNoNumber", &R::elevatorNumberThatIsNoNumber, nullptr, {}, "3a", false, false},
    {"ACardNumberTheCardCannotCarry", &R::blacklistedCardNumberPastTheCard, nullptr, {}, "65535", false, false},
    {"NoCardOnTheReader", nullptr, &R::noCard, {"没有检测到IC卡！"}, nullptr, true, false, &R::cardPutOnTheReader},
    {"FlagsNotStoredAfterTheWrite", nullptr, &R::flagsThatCannotBeStored, {}, "IC卡已写入", true, false},
    {"DatabaseHeldForWriting", nullptr, &R::heldForWriting, {Busy}, nullptr, false, false, &R::otherProgramLetsGo},
    {"DatabaseHeldForReading", nullptr, &R::heldForReading, {Busy}, nullptr, false, false, &R::otherProgramLetsGo},
    {"DatabaseHeldExclusively", nullptr, &R::heldExclusively, {Busy}, nullptr, false, false, &R::otherProgramLetsGo},
    {"DatabaseCannotBeWritten", nullptr, &R::openedReadOnly, {ReadOnly}, nullptr, false, false, &R::writableAgain},
};

std::vector<std::tuple<Refusal, bool>> refusalsOfEachButton()
{
    std::vector<std::tuple<Refusal, bool>> out;
    for (const Refusal& r : Refusals)
        for (const bool whitelist : {false, true})
            if (!(whitelist && r.blacklistOnly))
                out.emplace_back(r, whitelist);
    return out;
}

TEST_P(BlacklistRefusalTest, LeavesBothListsAndEveryTickAsTheyWere)
{
    const auto& [c, whitelist] = GetParam();
    for (int n = 1; n <= 4; ++n)
        owner(QString::number(n), "1", "A");
    for (int n = 20; n <= 37; ++n) // more than one sector's card carries
        owner(QString::number(n), "0", "A");
    owner("50", "1", "B");
    if (c.stored)
        (this->*c.stored)();
    TBlacklistPage& p = open();
    chooseElevator(0);
    clickRows(p.KZQYZlist, {"2", "4"}, true); // on the tick boxes
    clickRows(p.KZQHMDlist, {"21"});          // on the row's text
    const QStringList rowsBefore = ownerRows(); // while the database can be read
    if (c.cause)
        (this->*c.cause)();
    const QStringList ownersBefore = listState(owners());
    const QStringList blacklistBefore = listState(blacklist());
    ASSERT_EQ(blacklistBefore.filter("[x]").size(), 1);
    messages.clear();
    sim.clearReceived();

    QPushButton* button = whitelist ? p.spSkinButton41 : p.spSkinButton40;
    QTest::mouseClick(button, Qt::LeftButton);
    QStringList texts = c.texts;
    texts.replaceInStrings(QStringLiteral("{dir}"), db.dir());
    EXPECT_EQ(messages.texts(), texts);
    if (c.error) {
        ASSERT_EQ(messages.errors().size(), 1);
        EXPECT_TRUE(messages.errors().first().contains(QString::fromUtf8(c.error)))
            << messages.errors().first().toStdString();
    } else {
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    }
    EXPECT_EQ(listState(owners()), ownersBefore);
    EXPECT_EQ(listState(blacklist()), blacklistBefore);
    EXPECT_EQ(sim.received().empty(), !c.readerAsked);
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    if (!c.gone) {
        EXPECT_EQ(ownerRows(), rowsBefore);
        return;
    }

    (this->*c.gone)();
    EXPECT_EQ(ownerRows(), rowsBefore);
    messages.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    QStringList onCard = listCaptions(blacklist());
    if (whitelist) {
        EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3", "4", "21"}));
        EXPECT_EQ(flag("21"), "1");
    } else {
        EXPECT_EQ(onCard.mid(onCard.size() - 2), QStringList({"4", "2"}));
        EXPECT_EQ(flag("2"), "0");
        EXPECT_EQ(flag("4"), "0");
    }
    EXPECT_EQ(cardNumbers(), onCard);
}

INSTANTIATE_TEST_SUITE_P(EveryRefusal, BlacklistRefusalTest, testing::ValuesIn(refusalsOfEachButton()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Whitelist" : "_Blacklist");
                         });

// A written card moves only the ticked rows of the button's own list, to the end of the other
// list, last ticked first and unticked; the other list's ticks stay.
class BlacklistMoveTest : public BlacklistPageTest, public testing::WithParamInterface<bool> {};

TEST_P(BlacklistMoveTest, AWrittenCardMovesTheTickedRowsOfItsOwnList)
{
    const bool whitelist = GetParam();
    for (const char* n : {"1", "2", "3", "4"})
        owner(QString::fromLatin1(n), "1", "A");
    for (const char* n : {"20", "21", "22", "23"})
        owner(QString::fromLatin1(n), "0", "A");
    TBlacklistPage& p = open();
    chooseElevator(0);
    tick(p.KZQYZlist, {"2", "4"});
    tick(p.KZQHMDlist, {"21", "23"});
    (whitelist ? p.spSkinButton41 : p.spSkinButton40)->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    if (whitelist) {
        EXPECT_EQ(captions(owners()), QStringList({"1", "2", "3", "4", "23", "21"}));
        EXPECT_EQ(ticks(owners()), QList<bool>({false, true, false, true, false, false}));
        EXPECT_EQ(captions(blacklist()), QStringList({"20", "22"}));
        EXPECT_EQ(ticks(blacklist()), QList<bool>({false, false}));
        EXPECT_EQ(cardNumbers(), QStringList({"20", "22"}));
    } else {
        EXPECT_EQ(captions(owners()), QStringList({"1", "3"}));
        EXPECT_EQ(ticks(owners()), QList<bool>({false, false}));
        EXPECT_EQ(captions(blacklist()), QStringList({"20", "21", "22", "23", "4", "2"}));
        EXPECT_EQ(ticks(blacklist()), QList<bool>({false, true, false, true, false, false}));
        EXPECT_EQ(cardNumbers(), QStringList({"20", "21", "22", "23", "4", "2"}));
    }
}

INSTANTIATE_TEST_SUITE_P(BothButtons, BlacklistMoveTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Whitelist" : "Blacklist"); });

// The owner lists follow the selected elevator however the selection moved, and both buttons act
// on the elevator whose owners are listed: its card, its number in the header, its owners' flags.
class ElevatorMoveTest : public BlacklistPageTest,
                         public testing::WithParamInterface<std::tuple<SelectionMove, bool>> {};

TEST_P(ElevatorMoveTest, TheButtonsActOnTheElevatorWhoseOwnersAreListed)
{
    const auto& [move, whitelist] = GetParam();
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName()))
        .exec("UPDATE controlinfo SET ControlNo = CASE ControlName WHEN 'A' THEN '1' ELSE '2' END");
    const QStringList valid[] = {{"100"}, {"400"}};
    const QStringList listed[] = {{"200", "201", "202", "203", "204"}, {"300", "301", "302"}};
    for (int e = 0; e < 2; ++e) {
        const char* elevator = e == 0 ? "A" : "B";
        for (const QString& n : valid[e])
            owner(n, "1", elevator);
        for (const QString& n : listed[e])
            owner(n, "0", elevator);
    }
    TBlacklistPage& p = open();
    chooseElevator(move.from);
    tick(p.KZQYZlist, valid[move.from]);
    tick(p.KZQHMDlist, {listed[move.from].first()});

    move.move(p.spSkinListViewKZQ, move.from, move.to);
    ASSERT_EQ(p.spSkinListViewKZQ->selectedRow(), move.to);
    EXPECT_EQ(captions(owners()), valid[move.to]);
    EXPECT_EQ(captions(blacklist()), listed[move.to]);
    EXPECT_FALSE(ticks(owners()).contains(true));
    EXPECT_FALSE(ticks(blacklist()).contains(true));

    // Nothing is ticked at this elevator: its card is written again as it stands, no flag changes.
    QPushButton* button = whitelist ? p.spSkinButton41 : p.spSkinButton40;
    const QMap<QString, QString> before = flags();
    button->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_EQ(cardController(), move.to + 1);
    EXPECT_EQ(cardNumbers(), listed[move.to]);
    EXPECT_EQ(flags(), before);

    // What the operator ticks here is what the card and the database take.
    QStringList onCard = listed[move.to];
    QMap<QString, QString> after = before;
    if (whitelist) {
        tick(p.KZQHMDlist, {onCard.first()});
        after[onCard.takeFirst()] = "1";
    } else {
        tick(p.KZQYZlist, valid[move.to]);
        onCard << valid[move.to];
        after[valid[move.to].first()] = "0";
    }
    messages.clear();
    button->click();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_EQ(cardController(), move.to + 1);
    EXPECT_EQ(cardNumbers(), onCard);
    EXPECT_EQ(flags(), after);
}

INSTANTIATE_TEST_SUITE_P(Moves, ElevatorMoveTest,
                         testing::Combine(testing::ValuesIn(SelectionMoves), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Whitelist" : "_Blacklist");
                         });

} // namespace
