// The function card of the page 功能配置: the switches it carries and what a restart shows.
#include "LocalConfigPage.h"
#include "ReaderWindowFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

using testblocks::bytes;
using FunctionCardTest = MainWindowFixture;

TEST_F(FunctionCardTest, ASuccessfulCardIsRememberedAFailedOneIsNot)
{
    sim.insertCard(SimCard{});
    TLocalConfigPage* page = open().localConfigPage;
    page->sx1->setChecked(true);
    page->sx2->setChecked(true);
    QTest::mouseClick(page->makefunCard, Qt::LeftButton);
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"制作成功！"});
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    EXPECT_EQ(cardBlock(0), bytes(QStringLiteral("0100FFDC09FF0111") + QStringLiteral("FF").repeated(8)));

    // A card that was not written leaves the stored switches as they were.
    sim.removeCard();
    messages.clear();
    page->sx2->setChecked(false);
    QTest::mouseClick(page->makefunCard, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"没有检测到IC卡！"});
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    EXPECT_EQ(DM4->chargeADO.findFirst()->value(u"收费标准"), QStringLiteral("0"));

    open(); // a restart
    EXPECT_TRUE(main->localConfigPage->sx1->isChecked());
    EXPECT_TRUE(main->localConfigPage->sx2->isChecked());
}

} // namespace
