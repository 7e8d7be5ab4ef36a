// The blacklist page while another program holds the database for writing: 加入黑名单 and
// 加入白名单 stop before the reader is asked, say why, and leave the lists and the database as
// they were; once the other program lets go the same clicks make the card.
#include "BlacklistPage.h"
#include "MainWindowBase.h"
#include "OtherProgram.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "SimCardNumbers.h"
#include "TickedLists.h"

#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace {

const QString Busy = QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次制卡已停止："
                                    "没有写卡，也没有保存任何数据。请关闭使用该文件的其他程序（如另一个本系统、"
                                    "备份或数据库查看工具）后重试。");

struct Button {
    const char* name;
    bool whitelist;
    const char* ticked;    // the row the operator ticks
    const char* flagAfter; // what its owner's 注销 becomes once the card is made
};

class BlacklistInUseTest : public ReaderWindowBase, public testing::WithParamInterface<Button> {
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
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    TBlacklistPage& page() { return *main->blacklistPage; }
};

TEST_P(BlacklistInUseTest, StopsBeforeTheReaderAndWorksOnceTheOtherProgramLetsGo)
{
    const Button& c = GetParam();
    open().mpc->setCurrentIndex(5);
    TBlacklistPage& p = page();
    clickRow(p.spSkinListViewKZQ, 0);
    ReportList* list = c.whitelist ? p.KZQHMDlist : p.KZQYZlist;
    QPushButton* button = c.whitelist ? p.spSkinButton41 : p.spSkinButton40;
    const QStringList owners = listCaptions(p.KZQYZlist->items());
    const QStringList blacklist = listCaptions(p.KZQHMDlist->items());
    const QStringList before = flags();
    {
        OtherProgram other(db.path());
        other.hold(OtherProgram::Hold::Write);
        clickRows(list, {QString::fromLatin1(c.ticked)});
        button->click();
        other.letGo();
    }
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{Busy});
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(flags(), before);
    EXPECT_EQ(listCaptions(p.KZQYZlist->items()), owners);
    EXPECT_EQ(sorted(listCaptions(p.KZQHMDlist->items())), sorted(blacklist));
    EXPECT_EQ(main->ProgressBar1->value(), 0);

    messages.clear();
    clickRows(list, {QString::fromLatin1(c.ticked)});
    button->click();
    EXPECT_EQ(messages.texts(), QStringList{"黑名单卡制作成功,请到对应电梯刷卡更新黑名单！"});
    EXPECT_TRUE(flags().contains(QString::fromLatin1(c.flagAfter))) << flags().join(u' ').toStdString();
    EXPECT_EQ(blacklistCardNumbers(sim).contains(QStringLiteral("100")), !c.whitelist);
}

INSTANTIATE_TEST_SUITE_P(BothButtons, BlacklistInUseTest,
                         testing::Values(Button{"Blacklist", false, "100", "100=0"},
                                         Button{"Whitelist", true, "200", "200=1"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
