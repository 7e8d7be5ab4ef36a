// The property-card cancellation dialog against the simulated reader: the two lists, moving
// cards, both card paths (block card and CPU card), the stored states and the refusals.
#include "Forms.h"
#include "LocalConfigPage.h"
#include "MainWindowBase.h"
#include "PropertyPage.h"
#include "ReportList.h"
#include "SimCardNumbers.h"
#include "TickedLists.h"
#include "ZxwuyeForm.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class ZxwuyeFormTest : public ReaderWindowBase {
protected:
    void SetUp() override
    {
        ReaderWindowBase::SetUp();
        // Every test starts with a plain card in the reader; tests that need another card or none
        // replace or remove it themselves.
        sim.insertCard(SimCard{});
    }

    // Adds a wuyecard row with only the number, the name 员工<number> and the given 注销状态; the other
    // columns keep whatever newRecord gives them.
    static void staff(int cardNo, const char* state)
    {
        Record r = DM4->wuyeADO.newRecord();
        r.setValue(u"卡号", QString::number(cardNo));
        r.setValue(u"持卡人姓名", QStringLiteral("员工%1").arg(cardNo));
        r.setValue(u"注销状态", QString::fromLatin1(state));
        DM4->wuyeADO.append(r);
    }
    static QString state(int cardNo)
    {
        // The row must exist: the optional from findFirst is dereferenced without a check.
        return DM4->wuyeADO.findFirst({{QStringLiteral("卡号"), QString::number(cardNo)}})->value(u"注销状态");
    }
    // The dialog opened with the cards and left open.
    TzxwuyeForm& open()
    {
        ReaderWindowBase::open();
        return showCards();
    }
    TzxwuyeForm& showCards()
    {
        // The scripted answer shows the dialog instead of running it modally and reports Accepted,
        // so showCards returns with the dialog still open for the test to drive.
        dialogs.then([](QDialog& d) {
            d.show();
            return int(QDialog::Accepted);
        });
        zxwuyeForm->showCards();
        return *zxwuyeForm;
    }
    static QStringList captions(ReportList* list) { return listCaptions(list->items()); }
    static void tick(ReportList* list, const QStringList& cardNos) { tickRows(list->items(), cardNos); }
    // The blacklist numbers as read back from the simulated card's memory.
    QStringList cardNumbers() const { return blacklistCardNumbers(sim); }
};

TEST_F(ZxwuyeFormTest, ShowsBothListsAndMovesTickedCards)
{
    staff(65001, "0");
    staff(65002, "1");
    staff(65003, "");
    staff(65004, "0");
    staff(65005, "0");
    TzxwuyeForm& d = open();
    EXPECT_EQ(d.windowTitle(), "物业卡");
    // State "0" puts a row in videodevinfolist; both "1" and the empty state put it in
    // yzxwycardlv.
    EXPECT_EQ(captions(d.videodevinfolist), QStringList({"65001", "65004", "65005"}));
    EXPECT_EQ(captions(d.yzxwycardlv), QStringList({"65002", "65003"}));
    EXPECT_EQ(d.videodevinfolist->items().cell(0, 1), "员工65001");
    // Centred on the main window.
    EXPECT_LE((d.frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 2);

    tick(d.videodevinfolist, {"65001", "65005"});
    d.spSkinButton3->click();
    EXPECT_EQ(captions(d.videodevinfolist), QStringList({"65004"}));
    // Moved rows are appended after the rows already there, in reverse of their order in the
    // source list: 65001 and 65005 arrive as 65005, 65001.
    EXPECT_EQ(captions(d.yzxwycardlv), QStringList({"65002", "65003", "65005", "65001"}));
    // A moved row arrives unticked, so a second click does not move it back.
    EXPECT_FALSE(d.yzxwycardlv->items().isChecked(3));
    tick(d.yzxwycardlv, {"65003"});
    d.spSkinButton4->click();
    EXPECT_EQ(captions(d.videodevinfolist), QStringList({"65004", "65003"}));

    // 关闭 stores nothing.
    d.spSkinButton2->click();
    // Closing hides the dialog without touching the stored states or sending anything to the
    // reader.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(state(65001), "0");
    EXPECT_EQ(state(65003), "");
    EXPECT_TRUE(sim.received().empty());
}

TEST_F(ZxwuyeFormTest, MakeCardWritesTheCancelledCardsAndStoresTheStates)
{
    staff(65001, "0");
    staff(65002, "1");
    staff(65003, ""); // shown as cancelled, stored as "1"
    staff(65004, "1");
    TzxwuyeForm& d = open();
    tick(d.yzxwycardlv, {"65004"});
    d.spSkinButton4->click();
    tick(d.videodevinfolist, {"65001"});
    d.spSkinButton3->click();
    d.spSkinButton1->click();

    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单制作成功！"});
    EXPECT_EQ(messages.last().caption, "提示");
    EXPECT_FALSE(d.isVisible());
    // The card carries the cancelled list in its shown order: the two rows already cancelled, then
    // the moved 65001.
    EXPECT_EQ(cardNumbers(), QStringList({"65002", "65003", "65001"}));
    const auto header = sim.card()->blocks[4];
    EXPECT_EQ((std::vector<int>(header.begin(), header.begin() + 6)), (std::vector<int>{1, 0, 0xFF, 0xA5, 7, 0xFF}));
    EXPECT_EQ(state(65001), "1");
    EXPECT_EQ(state(65002), "1");
    EXPECT_EQ(state(65003), "1");
    // Moving 65004 back to the active list stores "0" for it, not just the new cancellations.
    EXPECT_EQ(state(65004), "0");
    // The main window's progress bar is back at 0 once the card is written.
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

TEST_F(ZxwuyeFormTest, AnEmptyCancelledListWritesACardWithoutNumbers)
{
    staff(65001, "1");
    staff(65002, "0");
    TzxwuyeForm& d = open();
    tick(d.yzxwycardlv, {"65001"});
    d.spSkinButton4->click();
    d.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单制作成功！"});
    // An empty cancelled list still fills all 88 number slots, each read back as "0".
    EXPECT_EQ(cardNumbers(), QStringList(88, "0"));
    EXPECT_EQ(state(65001), "0");
    EXPECT_EQ(state(65002), "0");
}

TEST_F(ZxwuyeFormTest, FailedWritesStoreNothingAndClose)
{
    staff(65001, "0");
    staff(65002, "1");
    const struct {
        const char* message;
        std::function<void(CardReaderSim&)> fault;
    } cases[] = {
        {"没有检测到IC卡！", [](CardReaderSim& s) { s.removeCard(); }},
        {"计算机COM口未能打开!",
         [](CardReaderSim&) { LocalConfig::setValue(QStringLiteral("ports/COM1"), QStringLiteral("/dev/vantrel-no-such-port")); }},
    };
    // Each case opens a fresh window and clears the messages just before 制作, so only the failure
    // box is compared. The second case still runs with the card removed, so its expected port
    // message shows that the port is opened before the card is looked for.
    for (const auto& c : cases) {
        c.fault(sim);
        TzxwuyeForm& d = open();
        tick(d.videodevinfolist, {"65001"});
        d.spSkinButton3->click();
        messages.clear();
        d.spSkinButton1->click();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(state(65001), "0");
        // Drops the window so the next case opens a new main window and dialog.
        main.reset();
    }
}

TEST_F(ZxwuyeFormTest, MoreCancelledCardsThanOneCardCarriesAreRefused)
{
    // 89 cancelled rows are one more than the 88 slots that the empty-list test shows a card
    // carries.
    for (int n = 0; n < 89; ++n)
        staff(65001 + n, "1");
    staff(65200, "0");
    TzxwuyeForm& d = open();
    d.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单数量超出上限!"});
    EXPECT_EQ(messages.last().caption, "提示");
    // The refusal leaves the dialog open and sends nothing to the reader, so the operator can trim
    // the list and try again.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(sim.received().empty());

    // 88 pass.
    tick(d.yzxwycardlv, {"65001"});
    d.spSkinButton4->click();
    messages.clear();
    d.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单制作成功！"});
    EXPECT_EQ(cardNumbers().size(), 88);
    // Moving 65001 back leaves exactly 88 cancelled rows, which pass, and 65001 is stored as
    // active.
    EXPECT_EQ(state(65001), "0");
}

// What the card carries depends on the configured sectors and the card path: a longer cancelled
// list is refused before the port opens, the dialog stays open and no state is stored. A CPU card
// on one sector does not even hold the header: every list is refused there.
TEST_F(ZxwuyeFormTest, TheSectorRangeBoundsTheCancelledList)
{
    // Limits traced from the cases: sectors 1-3 on a block card take 64 but not 65, and sectors
    // 1-2 refuse 41. On a CPU card, sectors 1-3 take 40 but not 41, sectors 1-4 take 64 but not
    // 65, and sector 1 refuses even 0.
    const struct {
        const char* eSec;
        bool cpu;
        int cancelled;
        bool refused;
    } cases[] = {
        {"3", false, 65, true}, {"2", false, 41, true},  {"3", true, 41, true},  {"4", true, 65, true},
        {"1", true, 0, true},   {"3", false, 64, false}, {"3", true, 40, false}, {"4", true, 64, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sectors 1-" << c.eSec << (c.cpu ? " CPU " : " ") << c.cancelled);
        // Empties the table each round so the rows of earlier rounds do not add to this round's
        // count.
        QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("DELETE FROM wuyecard");
        DM4->SyssetADO.editFirst([&](Record& r) { r.setValue(u"eSec", QString::fromLatin1(c.eSec)); });
        for (int n = 0; n < c.cancelled; ++n)
            staff(65001 + n, "1");
        // 65400 is cancelled and then moved back, so the cancelled list holds exactly c.cancelled
        // rows. Whether 65400's stored state changes shows whether anything was stored.
        staff(65400, "1");
        SimCard card;
        card.cpu = c.cpu;
        sim.insertCard(card);
        sim.clearReceived();
        TzxwuyeForm& d = open();
        // The checkbox is set to match the kind of card inserted, so the card path taken fits the
        // card.
        main->localConfigPage->sx1->setChecked(c.cpu);
        clickRows(d.yzxwycardlv, {"65400"}, true);
        d.spSkinButton4->click(); // 65400 becomes active again
        messages.clear();
        d.spSkinButton1->click();
        EXPECT_TRUE(messages.errors().isEmpty());
        if (c.refused) {
            EXPECT_EQ(messages.texts(), QStringList{"黑名单数量超出上限!"});
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(sim.received().empty());
            EXPECT_EQ(state(65400), "1");
        } else {
            EXPECT_EQ(messages.texts(), QStringList{"黑名单制作成功！"});
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(state(65400), "0");
        }
        main.reset();
    }
}

TEST_F(ZxwuyeFormTest, CardNumber65535IsRefused)
{
    staff(65001, "1");
    // A row of 65535 cannot come from this dialog; it stands for a row stored by other means.
    staff(65535, "1"); // a row written elsewhere
    staff(65002, "0");
    for (const bool cpu : {false, true}) {
        SimCard card;
        card.cpu = cpu;
        sim.insertCard(card);
        TzxwuyeForm& d = open();
        main->localConfigPage->sx1->setChecked(cpu);
        d.spSkinButton1->click();
        // The CPU path reports the invalid number twice and the block path once; either way
        // nothing is sent, and 65535 and 65002 keep their states.
        ASSERT_EQ(messages.errors().size(), cpu ? 2 : 1);
        EXPECT_TRUE(messages.errors().last().contains("卡号“65535”无效：须为0到65534之间的整数"))
            << messages.errors().last().toStdString();
        EXPECT_TRUE(messages.shown().isEmpty()); // no success box
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(sim.received().empty());
        EXPECT_EQ(state(65535), "1");
        EXPECT_EQ(state(65002), "0");
        main.reset();
    }
}

TEST_F(ZxwuyeFormTest, AFailingUpdateStoresNoState)
{
    staff(65001, "0");
    staff(65002, "0");
    // The trigger makes the update of 65002 fail.
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName()))
        .exec("CREATE TRIGGER refuse2 BEFORE UPDATE ON wuyecard WHEN old.\"卡号\" = '65002' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TzxwuyeForm& d = open();
    tick(d.videodevinfolist, {"65001", "65002"});
    d.spSkinButton3->click();
    d.spSkinButton1->click();
    EXPECT_EQ(messages.errors().size(), 1);
    EXPECT_EQ(state(65001), "0");
    // 65001's update is not kept either: the states are stored all together or not at all.
    EXPECT_EQ(state(65002), "0");
}

TEST_F(ZxwuyeFormTest, CpuCardsTakeTheCpuImage)
{
    SimCard cpu;
    cpu.cpu = true;
    sim.insertCard(cpu);
    staff(65001, "1");
    staff(65002, "0");
    TzxwuyeForm& d = open();
    main->localConfigPage->sx1->setChecked(true);
    CardReaderSim::Faults refuse;
    // Two refusals make authentication fail, which is reported as a password error, and the
    // cancelled state is left as it was.
    refuse.authRefusals = 2;
    sim.setFaults(refuse);
    d.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"IC卡密码校验错误！"});
    EXPECT_EQ(state(65001), "1");

    sim.setFaults({});
    // Reopens the same dialog object with the faults cleared; its lists are loaded again from the
    // store.
    showCards();
    messages.clear();
    tick(d.videodevinfolist, {"65002"});
    d.spSkinButton3->click();
    d.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单制作成功！"});
    const auto card = sim.card();
    ASSERT_TRUE(card->records.count(2));
    // A CPU card receives the image as 48-byte records: record 1 stays all zero and record 2 holds
    // the header and then the numbers.
    EXPECT_EQ(card->records.at(1), (std::array<std::uint8_t, 48>{}));
    const auto& r2 = card->records.at(2);
    EXPECT_EQ((std::vector<int>(r2.begin(), r2.begin() + 16)),
              (std::vector<int>{1, 0, 0xFF, 0xA5, 7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((std::vector<int>(r2.begin() + 16, r2.begin() + 22)), (std::vector<int>{0xFD, 0xE9, 0xFD, 0xEA, 0xFF, 0xFF}));
    // 65002 is now stored as cancelled after it was moved into the cancelled list.
    EXPECT_EQ(state(65002), "1");
}

TEST_F(ZxwuyeFormTest, ThePropertyPageOpensItWithFreshListsAndReloadsItsOwnList)
{
    staff(65001, "0");
    staff(65002, "1");
    open();
    zxwuyeForm->hide();
    QStringList seen;
    for (int round = 0; round < 2; ++round)
        dialogs.then([&](QDialog& d) {
            d.show();
            auto& form = static_cast<TzxwuyeForm&>(d);
            // Records each round's lists as "active|cancelled" so both rounds can be compared at
            // once.
            seen << captions(form.videodevinfolist).join(u',') + u'|' + captions(form.yzxwycardlv).join(u',');
            tick(form.yzxwycardlv, {"65002"});
            form.spSkinButton4->click();
            form.spSkinButton1->click();
            // Returns the dialog's own result, so the page sees what 制作 set rather than a fixed
            // answer.
            return d.result();
        });
    main->propertyPage->spSkinButtonMakeWYClick();
    EXPECT_EQ(state(65002), "0");
    main->propertyPage->spSkinButtonMakeWYClick();
    // The second round shows 65002 active again: the dialog's lists are rebuilt from the stored
    // states each time the page opens it.
    EXPECT_EQ(seen, QStringList({"65001|65002", "65001,65002|"}));
    // The page reloads its own list after the dialog, so row 1 shows 65002 as not cancelled.
    EXPECT_EQ(main->wuyelv->items().cell(1, 4), "否"); // the page's list shows the stored state
}

} // namespace
