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
    // Ticks in both lists: the button's own and the other one.
    void tickBoth()
    {
        open().mpc->setCurrentIndex(5);
        clickRow(page().spSkinListViewKZQ, 0);
        clickRows(page().KZQYZlist, {QStringLiteral("100")}, true);
        clickRows(page().KZQHMDlist, {QStringLiteral("200"), QStringLiteral("203")});
    }
};

class BlacklistInUseTest : public BlacklistStopBase,
                           public testing::WithParamInterface<std::tuple<Button, OtherProgram::Hold>> {};

TEST_P(BlacklistInUseTest, StopsBeforeTheReaderAndWorksOnceTheOtherProgramLetsGo)
{
    const auto& [c, hold] = GetParam();
    tickBoth();
    TBlacklistPage& p = page();
    QPushButton* button = c.whitelist ? p.spSkinButton41 : p.spSkinButton40;
    const QStringList owners = listState(p.KZQYZlist->items());
    const QStringList blacklist = listState(p.KZQHMDlist->items());
    const QStringList before = flags();
    {
        OtherProgram other(db.path());
        other.hold(hold);
        QTest::mouseClick(button, Qt::LeftButton);
        other.letGo();
    }
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{Busy});
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(flags(), before);
    EXPECT_EQ(listState(p.KZQYZlist->items()), owners);
    EXPECT_EQ(listState(p.KZQHMDlist->items()), blacklist);
    EXPECT_EQ(main->ProgressBar1->value(), 0);

    // The ticks are still there: the same click, nothing ticked again.
    messages.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_TRUE(flags().contains(QString::fromLatin1(c.flagAfter))) << flags().join(u' ').toStdString();
    EXPECT_EQ(blacklistCardNumbers(sim).contains(QStringLiteral("100")), !c.whitelist);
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

} // namespace

// A database this program cannot write stops both buttons before the reader the same way, with the
// lists and ticks left as they were.
class BlacklistReadOnlyTest : public BlacklistStopBase, public testing::WithParamInterface<Button> {};

TEST_P(BlacklistReadOnlyTest, StopsBeforeTheReaderAndLeavesTheLists)
{
    const Button& c = GetParam();
    tickBoth();
    TBlacklistPage& p = page();
    QPushButton* button = c.whitelist ? p.spSkinButton41 : p.spSkinButton40;
    const QStringList owners = listState(p.KZQYZlist->items());
    const QStringList blacklist = listState(p.KZQHMDlist->items());
    const QStringList before = flags();
    {
        Unwritable readOnly(db, Unwritable::Way::ReadOnlyOpen);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("数据库文件 CardDbase.mdb "))) << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("不能写入，本次制卡已停止：没有写卡，也没有保存任何数据")));
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(flags(), before);
    EXPECT_EQ(listState(p.KZQYZlist->items()), owners);
    EXPECT_EQ(listState(p.KZQHMDlist->items()), blacklist);

    messages.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_TRUE(flags().contains(QString::fromLatin1(c.flagAfter))) << flags().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothButtons, BlacklistReadOnlyTest,
                         testing::Values(Button{"Blacklist", false, "100=0"}, Button{"Whitelist", true, "203=1"}),
                         [](const auto& info) { return std::string(info.param.name); });
