// Dialog 添加用户信息 from the owner page: the reset on showing, the checks of 下一页 and of saving,
// the elevator slots, the stored row and an owner card written end to end.
#include "AyzinfoForm.h"
#include "CardBlocks.h"
#include "CardReaderSim.h"
#include "ElevatorSlots.h"
#include "FloorsetForm.h"
#include "Forms.h"
#include "HintEdit.h"
#include "LocalConfig.h"
#include "MainWindowFixture.h"
#include "OwnerPage.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "TextInput.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <vector>

namespace {

using testrows::addElevator;
using testrows::addOwner;
using testrows::floorText;
using namespace textinput;

// Fixture on the main window. The wizard opens from the owner page through session, and the floor
// dialog opens from the wizard through a nested session.
class AyzinfoFormTest : public MainWindowTest {
protected:
    // Valid only if AyzinfoForm really is a TAyzinfoForm, since qobject_cast gives null otherwise.
    TAyzinfoForm& wizard() { return *qobject_cast<TAyzinfoForm*>(AyzinfoForm); }
    // Opens the wizard from the owner page as the operator does, for one session.
    void addOwnerVia(std::function<void(TAyzinfoForm&)> act)
    {
        // Registered before the click so it runs on the wizard that this click opens.
        session<TAyzinfoForm>(std::move(act));
        main->ownerPage->spSkinButtonAddyz->click();
    }
    // The floor selection inside the wizard: picks the elevator named name and ticks items.
    void chooseFloors(const QString& name, std::initializer_list<int> items)
    {
        // The session runs after this call returns, when the initializer list is gone: keep a copy.
        session<TfloorsetForm>([name, ticked = std::vector<int>(items)](TfloorsetForm& f) {
            // Makes current the elevator row whose column 0 equals name. If no row matches, the
            // current item is left as it was.
            for (int i = 0; i < f.devinfolist->topLevelItemCount(); ++i)
                if (f.devinfolist->topLevelItem(i)->text(0) == name)
                    f.devinfolist->setCurrentItem(f.devinfolist->topLevelItem(i));
            for (int k : ticked)
                f.lc->item(k)->setCheckState(Qt::Checked);
            // Confirms the floor dialog. That dialog is opened by the wizard's spSkinButton7 click
            // that follows each chooseFloors call.
            f.spSkinButton1->click();
        });
    }
    // Adds an owner on elevator A and presses 制卡 (real clicks): the press is refused with an
    // error naming refusal, before the owner is stored or a byte goes to the reader; after mend()
    // the same press stores the owner and writes the card, which is returned.
    std::optional<SimCard> writeCardRefusedThenMended(CardReaderSim& sim, const QString& refusal,
                                                      const std::function<void()>& mend)
    {
        // Points COM1 at the simulated reader so the program opens it as the card port.
        LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
        sim.insertCard(SimCard{});
        // Snapshot of the storage rows, to show that the refused press wrote none.
        const QStringList storedBefore = testrows::storageRowTexts();
        open();
        addOwnerVia([&](TAyzinfoForm& w) {
            w.YzName->setText(QStringLiteral("李四"));
            // 下一页 leads to page 2, where elevators are added.
            QTest::mouseClick(w.spSkinButton2, Qt::LeftButton);
            chooseFloors(QStringLiteral("A"), {0});
            QTest::mouseClick(w.spSkinButton7, Qt::LeftButton);
            // Counted so the refusal must add exactly one error and the mended press none.
            const qsizetype errorsBefore = messages.errors().size();
            QTest::mouseClick(w.spSkinButton4, Qt::LeftButton);
            EXPECT_TRUE(w.isVisible());
            ASSERT_EQ(messages.errors().size(), errorsBefore + 1);
            EXPECT_TRUE(messages.errors().last().contains(refusal)) << messages.errors().last().toStdString();
            // No 保存用户信息成功 prompt appears, so the refusal came before the owner was saved.
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(DM4->yuserADO.recordCount(), 0);
            EXPECT_EQ(testrows::storageRowTexts(), storedBefore);
            EXPECT_TRUE(sim.received().empty());

            // mend corrects the stored value; the same page and input are then pressed again.
            mend();
            QTest::mouseClick(w.spSkinButton4, Qt::LeftButton);
            EXPECT_FALSE(w.isVisible());
            // Still only the one error from the refusal.
            EXPECT_EQ(messages.errors().size(), errorsBefore + 1);
        });
        EXPECT_EQ(messages.texts(), (QStringList{"保存用户信息成功!", "制作成功！"}));
        EXPECT_EQ(DM4->yuserADO.recordCount(), 1);
        // Empty when no card was written.
        return sim.card();
    }
    // All seven day items are cleared first, so only the given indexes (0 to 6) end up ticked.
    static void tickDays(TAyzinfoForm& w, std::initializer_list<int> days)
    {
        for (int i = 0; i < 7; ++i)
            w.Yzweek->item(i)->setCheckState(Qt::Unchecked);
        for (int d : days)
            w.Yzweek->item(d)->setCheckState(Qt::Checked);
    }
};

TEST_F(AyzinfoFormTest, NextPageChecksInOrder)
{
    // 7 is taken, so "007" collides once its zeros are dropped. 65000 is taken and also sits at
    // the edge of the range.
    addOwner({{"卡号", "7"}});
    addOwner({{"卡号", "65000"}});
    open();
    // Each row names the first check expected to fail. The order is: ticked week with no day,
    // empty number, number that isn't valid, taken number, number above the maximum, and only then
    // an empty count.
    const struct {
        QString number;
        bool weekWithoutDay;
        bool countWithoutValue;
        QString message; // empty: page 2 is shown
    } cases[] = {
        {"", true, false, "星期选项请至少勾选一天!"},
        {"", false, false, "用户卡号不能为空，请重新填写!"},
        {"0", false, false, "请输入一个有效卡号!"}, // every place of an empty blacklist card reads 0
        {"00000", false, false, "请输入一个有效卡号!"},
        {"1", false, false, ""},
        {"64999", false, false, ""},
        {"65000", false, false, "输入的用户卡号已存在，请重新填写!"}, // taken comes before the range
        {"65001", false, false, "输入的卡号已超出最大值!"},
        {"1-65000", false, false, "请输入一个有效卡号!"},
        {"007", false, false, "输入的用户卡号已存在，请重新填写!"},
        {"12a", false, false, "请输入一个有效卡号!"},
        {"8", false, true, "有效次数不能为空，请重新填写!"},
    };
    for (const auto& c : cases) {
        messages.clear();
        addOwnerVia([&](TAyzinfoForm& w) {
            // weekGB ticked with no day ticked is the week failure; with weekGB unticked, the days
            // are not checked.
            w.weekGB->setChecked(c.weekWithoutDay);
            tickDays(w, {});
            w.Yzicno->setText(c.number);
            w.csxz->setChecked(c.countWithoutValue);
            // Cleared every round, so ticking csxz alone makes the empty-count case.
            w.yxcount->clear();
            w.spSkinButton2->click();
            // Page 2 (index 1) only when the case expects no message.
            EXPECT_EQ(w.PControl3->currentIndex(), c.message.isEmpty() ? 1 : 0) << c.number.toStdString();
        });
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.number.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
            EXPECT_EQ(messages.last().type, MsgType::Warning);
        }
    }
    // Only the two seeded rows: 下一页 stores nothing.
    EXPECT_EQ(DM4->yuserADO.recordCount(), 2);
}

// Every place of an empty blacklist card reads as card number 0, so an owner card numbered 0
// would be blacklisted by every card listing all of an elevator's owners: 0 typed, with or without
// zeros in front, is refused on 下一页 and the number typed over it goes on.
TEST_F(AyzinfoFormTest, CardNumberZeroIsRefusedAndTheNumberTypedOverItGoesOn)
{
    open();
    addOwnerVia([&](TAyzinfoForm& w) {
        for (const char* typed : {"0", "00000"}) {
            messages.clear();
            // Click, Ctrl+A, then typing replace the whole field each round.
            QTest::mouseClick(w.Yzicno, Qt::LeftButton);
            QTest::keyClick(w.Yzicno, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w.Yzicno, QString::fromLatin1(typed));
            QTest::mouseClick(w.spSkinButton2, Qt::LeftButton);
            EXPECT_EQ(w.PControl3->currentIndex(), 0) << typed;
            EXPECT_EQ(messages.texts(), QStringList{"请输入一个有效卡号!"}) << typed;
        }
        // The number stored below is 9, so any zeros left in front of the typed 9 are not kept.
        QTest::keyClick(w.Yzicno, Qt::Key_Backspace);
        QTest::keyClicks(w.Yzicno, QStringLiteral("9"));
        QTest::mouseClick(w.spSkinButton2, Qt::LeftButton);
        ASSERT_EQ(w.PControl3->currentIndex(), 1);
        messages.clear();
        QTest::mouseClick(w.spSkinButton5, Qt::LeftButton); // 保存
        EXPECT_EQ(messages.texts(), QStringList{"保存用户信息成功!"});
    });
    EXPECT_EQ(DM4->yuserADO.findFirst()->value(u"卡号"), QStringLiteral("9"));
}

TEST_F(AyzinfoFormTest, OnlyDigitsGetIntoTheNumberAndThePressClearsTheHint)
{
    open();
    addOwnerVia([](TAyzinfoForm& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("添加用户信息"));
        // Range text set in code. Pressing into yxcount (enabled by ticking csxz) clears it and
        // leaves the number empty.
        w.Yzicno->setText(QStringLiteral("1-65000"));
        w.csxz->setChecked(true);
        QTest::mouseClick(w.yxcount, Qt::LeftButton);
        EXPECT_TRUE(w.Yzicno->text().isEmpty());
        // Pasting keeps the digits only: "12a" becomes "12".
        paste(*w.Yzicno, QStringLiteral("12a"));
        EXPECT_EQ(w.Yzicno->text(), QStringLiteral("12"));
        // 4, 5 and 6 get through, giving 12456, five digits.
        QTest::keyClicks(w.Yzicno, QStringLiteral("4x5-6"));
        EXPECT_EQ(w.Yzicno->text(), QStringLiteral("12456"));
        // yxcount starts at "0"; the letter is dropped and 12 is appended, giving "012".
        QTest::keyClicks(w.yxcount, QStringLiteral("a12"));
        EXPECT_EQ(w.yxcount->text(), QStringLiteral("012"));
    });
}

// Text pasted or committed by an input method keeps the first characters its field allows and has
// room for, and 保存 stores them: a name longer than 姓名 takes is cut, not dropped.
TEST_F(AyzinfoFormTest, PastedAndCommittedTextIsCutToFitAndStored)
{
    open();
    const QString name = QStringLiteral("欧阳").repeated(17) + QStringLiteral("娜"); // 35 characters
    // 5 characters four times is 20, cut to the 14 that 住址 keeps.
    const QString address = QStringLiteral("幸福里小区").repeated(4);
    addOwnerVia([&](TAyzinfoForm& w) {
        w.csxz->setChecked(true);
        // Number: "12a34567" keeps the digits 1234567, then five of them (12345). Count: "1x2345"
        // gives 12345, then four digits (1234). Ticking csxz above is what makes the count field
        // take part.
        const FieldInput fields[] = {
            {w.Yzicno, {Place::All}, By::Pasting, "12a34567", "卡号", "12345"},
            {w.YzName, {}, By::Pasting, name, "姓名", name.left(30)},
            {w.YzAddress, {}, By::Committing, address, "住址", address.left(14)},
            {w.YzTel, {}, By::Pasting, "0755-8888 6666 转 123", "电话", "0755-8888 66"},
            {w.yxcount, {Place::All}, By::Pasting, "1x2345", "有效次数", "1234"},
        };
        putAll(fields);
        // Page 2 is reached only if the cut number passes every 下一页 check.
        QTest::mouseClick(w.spSkinButton2, Qt::LeftButton);
        ASSERT_EQ(w.PControl3->currentIndex(), 1);
        QTest::mouseClick(w.spSkinButton5, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        ASSERT_EQ(messages.texts(), QStringList{"保存用户信息成功!"});
        const Record row = *DM4->yuserADO.findFirst();
        for (const auto& f : fields)
            EXPECT_EQ(row.value(QString::fromUtf8(f.column)), f.expected) << f.column;
    });
    EXPECT_EQ(DM4->yuserADO.recordCount(), 1);
}

TEST_F(AyzinfoFormTest, ShowingResetsWhatItShouldAndKeepsTheRest)
{
    addOwner({{"卡号", "1"}});
    addOwner({{"卡号", "2"}});
    // Arguments are name, controller number, floors above ground and floors underground. Owners 1
    // and 2 being taken makes the proposal 3.
    addElevator("A", "3", QStringLiteral("20"), QStringLiteral("0"));
    open();
    // Slot 0 is filled before showing. Showing clears its name and floors but must keep devauto.
    lsdev.devauto[0] = QStringLiteral("kept");
    lsdev.devname[0] = QStringLiteral("left over");
    lsdev.devlc[0] = floorText({0});
    // First session: changes many controls and leaves without saving.
    addOwnerVia([](TAyzinfoForm& w) {
        w.YzName->setText(QStringLiteral("x"));
        w.csxz->setChecked(true);
        w.weekGB->setChecked(true);
        w.Yzweek->item(2)->setCheckState(Qt::Checked);
        w.Yzstime->setTime(QTime(7, 0));
        w.spSkinEditPass->setText(QStringLiteral("9999"));
        w.devpassctr->setChecked(true);
        w.Yzbzinfo->setPlainText(QStringLiteral("memo"));
        w.yxcount->setText(QStringLiteral("5"));
        w.PControl3->setCurrentIndex(1);
    });
    // Second showing: the number is proposed again; text, ticks, count, page and elevator list are
    // reset.
    addOwnerVia([](TAyzinfoForm& w) {
        EXPECT_EQ(w.Yzicno->text(), QStringLiteral("3"));
        EXPECT_TRUE(w.YzName->text().isEmpty());
        EXPECT_FALSE(w.csxz->isChecked() || w.yxqxz->isChecked() || w.weekGB->isChecked() || w.devpassctr->isChecked());
        EXPECT_TRUE(w.Yzbzinfo->toPlainText().isEmpty());
        EXPECT_EQ(w.yxcount->text(), QStringLiteral("0"));
        EXPECT_EQ(w.yxdate->text(), QStringLiteral("2025/03/07"));
        EXPECT_EQ(w.PControl3->currentIndex(), 0);
        EXPECT_EQ(w.kzqListView->count(), 0);
        // Kept from the previous use.
        EXPECT_EQ(w.Yzweek->item(2)->checkState(), Qt::Checked);
        EXPECT_EQ(w.Yzstime->text(), QStringLiteral("07:00:00"));
        EXPECT_EQ(w.spSkinEditPass->text(), QStringLiteral("9999"));
    });
    // Every slot used before showing is emptied.
    EXPECT_TRUE(usedSlotNames(lsdev).isEmpty());
    EXPECT_TRUE(lsdev.devlc[0].isEmpty());
    EXPECT_EQ(lsdev.devauto[0], QStringLiteral("kept"));
}

TEST_F(AyzinfoFormTest, SaveStoresTheRowListsItAndRefusesATakenNumberOrABadPin)
{
    open();
    // The owner list on the main window, checked after saving.
    ReportList& list = *main->spSkinListViewYZ;
    addOwnerVia([&](TAyzinfoForm& w) {
        // Typed with leading zeros, stored as "42".
        w.Yzicno->setText(QStringLiteral("0042"));
        w.YzName->setText(QStringLiteral("王五"));
        w.YzAddress->setText(QStringLiteral("3栋301"));
        w.YzTel->setText(QStringLiteral("139"));
        w.weekGB->setChecked(true);
        tickDays(w, {0, 6});
        w.Yzstime->setTime(QTime(6, 30));
        w.Yzetime->setTime(QTime(22, 0));
        w.spSkinButton2->click();
        // Another operator stores the number meanwhile, then the PIN is refused, then all is well.
        addOwner({{"卡号", "42"}});
        w.spSkinButton5->click();
        // Removes that row again, so the next save can fail only on the PIN.
        DM4->yuserADO.remove(*DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("42")}}));
        w.devpassctr->setChecked(true);
        // Not four digits, so the save is refused.
        w.spSkinEditPass->setText(QStringLiteral("12a4"));
        w.spSkinButton5->click();
        EXPECT_TRUE(w.isVisible());
        // Four digits. Unlike the card number, the PIN keeps its leading zero.
        w.spSkinEditPass->setText(QStringLiteral("0123"));
        w.spSkinButton5->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(messages.texts(),
              (QStringList{"输入的用户卡号已存在，请重新填写!", "请输入4位数字密码!", "保存用户信息成功!"}));
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
    ASSERT_EQ(DM4->yuserADO.recordCount(), 1);
    const Record row = *DM4->yuserADO.findFirst();
    EXPECT_EQ(row.value(u"卡号"), QStringLiteral("42"));
    // Seven day flags with items 0 and 6 ticked, followed by the time flag.
    EXPECT_EQ(row.value(u"星期限制") + row.value(u"时段标志"), QStringLiteral("10000011"));
    EXPECT_EQ(row.value(u"起始时间") + "-" + row.value(u"截止时间"), QStringLiteral("06:30:00-22:00:00"));
    EXPECT_EQ(row.value(u"PassNew"), QStringLiteral("0123"));
    // No elevator was added, so slot 1 is empty.
    EXPECT_EQ(row.value(u"kzqname1"), QString());
    ASSERT_EQ(list.items().rowCount(), 1);
    EXPECT_EQ(list.items().row(0), (QStringList{"42", "王五", "3栋301", "139", "", ""}));
    EXPECT_EQ(list.items().rowId(0), row.rowId());
    // The new row is selected, and its details appear on the owner page.
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_TRUE(main->ownerPage->yzbasicinfo->toPlainText().contains(QStringLiteral("姓名: 王五")));
    EXPECT_TRUE(messages.errors().isEmpty());
}

TEST_F(AyzinfoFormTest, ElevatorSlotsFillFreeSlotsAndStopAtEight)
{
    // Nine elevators L1 to L9, one more than the eight slots.
    for (int i = 1; i <= 9; ++i)
        addElevator(QStringLiteral("L%1").arg(i), QString::number(i), QStringLiteral("10"), QStringLiteral("0"));
    open();
    addOwnerVia([&](TAyzinfoForm& w) {
        w.spSkinButton2->click();
        // Removing with nothing selected gives the 请选择一部电梯 warning.
        w.spSkinButton9->click(); // nothing selected
        for (int i = 1; i <= 3; ++i) {
            // Elevator Li gets floor item i.
            chooseFloors(QStringLiteral("L%1").arg(i), {i});
            w.spSkinButton7->click();
        }
        EXPECT_EQ(texts(*w.kzqListView), (QStringList{"L1", "L2", "L3"}));
        w.kzqListView->setCurrentRow(1);
        // Removes L2 and frees slot 2. The next elevator added takes that slot, not the end.
        w.spSkinButton9->click();
        EXPECT_EQ(texts(*w.kzqListView), (QStringList{"L1", "L3"}));
        session<TfloorsetForm>([](TfloorsetForm& f) {
            // Only the elevators the owner does not have yet are offered.
            EXPECT_EQ(f.devinfolist->topLevelItemCount(), 7);
            EXPECT_EQ(f.devinfolist->topLevelItem(0)->text(0), QStringLiteral("L2"));
            f.devinfolist->setCurrentItem(f.devinfolist->topLevelItem(2)); // L5
            f.lc->item(9)->setCheckState(Qt::Checked);
            f.spSkinButton1->click();
        });
        w.spSkinButton7->click();
        EXPECT_EQ(texts(*w.kzqListView), (QStringList{"L1", "L5", "L3"})); // slot 2 refilled
        // L6 to L9 fill slots 4 to 7, and L2 comes back into slot 8, making eight.
        for (int i : {6, 7, 8, 9, 2}) {
            chooseFloors(QStringLiteral("L%1").arg(i), {0});
            w.spSkinButton7->click();
        }
        EXPECT_EQ(w.kzqListView->count(), 8);
        // No floor session is queued: this press is refused with the limit warning.
        w.spSkinButton7->click(); // the ninth
        w.spSkinButton5->click();
    });
    EXPECT_EQ(messages.texts(),
              (QStringList{"请选择一部电梯", "不能再添加电梯,个数已达到上限值!", "保存用户信息成功!"}));
    // The limit warning is shown without a caption.
    EXPECT_EQ(messages.shown()[1].caption, std::nullopt);
    EXPECT_EQ(messages.shown()[1].type, MsgType::Warning);
    const Record row = *DM4->yuserADO.findFirst();
    EXPECT_EQ(row.value(u"kzqname2") + "/" + row.value(u"kzqno2") + "/" + row.value(u"顶层楼层2") + "/" +
                  row.value(u"地下楼层2"),
              QStringLiteral("L5/5/10/0"));
    // L5's item 9 is stored in lc2, the refilled slot; lc3 keeps L3's item 3.
    EXPECT_EQ(row.value(u"lc2"), floorText({9}));
    EXPECT_EQ(row.value(u"lc3"), floorText({3}));
    EXPECT_EQ(row.value(u"kzqname8"), QStringLiteral("L2"));
}

TEST_F(AyzinfoFormTest, WriteCardNeedsAnElevator)
{
    open();
    addOwnerVia([](TAyzinfoForm& w) {
        w.spSkinButton2->click();
        // With no elevator in the list, 写卡 is refused before anything is stored.
        w.spSkinButton4->click();
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList{"请为用户添加可用电梯!"});
    EXPECT_EQ(DM4->yuserADO.recordCount(), 0);
}

TEST_F(AyzinfoFormTest, WriteCardStoresTheOwnerAndWritesItsCard)
{
    CardReaderSim sim;
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    sim.insertCard(SimCard{});
    // Elevator A: controller 5, 20 floors above ground, 2 underground.
    addElevator("A", "5", QStringLiteral("20"), QStringLiteral("2"));
    // 257 is taken, so the proposal is 258 = 0x0102, written high byte first: 1 * 256 + 2.
    addOwner({{"卡号", "257"}});
    open();
    addOwnerVia([&](TAyzinfoForm& w) {
        EXPECT_EQ(w.Yzicno->text(), QStringLiteral("258"));
        w.YzName->setText(QStringLiteral("李四"));
        w.spSkinButton2->click();
        chooseFloors(QStringLiteral("A"), {0, 9, 20}); // 1层, 10层, -1层
        w.spSkinButton7->click();
        w.spSkinButton4->click();
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), (QStringList{"保存用户信息成功!", "制作成功！"}));
    // Only the wizard and one floor dialog were shown.
    EXPECT_EQ(dialogs.shown(), (QStringList{"AyzinfoForm", "floorsetForm"}));

    const Record row = *DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("258")}});
    EXPECT_EQ(row.value(u"kzqname1") + "/" + row.value(u"kzqno1"), QStringLiteral("A/5"));
    EXPECT_EQ(row.value(u"lc1"), floorText({0, 9, 20}));
    const auto card = sim.card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->blocks[4][5], 0x05); // controller of slot 1
    EXPECT_EQ(card->blocks[4][2] * 256 + card->blocks[4][3], 258);
    // Items map to bits in order: item 0 is bit 0 of byte 0 (0x01), item 9 is bit 1 of byte 1
    // (0x02), and item 20 is bit 4 of byte 2 (0x10).
    EXPECT_EQ(card->blocks[9][0], 0x01); // floors 1 to 8
    EXPECT_EQ(card->blocks[9][1], 0x02); // floors 9 to 16
    EXPECT_EQ(card->blocks[9][2], 0x10); // floors 17 to 24: "-1层" is item 20
    // Making the card adds one record, under the card's number.
    ASSERT_EQ(DM4->RecordADO.recordCount(), 1);
    EXPECT_EQ(DM4->RecordADO.findFirst()->value(u"卡号"), QStringLiteral("258"));
    // That record is also listed in spSkinListView1.
    EXPECT_EQ(main->spSkinListView1->items().rowCount(), 1);
    ReportList& owners = *main->spSkinListViewYZ;
    ASSERT_EQ(owners.items().rowCount(), 2);
    // The owner list holds the seeded 257 and the new 258; the new row is selected.
    EXPECT_EQ(owners.selectedRow(), 1);
    EXPECT_EQ(owners.items().rowId(1), row.rowId());
    // The progress bar is back at 0 after writing.
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

// Tab in the notes of every dialog that has them moves on to the next control and types no tab
// character; Shift+Tab comes back.
TEST_F(AyzinfoFormTest, TabLeavesTheNotesOfEveryDialog)
{
    open();
    // Each of the four dialogs must hold exactly one notes edit.
    for (QDialog* d : {AyzinfoForm, ModifyzinfoForm, AddwycardForm, ModifywyForm}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        const auto memos = d->findChildren<QPlainTextEdit*>();
        ASSERT_EQ(memos.size(), 1);
        QPlainTextEdit* memo = memos.first();
        memo->setPlainText(QStringLiteral("夜班"));
        memo->setFocus();
        ASSERT_EQ(d->focusWidget(), memo);
        // Tab must move focus and leave the text unchanged.
        QTest::keyClick(memo, Qt::Key_Tab);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("夜班"));
        QWidget* next = d->focusWidget();
        EXPECT_NE(next, memo);
        ASSERT_TRUE(next);
        // Shift+Tab from the next control must bring focus back to the notes.
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(d->focusWidget(), memo);
        // Hidden so the next dialog is tested alone.
        d->hide();
    }
}

TEST_F(AyzinfoFormTest, WriteCardWithAValueTheCardCannotCarryStoresNothing)
{
    CardReaderSim sim;
    // Stored directly as -1. The write refuses it and names both the elevator and the number.
    addElevator("A", "-1", QStringLiteral("20"), QStringLiteral("2")); // a row written elsewhere
    const auto card = writeCardRefusedThenMended(sim, QStringLiteral("电梯“A”的电梯编号“-1”"), [] {
        // The mend sets the controller to 5, which the second press writes as 0x05.
        DM4->devADO.editFirst([](Record& r) { r.setValue(u"ControlNo", QStringLiteral("5")); });
    });
    ASSERT_TRUE(card);
    EXPECT_EQ(card->blocks[4][5], 0x05);
}

// A storage address written elsewhere in the elevator's rows, which no card could carry.
TEST_F(AyzinfoFormTest, WriteCardWithAStoredAddressNoCardCanCarryStoresNothing)
{
    CardReaderSim sim;
    addElevator("A", "5", QStringLiteral("20"), QStringLiteral("2"));
    const QString cardId = QString::number(qint32(0x11223344)); // the simulated card's serial
    // Storage address for elevator A and this card: "ZZ00" is not four hex digits.
    testrows::addStorageAddress(QStringLiteral("A"), cardId, QStringLiteral("ZZ00"));
    const auto card = writeCardRefusedThenMended(
        sim, QStringLiteral("电梯“A”的存储地址“ZZ00”无效：须为4位十六进制数字"),
        [] { DM4->execute(QStringLiteral("UPDATE 用户发卡 SET 存储地址 = '0300'")); });
    ASSERT_TRUE(card);
    // cardBlock maps the card's block 13 to its index in blocks.
    const testblocks::Block addresses = card->blocks[size_t(testblocks::cardBlock(13))];
    EXPECT_EQ(addresses[0], 0x03); // the stored address, low byte first
    EXPECT_EQ(addresses[1], 0x00);
}

} // namespace
