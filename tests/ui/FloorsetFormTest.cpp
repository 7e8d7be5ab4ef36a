// Dialog 选择电梯及设置楼层 as the owner dialogs use it: floors of the selected elevator, the ticks
// it stores into lsdev and its refusals.
#include "FloorsetForm.h"
#include "AyzinfoForm.h"
#include "ElevatorSlots.h"
#include "MainWindowFixture.h"
#include "ModifyzinfoForm.h"
#include "ModlcForm.h"
#include "OwnerRows.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace {

using testrows::floorText;

class FloorsetFormTest : public MainWindowTest {
protected:
    TfloorsetForm& open()
    {
        MainWindowTest::open();
        lsdev = Tlsdev{};
        return *qobject_cast<TfloorsetForm*>(floorsetForm);
    }
    // Shows the dialog with these elevators (name, number, under, top) as the caller fills it.
    void showWith(TfloorsetForm& form, const std::vector<ElevatorChoice>& lifts)
    {
        form.hide();
        form.setElevators(lifts);
        form.show();
    }
    static void tick(TfloorsetForm& form, std::initializer_list<int> items)
    {
        for (int k : items)
            form.lc->item(k)->setCheckState(Qt::Checked);
    }
    void select(TfloorsetForm& form, int row) { form.devinfolist->setCurrentItem(form.devinfolist->topLevelItem(row)); }
};

// Where the style draws the tick box of item k, in viewport coordinates.
QRect tickBoxOf(const QListWidget& list, int k)
{
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualItemRect(list.item(k));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
}

TEST_F(FloorsetFormTest, TickedFloorsAreStoredAtTheirCharacters)
{
    TfloorsetForm& form = open();
    const struct {
        QString top, under;
        std::initializer_list<int> items;
        QString mask;
    } cases[] = {
        {"3", "2", {1, 3}, floorText({1, 3})},      // "2层", "-1层": characters 7 and 5
        {"20", "0", {0, 1}, floorText({0, 1})},     // characters 8 and 7
        {"20", "2", {20, 21}, floorText({20, 21})}, // "-1层", "-2层": characters 20 and 19
        {"10", "2", {10}, floorText({10})},         // "-1层": character 14
    };
    for (const auto& c : cases) {
        lsdev = Tlsdev{};
        showWith(form, {{"A", "7", c.under, c.top}});
        EXPECT_EQ(form.lc->count(), c.top.toInt() + c.under.toInt());
        tick(form, c.items);
        form.spSkinButton1->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(lsdev.devname[0] + "/" + lsdev.devno[0], QStringLiteral("A/7"));
        EXPECT_EQ(lsdev.devlc[0], c.mask) << c.top.toStdString();
        EXPECT_EQ(lsdev.devtop[0], c.top.toInt());
        EXPECT_EQ(lsdev.devunder[0], c.under.toInt());
    }
    EXPECT_EQ(form.lc->item(10)->text(), QStringLiteral("-1层"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FloorsetFormTest, FloorsFollowTheSelectionAndOnlyTheFirst64CanBeTicked)
{
    TfloorsetForm& form = open();
    showWith(form, {{"A", "1", "2", "10"}, {"B", "2", "5", "75"}});
    EXPECT_EQ(form.lc->count(), 12);
    select(form, 1); // by keyboard or mouse alike
    ASSERT_EQ(form.lc->count(), 80);
    EXPECT_EQ(form.lc->item(74)->text(), QStringLiteral("75层"));
    EXPECT_FALSE(form.lc->item(64)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(form.lc->item(63)->flags() & Qt::ItemIsUserCheckable);

    form.spSkinCheckBox1->click(); // 全选 ticks what can be stored
    EXPECT_EQ(form.lc->item(63)->checkState(), Qt::Checked);
    EXPECT_NE(form.lc->item(64)->checkState(), Qt::Checked);
    form.spSkinButton1->click();
    EXPECT_EQ(lsdev.devname[0], QStringLiteral("B"));
    EXPECT_EQ(lsdev.devlc[0], QString(64, u'1'));

    // Back to A: its floors, 全选 cleared.
    showWith(form, {{"A", "1", "2", "10"}, {"B", "2", "5", "75"}});
    form.spSkinCheckBox1->click();
    select(form, 1);
    select(form, 0);
    EXPECT_EQ(form.lc->count(), 12);
    EXPECT_FALSE(form.spSkinCheckBox1->isChecked());
    tick(form, {11});
    form.spSkinButton1->click();
    EXPECT_EQ(lsdev.devname[1], QStringLiteral("A"));
    EXPECT_EQ(lsdev.devlc[1], floorText({11}));
}

TEST_F(FloorsetFormTest, RefusalsLeaveTheSlotsAlone)
{
    TfloorsetForm& form = open();
    showWith(form, {{"A", "1", "0", "0"}});
    form.spSkinButton1->click(); // no floors at all
    showWith(form, {{"B", "1", "2", "10"}});
    form.spSkinButton1->click(); // nothing ticked
    showWith(form, {});
    EXPECT_EQ(form.lc->count(), 12); // an empty elevator list keeps the floors shown before
    form.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), (QStringList{"楼层不能为空,请添加!", "楼层不能为空,请添加!", "请选中对应楼宇!"}));
    EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
    EXPECT_EQ(messages.last().type, MsgType::Warning);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(usedSlotNames(lsdev).isEmpty());

    // Floor counts that are not numbers are reported; nothing is stored.
    showWith(form, {{"Old", "1", "", ""}});
    form.spSkinButton1->click();
    EXPECT_EQ(messages.errors().size(), 2);
    EXPECT_TRUE(usedSlotNames(lsdev).isEmpty());

    form.spSkinButton2->click();
    EXPECT_FALSE(form.isVisible());
}

// A tick box drawn against the list's frame looks cut off and is hard to hit: every box of the
// floor and weekday lists lies inside the list with room to spare.
TEST_F(FloorsetFormTest, EveryTickBoxLiesWhollyInsideItsList)
{
    TfloorsetForm& form = open();
    showWith(form, {{"A", "1", "0", "20"}});
    auto& wizard = *qobject_cast<TAyzinfoForm*>(AyzinfoForm);
    wizard.show();
    auto& modify = *qobject_cast<TModifyzinfoForm*>(ModifyzinfoForm);
    modify.show();
    lsdev.devname[0] = QStringLiteral("A");
    lsdev.devtop[0] = 20;
    CurDevIndex = 1;
    auto& floors = *qobject_cast<TModlcForm*>(ModlcForm);
    floors.show();
    const struct {
        const char* what;
        QListWidget* list;
    } lists[] = {
        {"选择电梯及设置楼层", form.lc},
        {"修改楼层", floors.lc},
        {"添加用户信息 选择星期", wizard.Yzweek},
        {"修改用户信息 星期限制", modify.Yzweek},
    };
    constexpr int room = 2;
    for (const auto& l : lists) {
        ASSERT_GT(l.list->count(), 0) << l.what;
        const QRect inside = l.list->viewport()->rect().adjusted(room, room, -room, -room);
        for (int k = 0; k < l.list->count(); ++k) {
            const QRect box = tickBoxOf(*l.list, k);
            EXPECT_TRUE(inside.contains(box)) << l.what << " item " << k << " box top " << box.top();
        }
    }
}

} // namespace
