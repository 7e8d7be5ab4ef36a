// Page 楼层管控: the controls, the range boxes and both cards made end to end.
#include "CheckListBox.h"
#include "FloorControlPage.h"
#include "ReaderWindowFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

using testblocks::bytes;
using FloorControlPageTest = MainWindowFixture;

// Both floor lists hold 80 items: 72 floors above ground at indexes 0 to 71, then -1 to -8 at
// indexes 72 to 79.
TEST_F(FloorControlPageTest, ControlsAndRangeBoxes)
{
    TFloorControlPage& page = *open().floorControlPage;
    for (CheckListBox* list : {page.ljlc, page.lc}) {
        ASSERT_EQ(list->count(), 80);
        EXPECT_EQ(list->itemText(0), QStringLiteral("01层"));
        EXPECT_EQ(list->itemText(71), QStringLiteral("72层"));
        EXPECT_EQ(list->itemText(72), QStringLiteral("-1层"));
        EXPECT_EQ(list->itemText(79), QStringLiteral("-8层"));
    }
    EXPECT_EQ(page.Yzweek->itemText(0), QStringLiteral("星期日"));
    EXPECT_EQ(page.Yzweek->itemText(6), QStringLiteral("星期一"));
    EXPECT_EQ(page.Yzstime->time(), QTime(1, 0));
    EXPECT_EQ(page.Yzetime->time(), QTime(23, 59));
    EXPECT_EQ(page.spSkinButton27->text(), QStringLiteral("制作管控卡"));
    EXPECT_EQ(page.spSkinButton39->text(), QStringLiteral("制作定时管控卡"));

    // A range box sets its own range to its state and leaves the rest.
    page.ljlc->setChecked(45, true);
    // Item 45 is ticked first, to show that the range box leaves items outside its range alone.
    // The first click ticks items 0 to 39 and the second clears them, while 45 keeps its tick.
    QTest::mouseClick(page.spSkinCheckRadioBox1, Qt::LeftButton);
    EXPECT_TRUE(page.ljlc->isChecked(0));
    EXPECT_TRUE(page.ljlc->isChecked(39));
    EXPECT_TRUE(page.ljlc->isChecked(45));
    EXPECT_FALSE(page.ljlc->isChecked(40));
    QTest::mouseClick(page.spSkinCheckRadioBox1, Qt::LeftButton);
    EXPECT_FALSE(page.ljlc->isChecked(0));
    EXPECT_TRUE(page.ljlc->isChecked(45));
    page.tabs->setCurrentIndex(1);
    // sel41 on the second tab covers items 40 to 79, the upper floors and the basement, and leaves
    // 39 unticked.
    QTest::mouseClick(page.sel41, Qt::LeftButton);
    EXPECT_TRUE(page.lc->isChecked(40));
    EXPECT_TRUE(page.lc->isChecked(79));
    EXPECT_FALSE(page.lc->isChecked(39));
}

// The immediate card is written to the simulated card, reported under 制卡提示, and adds no record.
// The progress bar is back at 0 both after a success and after a refusal.
TEST_F(FloorControlPageTest, ImmediateCardIsWrittenAndReported)
{
    sim.insertCard(SimCard{});
    TFloorControlPage& page = *open().floorControlPage;
    page.ljlc->setChecked(0, true);
    page.mainfloor->setChecked(true);
    QTest::mouseClick(page.spSkinButton27, Qt::LeftButton);
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"立即管控卡制作成功！"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    // Community 1 low byte first on the card.
    EXPECT_EQ(cardBlock(0), bytes(QStringLiteral("0100FFA60400FEFFFFFFFFFFFFFFFFFF")));
    EXPECT_EQ(cardBlock(11), bytes(QStringLiteral("F").repeated(32)));
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);

    // With the card removed, the same button only reports that no card was found.
    sim.removeCard();
    messages.clear();
    QTest::mouseClick(page.spSkinButton27, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"未检测到有效IC卡！"});
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

// Two weekdays, two floors and the public floor box are set on the timed tab. The expected block
// contents are compared byte for byte.
TEST_F(FloorControlPageTest, TimedCardIsWrittenAndThePublicFloorBoxSetsNothing)
{
    sim.insertCard(SimCard{});
    TFloorControlPage& page = *open().floorControlPage;
    page.tabs->setCurrentIndex(1);
    page.Yzweek->setChecked(0, true); // 星期日
    page.Yzweek->setChecked(6, true); // 星期一
    page.lc->setChecked(0, true);
    page.lc->setChecked(8, true);
    page.Tmainfloor->setChecked(true);
    QTest::mouseClick(page.spSkinButton39, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"定时管控卡制作成功！"});
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    EXPECT_EQ(cardBlock(0), bytes(QStringLiteral("0100FFA70501FFFFFFFFFFFFFFFFFFFF")));
    EXPECT_EQ(cardBlock(1), bytes(QStringLiteral("4100013B1701010000000000000000FF")));
}

} // namespace
