// Page 清零卡: the five options and the clear card made end to end.
#include "ClearCardPage.h"
#include "ReaderWindowFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

using testblocks::bytes;
using ClearCardPageTest = MainWindowFixture;

// A blank card is inserted before the window opens. With default options the click writes block 0
// and reports success. Ticking Crb3 and Crb4 changes the bytes the card receives.
TEST_F(ClearCardPageTest, CardCarriesTheTickedOptions)
{
    sim.insertCard(SimCard{});
    TClearCardPage& page = *open().clearCardPage;
    EXPECT_EQ(page.Crb5->text(), QStringLiteral("所有楼层取消开放"));
    EXPECT_EQ(page.spSkinButton21->text(), QStringLiteral("制作清零卡"));

    QTest::mouseClick(page.spSkinButton21, Qt::LeftButton);
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"清零卡制作成功！"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    // Community 1: 01 00 FF DC 08 and eleven FF.
    EXPECT_EQ(cardBlock(0), bytes(QStringLiteral("0100FFDC08") + QStringLiteral("FF").repeated(11)));

    page.Crb3->setChecked(true);
    page.Crb4->setChecked(true);
    QTest::mouseClick(page.spSkinButton21, Qt::LeftButton);
    EXPECT_EQ(cardBlock(0), bytes(QStringLiteral("0100FFDC08FFFFFFFFFF1111FFFFFFFF")));
    // Making a clear card stores no row in the record table.
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);

    // With the card gone, the click reports that no IC card was detected. The progress bar still
    // ends at 0.
    sim.removeCard();
    messages.clear();
    QTest::mouseClick(page.spSkinButton21, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"没有检测到IC卡！"});
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

} // namespace
