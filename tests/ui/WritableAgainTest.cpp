// The window started on a database it cannot write, in every way an office meets one: on 用户卡
// an owner's 制卡 stops with the read-only message and nothing reaches the reader; once the file,
// its directory or the connection can be written again, the same click makes the card in the same
// session, its rows are stored and the page's lists go on showing what the database holds.
#include "MainWindowBase.h"
#include "OwnerPage.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "TickedLists.h"
#include "Unwritable.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <optional>

namespace {

class WritableAgainTest : public ReaderWindowBase, public testing::WithParamInterface<Unwritable::Way> {};

TEST_P(WritableAgainTest, MakeCardStopsThenTheSameClickMakesTheCardOnceTheDatabaseCanBeWritten)
{
    if (Unwritable::ranAsUnprivilegedUser(GetParam()))
        return;
    sim.insertCard(SimCard{});
    testrows::addElevator(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("4"));
    testrows::addOwner({{"卡号", "8"}, {"起始时间", "01:00:00"}, {"截止时间", "23:59:59"}, {"收费标志", "0"},
                        {"kzqname1", "A"}, {"lc1", testrows::floorText({0})}, {"顶层楼层1", "20"}});
    std::optional<Unwritable> unwritable(std::in_place, db, GetParam());
    open();
    ASSERT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
    QTabBar* tabs = main->mpc->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    ASSERT_EQ(main->mpc->currentWidget(), main->ownerPage);
    ReportList* owners = main->spSkinListViewYZ;
    clickRow(owners, 0);
    QPushButton* makeCard = main->ownerPage->spSkinButtonMakeyz;
    const int records = main->spSkinListView1->items().rowCount();

    QTest::mouseClick(makeCard, Qt::LeftButton);
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 不能写入，本次制卡已停止：没有写卡，也没有"
                                         "保存任何数据。请让本系统能写入该文件和它所在的目录（检查两者的权限，以及"
                                         "磁盘是否以只读方式挂载）后重试。")
                              .arg(db.dir())});
    EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
    EXPECT_TRUE(sim.received().empty());

    unwritable.reset();
    messages.clear();
    QTest::mouseClick(makeCard, Qt::LeftButton);
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("制作成功！")});
    EXPECT_FALSE(sim.blocksWritten().empty());
    EXPECT_EQ(DM4->RecordADO.recordCount(), 1);
    EXPECT_EQ(DM4->ICcardADO.recordCount(), 1);
    ASSERT_EQ(main->spSkinListView1->items().rowCount(), records + 1);
    EXPECT_EQ(main->spSkinListView1->items().cell(records, 2), QStringLiteral("8"));
    // The page still reads the database: its refresh lists the owner again.
    QTest::mouseClick(main->ownerPage->spSkinButton2, Qt::LeftButton);
    EXPECT_EQ(listCaptions(owners->items()), QStringList{"8"});
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WritableAgainTest,
                         testing::Values(Unwritable::Way::ReadOnlyOpen, Unwritable::Way::QueryOnly,
                                         Unwritable::Way::FileMode, Unwritable::Way::DirectoryMode),
                         [](const auto& info) { return std::string(wayName(info.param)); });

} // namespace
