// The window started on a database it cannot write, in every way an office meets one: on 用户卡
// an owner's 制卡 stops with the read-only message and nothing reaches the reader; once the file,
// its directory or the connection can be written again, the same click makes the card in the same
// session, its rows are stored and the page's lists go on showing what the database holds. The
// same click stops as well when, meanwhile, another program left a change unfinished in the file
// or the file was replaced under the window; once that is undone, it makes the card.
#include "CardBlocks.h"
#include "FileReplaced.h"
#include "MainWindowBase.h"
#include "OtherProgram.h"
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

class WritableAgainBase : public ReaderWindowBase {
protected:
    // Owner 8 with elevator A, and a card on the reader.
    void addOwner()
    {
        sim.insertCard(SimCard{});
        testrows::addElevator(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("4"));
        testrows::addOwner({{"卡号", "8"}, {"起始时间", "01:00:00"}, {"截止时间", "23:59:59"}, {"收费标志", "0"},
                            {"kzqname1", "A"}, {"lc1", testrows::floorText({0})}, {"顶层楼层1", "20"}});
    }

    // Opens the window as start-up does, shows 用户卡 with owner 8 selected; its 制卡 button.
    QPushButton* openOnTheOwner()
    {
        open();
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
        QTabBar* tabs = main->mpc->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        EXPECT_EQ(main->mpc->currentWidget(), main->ownerPage);
        clickRow(main->spSkinListViewYZ, 0);
        return main->ownerPage->spSkinButtonMakeyz;
    }

    // The click stops with this one box and the reader is never asked.
    void stopsWith(QPushButton* makeCard, const QString& message)
    {
        QTest::mouseClick(makeCard, Qt::LeftButton);
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
        EXPECT_EQ(messages.texts(), QStringList{message});
        EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
        EXPECT_TRUE(sim.received().empty());
    }

    // The same click makes the card: its rows are stored and shown, and the page reads on.
    void makesTheCard(QPushButton* makeCard)
    {
        const int records = main->spSkinListView1->items().rowCount();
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
        EXPECT_EQ(listCaptions(main->spSkinListViewYZ->items()), QStringList{"8"});
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    }

    QString readOnlyMessage() const
    {
        return QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 不能写入，本次制卡已停止：没有写卡，也没有保存任何"
                              "数据。请让本系统能写入该文件和它所在的目录（检查两者的权限，以及磁盘是否以只读方式"
                              "挂载）后重试。")
            .arg(db.dir());
    }
};

class WritableAgainTest : public WritableAgainBase, public testing::WithParamInterface<Unwritable::Way> {};

TEST_P(WritableAgainTest, MakeCardStopsThenTheSameClickMakesTheCardOnceTheDatabaseCanBeWritten)
{
    if (Unwritable::ranAsUnprivilegedUser(GetParam()))
        return;
    addOwner();
    std::optional<Unwritable> unwritable(std::in_place, db, GetParam());
    QPushButton* makeCard = openOnTheOwner();
    stopsWith(makeCard, readOnlyMessage());
    unwritable.reset();
    makesTheCard(makeCard);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WritableAgainTest,
                         testing::Values(Unwritable::Way::ReadOnlyOpen, Unwritable::Way::QueryOnly,
                                         Unwritable::Way::FileMode, Unwritable::Way::DirectoryMode),
                         [](const auto& info) { return std::string(wayName(info.param)); });

class ChangedUnderTheWindowTest : public WritableAgainBase {};

// Another program (one that may write the file) dies in the middle of a change while the window
// holds the file read-only: nothing can be read until the change is rolled back, which the window
// cannot do yet. Once the file's mode is given back, the same click makes the card, with the
// community number the database held before the change.
TEST_F(ChangedUnderTheWindowTest, AChangeLeftUnfinishedStopsMakeCardUntilTheFileCanBeWritten)
{
    if (Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    addOwner();
    std::optional<Unwritable> unwritable(std::in_place, db, Unwritable::Way::FileMode);
    QPushButton* makeCard = openOnTheOwner();
    dieInTheMiddleOfAChange(db.path());
    stopsWith(makeCard, readOnlyMessage());
    unwritable.reset();
    makesTheCard(makeCard);
    const testblocks::Block header = sim.card()->blocks[size_t(testblocks::cardBlock(0))];
    EXPECT_EQ(header[0], 1); // community 1, low byte first
    EXPECT_EQ(header[1], 0);
}

// The window started on a file of mode 0444; then the file is moved away and another community's
// database (mode 0644) copied to its path. 制卡 stops before the reader is asked, says that the
// file was replaced and the program must be started again, and no row reaches either file. With
// the file back at its path and its mode given back, the same click makes the card.
TEST_F(ChangedUnderTheWindowTest, AfterTheFileWasReplacedMakeCardStopsAndWritesNeitherFile)
{
    if (Unwritable::ranAsUnprivilegedUser(Unwritable::Way::FileMode))
        return;
    addOwner();
    std::optional<Unwritable> unwritable(std::in_place, db, Unwritable::Way::FileMode);
    QPushButton* makeCard = openOnTheOwner();
    {
        const FileReplaced replaced(db, FileReplaced::Way::AnotherFile);
        stopsWith(makeCard,
                  QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 在本系统运行时被移走、删除或替换了，已不是本系统"
                                 "打开的那个文件，本次制卡已停止：没有写卡，也没有保存任何数据。请重新启动本系统后"
                                 "重试。")
                      .arg(db.dir()));
        EXPECT_TRUE(replaced.pathHoldsWhatWasPutThere());
        EXPECT_EQ(DM4->RecordADO.recordCount(), 0); // the file that was opened
        EXPECT_EQ(DM4->ICcardADO.recordCount(), 0);
    }
    unwritable.reset();
    makesTheCard(makeCard);
}

} // namespace
