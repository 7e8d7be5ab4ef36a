// The blacklist page while another program holds the database, however it holds it, or while
// this program cannot write it: 加入黑名单 and 加入白名单 stop before the reader is asked, say why,
// and leave both lists, their order, every tick and the database as they were; once the cause is
// gone the same click, with the ticks the operator left, makes the card.
#include "BlacklistPage.h"
#include "MainWindowBase.h"
#include "OtherProgram.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "SimCardNumbers.h"
#include "TickedLists.h"
#include "Unwritable.h"

#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <tuple>

namespace {

const QString Busy = QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次制卡已停止："
                                    "没有写卡，也没有保存任何数据。请关闭使用该文件的其他程序（如另一个本系统、"
                                    "备份或数据库查看工具）后重试。");

struct Button {
    const char* name;
    bool whitelist;
    const char* flagAfter; // an owner's 注销 once the card is made
};

// Elevator A with owner 100 listed and owners 200 to 204 blacklisted.
class BlacklistStopBase : public ReaderWindowBase {
protected:
    void SetUp() override
    {
        ReaderWindowBase::SetUp();
        db.open(150);
        sim.insertCard(SimCard{});
        testrows::addElevator(QStringLiteral("A"), QStringLiteral("1"));
        owner("100", "1");
        for (int n = 200; n <= 204; ++n)
            owner(QString::number(n), "0");
    }
    static void owner(const QString& cardNo, const char* flag)
    {
        testrows::addOwner({{"卡号", cardNo}, {"注销", QString::fromLatin1(flag)}, {"kzqname1", "A"}});
    }
    static QStringList flags()
    {
        QStringList out;
        for (const Record& r : DM4->yuserADO.findAll())
            out << r.value(u"卡号") + u'=' + r.value(u"注销");
        return out;
    }
    TBlacklistPage& page() { return *main->blacklistPage; }
    // With ticks in both lists (the button's own and the other one), clicks the button while a
    // cause stops it (clickStopped clicks inside the cause), checks that the one message it shows
    // passes check and that the lists, their order, every tick and the database are as they were;
    // then the same click, nothing ticked again, makes the card.
    void stopsThenMakesTheCard(const Button& c, const std::function<void(QPushButton*)>& clickStopped,
                               const std::function<void(const QString&)>& check)
    {
        open().mpc->setCurrentIndex(5);
        TBlacklistPage& p = page();
        clickRow(p.spSkinListViewKZQ, 0);
        clickRows(p.KZQYZlist, {QStringLiteral("100")}, true);
        clickRows(p.KZQHMDlist, {QStringLiteral("200"), QStringLiteral("203")});
        QPushButton* button = c.whitelist ? p.spSkinButton41 : p.spSkinButton40;
        const QStringList owners = listState(p.KZQYZlist->items());
        const QStringList blacklist = listState(p.KZQHMDlist->items());
        const QStringList before = flags();
        clickStopped(button);
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(u'\n').toStdString();
        check(messages.texts()[0]);
        EXPECT_TRUE(sim.received().empty());
        EXPECT_EQ(flags(), before);
        EXPECT_EQ(listState(p.KZQYZlist->items()), owners);
        EXPECT_EQ(listState(p.KZQHMDlist->items()), blacklist);
        EXPECT_EQ(main->ProgressBar1->value(), 0);

        messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
        EXPECT_TRUE(flags().contains(QString::fromLatin1(c.flagAfter))) << flags().join(u' ').toStdString();
        EXPECT_EQ(blacklistCardNumbers(sim).contains(QStringLiteral("100")), !c.whitelist);
    }
};

class BlacklistInUseTest : public BlacklistStopBase,
                           public testing::WithParamInterface<std::tuple<Button, OtherProgram::Hold>> {};

TEST_P(BlacklistInUseTest, StopsBeforeTheReaderAndWorksOnceTheOtherProgramLetsGo)
{
    const auto& [c, hold] = GetParam();
    stopsThenMakesTheCard(
        c,
        [&](QPushButton* button) {
            OtherProgram other(db.path());
            other.hold(hold);
            QTest::mouseClick(button, Qt::LeftButton);
            other.letGo();
        },
        [](const QString& text) { EXPECT_EQ(text, Busy); });
}

INSTANTIATE_TEST_SUITE_P(BothButtons, BlacklistInUseTest,
                         testing::Combine(testing::Values(Button{"Blacklist", false, "100=0"},
                                                          Button{"Whitelist", true, "203=1"}),
                                          testing::Values(OtherProgram::Hold::Write, OtherProgram::Hold::Read,
                                                          OtherProgram::Hold::Exclusive)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + '_' +
                                    holdName(std::get<1>(info.param));
                         });

// A database this program cannot write stops both buttons the same way.
class BlacklistReadOnlyTest : public BlacklistStopBase, public testing::WithParamInterface<Button> {};

TEST_P(BlacklistReadOnlyTest, StopsBeforeTheReaderAndWorksOnceItCanBeWritten)
{
    stopsThenMakesTheCard(
        GetParam(),
        [&](QPushButton* button) {
            Unwritable readOnly(db, Unwritable::Way::ReadOnlyOpen);
            QTest::mouseClick(button, Qt::LeftButton);
        },
        [](const QString& text) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("数据库文件 CardDbase.mdb "))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("不能写入，本次制卡已停止：没有写卡，也没有保存任何数据")))
                << text.toStdString();
        });
}

INSTANTIATE_TEST_SUITE_P(BothButtons, BlacklistReadOnlyTest,
                         testing::Values(Button{"Blacklist", false, "100=0"}, Button{"Whitelist", true, "203=1"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
