// Dialog 修改楼层: the slot's floors with their ticks, 全选, 设置 and 取消.
#include "CardWindowFixture.h"
#include "ElevatorSlots.h"
#include "ModlcForm.h"
#include "OwnerRows.h"

#include <QCheckBox>
#include <QListWidget>

namespace {

using namespace cardwindow;
using testrows::floorText;

// Test fixture that drives the TModlcForm dialog through the shared slot table lsdev. editSlot
// prepares and opens one slot, and items and ticked read the dialog's floor list back.
class ModlcFormTest : public CardWindowTest {
protected:
    TModlcForm& dialog() { return *static_cast<TModlcForm*>(ModlcForm); }
    // Fills slot n, which is 1-based and stored at index n - 1. It then makes n the current slot
    // and shows the dialog on it. For example, editSlot(2, ...) sets CurDevIndex to 2, and later
    // checks read devlc[1].
    TModlcForm& editSlot(int n, int top, int under, const QString& bits)
    {
        // Starts from a blank table so that no slot filled by an earlier call stays behind.
        lsdev = Tlsdev{};
        const auto s = size_t(n - 1);
        lsdev.devname[s] = QStringLiteral("A");
        lsdev.devtop[s] = top;
        lsdev.devunder[s] = under;
        lsdev.devlc[s] = bits;
        CurDevIndex = n;
        dialog().show();
        return dialog();
    }
    // The row texts in list order, read from the first QListWidget child of the dialog.
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < ModlcForm->findChild<QListWidget*>()->count(); ++i)
            out << ModlcForm->findChild<QListWidget*>()->item(i)->text();
        return out;
    }
    // The indices of the checked rows, in ascending order.
    std::vector<int> ticked()
    {
        std::vector<int> out;
        for (int i = 0; i < dialog().lc->count(); ++i)
            if (dialog().lc->item(i)->checkState() == Qt::Checked)
                out.push_back(i);
        return out;
    }
};

TEST_F(ModlcFormTest, ShowsTheSlotsFloorsAndStoresTheTicks)
{
    open();
    TModlcForm& d = editSlot(2, 10, 2, floorText({0}));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("修改楼层"));
    // The upper floors 1 to 10 come first, then the underground floors. With top 10 and under 2,
    // index 11 is -2层.
    EXPECT_EQ(items(), (QStringList{"1层", "2层", "3层", "4层", "5层", "6层", "7层", "8层", "9层", "10层", "-1层", "-2层"}));
    EXPECT_EQ(ticked(), std::vector<int>{0});

    // 取消 keeps the slot.
    d.lc->item(11)->setCheckState(Qt::Checked);
    // Clicks 取消.
    d.spSkinButton2->click();
    EXPECT_EQ(lsdev.devlc[1], floorText({0}));

    // 设置 stores the ticks; none at all is stored too.
    editSlot(2, 10, 2, floorText({0}));
    // Ticks index 11, which is -2层 for top 10 and under 2.
    d.lc->item(11)->setCheckState(Qt::Checked);
    d.spSkinButton1->click();
    EXPECT_EQ(lsdev.devlc[1], floorText({0, 11}));
    EXPECT_FALSE(d.isVisible());
    editSlot(2, 10, 2, floorText({0, 11}));
    EXPECT_EQ(ticked(), (std::vector<int>{0, 11}));
    for (int k : {0, 11})
        d.lc->item(k)->setCheckState(Qt::Unchecked);
    d.spSkinButton1->click();
    // With no tick at all, 设置 stores sixty-four '0' characters.
    EXPECT_EQ(lsdev.devlc[1], QString(64, u'0'));
}

TEST_F(ModlcFormTest, FloorsPastSixtyFourAreShownButNeverTicked)
{
    open();
    TModlcForm& d = editSlot(1, 75, 5, QString(64, u'1'));
    // 75 upper floors and 5 underground floors give 80 rows.
    ASSERT_EQ(d.lc->count(), 80);
    EXPECT_EQ(d.lc->item(64)->text(), QStringLiteral("65层"));
    EXPECT_EQ(d.lc->item(79)->text(), QStringLiteral("-5层"));
    // Sixty-four '1' characters tick exactly rows 0 to 63.
    EXPECT_EQ(ticked().size(), 64u);
    for (int k = 64; k < 80; ++k)
        EXPECT_FALSE(d.lc->item(k)->flags() & Qt::ItemIsUserCheckable) << k;

    // 全选 on, off and on again: only the first 64 are ever ticked; 设置 stores 64 characters.
    d.spSkinCheckBox1->click();
    EXPECT_EQ(ticked().size(), 64u);
    d.spSkinCheckBox1->click();
    EXPECT_TRUE(ticked().empty());
    d.spSkinCheckBox1->click();
    EXPECT_EQ(ticked().size(), 64u);
    d.spSkinButton1->click();
    EXPECT_EQ(lsdev.devlc[0], QString(64, u'1'));
}

TEST_F(ModlcFormTest, SelectAllKeepsItsStateWhileTheTicksAreTheSlotsOwn)
{
    open();
    // Top 10 and under 0 give ten floors and no underground floor.
    TModlcForm& d = editSlot(3, 10, 0, floorText({2}));
    d.spSkinCheckBox1->click();
    ASSERT_TRUE(d.spSkinCheckBox1->isChecked());
    EXPECT_EQ(ticked().size(), 10u);
    d.spSkinButton2->click();
    editSlot(3, 10, 0, floorText({2}));
    // 全选 stays checked from the last time the dialog was open, yet the ticks come only from the
    // slot's text.
    EXPECT_TRUE(d.spSkinCheckBox1->isChecked());
    EXPECT_EQ(ticked(), std::vector<int>{2});
    d.spSkinCheckBox1->click(); // unticks everything
    EXPECT_TRUE(ticked().empty());
    d.spSkinButton2->click();
}

} // namespace
