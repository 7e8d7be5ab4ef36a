// The blacklist page while another program holds the database, however it holds it: 加入黑名单
// and 加入白名单 stop before the reader is asked, say why, and leave both lists, their order, every
// tick and the database as they were; once the other program lets go the same click, with the
// ticks the operator left, makes the card.
#include "BlacklistPage.h"
#include "MainWindowBase.h"
#include "OtherProgram.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "SimCardNumbers.h"
#include "TickedLists.h"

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

class BlacklistInUseTest : public ReaderWindowBase,
                           public testing::WithParamInterface<std::tuple<Button, OtherProgram::Hold>> {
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
};

TEST_P(BlacklistInUseTest, StopsBeforeTheReaderAndWorksOnceTheOtherProgramLetsGo)
{
    const auto& [c, hold] = GetParam();
    open().mpc->setCurrentIndex(5);
    TBlacklistPage& p = page();
    clickRow(p.spSkinListViewKZQ, 0);
    QPushButton* button = c.whitelist ? p.spSkinButton41 : p.spSkinButton40;
    // Ticks in both lists: the button's own and the other one.
    clickRows(p.KZQYZlist, {QStringLiteral("100")}, true);
    clickRows(p.KZQHMDlist, {QStringLiteral("200"), QStringLiteral("203")});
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
