// Dialog 修改用户信息 in the real main window: loading an owner (old rows included), saving it
// back column by column, the refusals that leave the row as it was, the elevator buttons and
// 写卡 against the simulated reader.
#include "ModifyzinfoForm.h"
#include "CardCheck.h"
#include "CardWindowFixture.h"
#include "ElevatorSlots.h"
#include "EscapedText.h"
#include "FloorsetForm.h"
#include "GroupBoxTick.h"
#include "InputLimit.h"
#include "OwnerRows.h"
#include "StoredCells.h"
#include "TextInput.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

using namespace cardwindow;
using testrows::floorText;
using namespace textinput;
using storedcells::KeptColumn;
using storedcells::KeptTexts;

// Every column of the owner rows, as stored.
QStringList ownerRows()
{
    QStringList out;
    for (const Record& r : DM4->yuserADO.findAll())
        out << r.values().join(u'|');
    return out;
}

QString cell(const QString& cardNo, const QString& column)
{
    const auto row = DM4->yuserADO.findFirst({{QStringLiteral("卡号"), cardNo}});
    return row ? row->value(column) : QStringLiteral("<no row>");
}

class ModifyzinfoFormTest : public CardWindowTest {
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        testrows::addElevator(QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("2"));
        testrows::addElevator(QStringLiteral("B"), QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("3"));
    }
    void TearDown() override
    {
        CardWindowTest::TearDown();
        EditRowId = -1;
    }
    TModifyzinfoForm& dialog() { return *static_cast<TModifyzinfoForm*>(ModifyzinfoForm); }
    // Opens the dialog on the owner of this card number, as a card read back does (or on row rowId,
    // as the owner list does), and leaves it open.
    TModifyzinfoForm& edit(const QString& cardNo, qint64 rowId = -1)
    {
        EditCardNo = cardNo;
        EditRowId = rowId;
        dialogs.then([](QDialog& d) {
            d.show();
            return int(QDialog::Accepted);
        });
        dialog().editOwner();
        return dialog();
    }
    static QStringList items(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QStringList tickedDays(const QListWidget* week)
    {
        QStringList out;
        for (int i = 0; i < week->count(); ++i)
            if (week->item(i)->checkState() == Qt::Checked)
                out << week->item(i)->text();
        return out;
    }
    void selectElevator(const QString& name)
    {
        const auto found = dialog().kzqListView->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        dialog().kzqListView->setCurrentItem(found.first());
    }
    // The dialog in front, so that a click moves the keyboard focus as it does for the operator.
    void activate()
    {
        dialog().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    }
    void clickTab(int index)
    {
        QTabBar* tabs = dialog().spSkinPageControl3->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    // Types the sections of a date or time edit from the first, as the operator does: a click into
    // the name, Tab until the edit has the keyboard (which selects its first section), the digits.
    void typeInto(QAbstractSpinBox* edit, const QString& digits)
    {
        QTest::mouseClick(dialog().YzName, Qt::LeftButton);
        for (int presses = 0; presses < 30 && !edit->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, digits);
    }
    // 添加电梯 through the floor selection: the first elevator offered, with its first floor.
    void addFirstOfferedElevator()
    {
        dialogs.then([](QDialog& d) {
            auto& chooser = static_cast<TfloorsetForm&>(d);
            chooser.show();
            chooser.lc->item(0)->setCheckState(Qt::Checked);
            chooser.spSkinButton1->click();
            return chooser.result();
        });
        dialog().spSkinButton7->click();
    }
};

TEST_F(ModifyzinfoFormTest, LoadsTheOwnerAndSavesItBackUnchangedExceptTheStamps)
{
    testrows::addOwner({{"卡号", "7"}, {"姓名", "其他"}});
    testrows::addOwner({{"卡号", "258"}, {"姓名", "李四"}, {"住址", "2栋202"}, {"电话", "139"}, {"注销", "0"},
                        {"限制类型", "10"}, {"有效次数", "300"}, {"有效日期", "2030/01/01"}, {"时段标志", "1"},
                        {"星期限制", "0000001"}, {"起始时间", "08:30:00"}, {"截止时间", "17:05:00"},
                        {"备注信息", "第一行\n第二行"}, {"PassNew", "1234"}, {"PassDev", "pd"}, {"PassNo", "pn"},
                        {"PassCount", "9"}, {"收费标准", "x"}, {"kzqname1", "A"}, {"kzqno1", "5"},
                        {"lc1", floorText({0, 10})}, {"顶层楼层1", "10"}, {"地下楼层1", "2"}, {"auto1", "1"},
                        {"kzqname3", "B"}, {"kzqno3", "6"}, {"lc3", floorText({1})}, {"顶层楼层3", "12"},
                        {"地下楼层3", "3"}});
    open();
    TModifyzinfoForm& d = edit(QStringLiteral(" 258 "));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("修改用户信息"));
    EXPECT_EQ(d.spSkinPageControl3->currentIndex(), 0);
    EXPECT_TRUE(d.Yzicno->isReadOnly());
    EXPECT_EQ(d.Yzicno->text(), QStringLiteral("258"));
    EXPECT_EQ(d.YzName->text(), QStringLiteral("李四"));
    EXPECT_TRUE(d.csxz->isChecked());
    EXPECT_EQ(d.yxcount->text(), QStringLiteral("300"));
    EXPECT_FALSE(d.yxqxz->isChecked());
    EXPECT_EQ(d.yxdate->date(), QDate(2025, 3, 7)); // today, not the stored date
    EXPECT_TRUE(d.weekGB->isChecked());
    EXPECT_EQ(tickedDays(d.Yzweek), QStringList{"星期一"});
    EXPECT_EQ(d.Yzstime->time(), QTime(8, 30));
    EXPECT_EQ(d.Yzbzinfo->toPlainText(), QStringLiteral("第一行\n第二行"));
    EXPECT_TRUE(d.devpassctr->isChecked());
    EXPECT_EQ(d.spSkinEditpass->text(), QStringLiteral("1234"));
    EXPECT_EQ(items(d.kzqListView), (QStringList{"A", "B"}));
    EXPECT_EQ(lsdev.devtop[2], 12);

    const QStringList otherBefore = ownerRows().filter(QStringLiteral("其他"));
    clock.set(QDateTime(QDate(2025, 3, 8), QTime(9, 0, 1)));
    d.NextPageClick();
    d.spSkinButton1->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), int(QDialog::Accepted));

    const struct {
        const char* column;
        const char* value;
    } expected[] = {
        {"姓名", "李四"}, {"有效次数", "300"}, {"有效日期", ""}, {"限制类型", "10"}, {"收费标准", ""},
        {"收费标志", "0"}, {"星期限制", "0000001"}, {"起始时间", "08:30:00"}, {"截止时间", "17:05:00"},
        {"时段标志", "1"}, {"创建日期", "2025/03/08"}, {"创建时间", "09:00:01"}, {"备注信息", "第一行\n第二行"},
        {"注销", "0"}, {"PassNew", "1234"}, {"PassDev", "pd"}, {"PassNo", "pn"}, {"PassCount", "9"},
        {"kzqname1", "A"}, {"kzqno1", "5"}, {"auto1", "1"}, {"顶层楼层1", "10"}, {"地下楼层1", "2"},
        {"kzqname2", ""}, {"lc2", ""}, {"kzqname3", "B"}, {"顶层楼层3", "12"}, {"地下楼层3", "3"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(cell(QStringLiteral("258"), QString::fromUtf8(e.column)), QString::fromUtf8(e.value)) << e.column;
    EXPECT_EQ(cell(QStringLiteral("258"), QStringLiteral("lc1")), floorText({0, 10}));
    EXPECT_EQ(ownerRows().filter(QStringLiteral("其他")), otherBefore);
    EXPECT_EQ(DM4->yuserADO.recordCount(), 2);
}

TEST_F(ModifyzinfoFormTest, LimitsTurnedOffStoreTheirDefaults)
{
    testrows::addOwner({{"卡号", "3"}, {"限制类型", "11"}, {"有效次数", "20"}, {"有效日期", "2030/01/01"},
                        {"时段标志", "1"}, {"星期限制", "1000001"}, {"起始时间", "08:30:00"}, {"截止时间", "17:05:00"},
                        {"PassNew", "1234"}, {"kzqname1", "A"}, {"lc1", floorText({0})}, {"顶层楼层1", "10"},
                        {"地下楼层1", "2"}});
    open();
    TModifyzinfoForm& d = edit(QStringLiteral("3"));
    EXPECT_EQ(tickedDays(d.Yzweek), (QStringList{"星期一", "星期日"}));
    EXPECT_EQ(d.yxdate->date(), QDate(2030, 1, 1));
    d.csxz->setChecked(false);
    d.yxqxz->setChecked(false);
    d.weekGB->setChecked(false);
    d.devpassctr->setChecked(false);
    d.spSkinButton1->click();
    const QStringList columns = {"有效次数", "有效日期", "限制类型", "星期限制", "起始时间", "截止时间", "时段标志", "PassNew"};
    QStringList stored;
    for (const QString& c : columns)
        stored << cell(QStringLiteral("3"), c);
    EXPECT_EQ(stored, (QStringList{"", "", "00", "0000000", "01:00:00", "23:59:59", "0", ""}));

    // Ticked again, with a new date and days: the ticks are stored Sunday first.
    edit(QStringLiteral("3"));
    EXPECT_EQ(d.yxcount->text(), QStringLiteral("0"));
    EXPECT_EQ(d.Yzstime->time(), QTime(1, 0));
    EXPECT_EQ(d.Yzetime->time(), QTime(23, 59, 59));
    d.yxqxz->setChecked(true);
    d.yxdate->setDate(QDate(2026, 2, 3));
    d.weekGB->setChecked(true);
    d.Yzweek->item(1)->setCheckState(Qt::Checked); // 星期二
    d.Yzweek->item(5)->setCheckState(Qt::Checked); // 星期六
    d.spSkinButton1->click();
    EXPECT_EQ(cell(QStringLiteral("3"), QStringLiteral("有效日期")), QStringLiteral("2026/02/03"));
    EXPECT_EQ(cell(QStringLiteral("3"), QStringLiteral("限制类型")), QStringLiteral("01"));
    EXPECT_EQ(cell(QStringLiteral("3"), QStringLiteral("星期限制")), QStringLiteral("0100010"));
}

TEST_F(ModifyzinfoFormTest, RefusalsLeaveTheRowAsItWas)
{
    testrows::addOwner({{"卡号", "3"}, {"kzqname1", "A"}, {"lc1", floorText({0})}, {"顶层楼层1", "10"}, {"地下楼层1", "2"}});
    open();
    const QStringList before = ownerRows();
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"week", "星期选项请至少勾选一天!"}, {"count:", "有效次数请输入1-4位数字!"},
        {"count:12a", "有效次数请输入1-4位数字!"}, {"count: 12", "有效次数请输入1-4位数字!"},
        {"pin:123", "请输入4位数字密码!"}, {"pin:12345", "请输入4位数字密码!"}, {"pin:12a4", "请输入4位数字密码!"},
        {"pin:", "请输入4位数字密码!"},
    };
    for (const auto& c : cases) {
        TModifyzinfoForm& d = edit(QStringLiteral("3"));
        messages.clear();
        const QString what = QString::fromUtf8(c.what);
        if (what == u"week") {
            d.weekGB->setChecked(true);
        } else if (what.startsWith(u"count:")) {
            d.csxz->setChecked(true);
            d.yxcount->setText(what.mid(6));
        } else {
            d.devpassctr->setChecked(true);
            d.spSkinEditpass->setText(what.mid(4));
        }
        for (QPushButton* button : {d.spSkinButton1, d.spSkinButton3}) {
            button->click();
            ASSERT_EQ(messages.shown().size(), 1) << c.what;
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.text)) << c.what;
            EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
            EXPECT_EQ(messages.last().type, MsgType::Warning);
            messages.clear();
        }
        EXPECT_TRUE(d.isVisible()) << c.what;
        EXPECT_EQ(ownerRows(), before) << c.what;
        d.close();
    }
    EXPECT_TRUE(sim.blocksWritten().empty());

    // Four-digit counts and PINs are fine.
    TModifyzinfoForm& d = edit(QStringLiteral("3"));
    d.csxz->setChecked(true);
    d.yxcount->setText(QStringLiteral("9999"));
    d.devpassctr->setChecked(true);
    d.spSkinEditpass->setText(QStringLiteral("0000"));
    d.spSkinButton1->click();
    EXPECT_EQ(cell(QStringLiteral("3"), QStringLiteral("PassNew")), QStringLiteral("0000"));
}

// No owner of that number (a card of another community, an empty number): a box, and no dialog
// that saving would have to refuse. An owner deleted elsewhere while the dialog is open is not
// stored again.
TEST_F(ModifyzinfoFormTest, AnOwnerNotThereOpensNothingAndIsNotStoredAgain)
{
    testrows::addOwner({{"卡号", "3"}, {"姓名", "王五"}, {"kzqname1", "A"}, {"lc1", floorText({0})},
                        {"顶层楼层1", "10"}, {"地下楼层1", "2"}});
    open();
    for (const char* number : {"999", ""}) {
        messages.clear();
        EditCardNo = QString::fromLatin1(number);
        EditRowId = -1;
        EXPECT_FALSE(dialog().editOwner()) << number;
        EXPECT_EQ(messages.texts(), QStringList{"未找到此用户信息!"});
        EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(messages.last().type, MsgType::Information);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());

    TModifyzinfoForm& d = edit(QStringLiteral("3"));
    DM4->yuserADO.remove(*DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("3")}}));
    messages.clear();
    for (QPushButton* button : {d.spSkinButton1, d.spSkinButton3})
        button->click();
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("未找到此用户信息，无法保存!")));
    EXPECT_EQ(DM4->yuserADO.recordCount(), 0);
    EXPECT_TRUE(sim.blocksWritten().empty());
    d.close();
}

TEST_F(ModifyzinfoFormTest, OldRowsKeepEverySlotAndNothingOfTheOwnerBefore)
{
    // Owner 1 uses all eight slots; owner 2 is a row from before the floor-count columns: slot 2
    // has no top floor and an underground count no card byte holds, slot 4 names an elevator that
    // no longer exists.
    QMap<QString, QString> full{{"卡号", "1"}};
    for (int n = 1; n <= 8; ++n) {
        full.insert(QStringLiteral("kzqname%1").arg(n), QStringLiteral("A"));
        full.insert(QStringLiteral("lc%1").arg(n), floorText({n}));
        full.insert(QStringLiteral("顶层楼层%1").arg(n), QStringLiteral("10"));
        full.insert(QStringLiteral("地下楼层%1").arg(n), QStringLiteral("2"));
    }
    testrows::addOwner(full);
    testrows::addOwner({{"卡号", "2"}, {"kzqname1", "A"}, {"lc1", floorText({0})}, {"顶层楼层1", "10"},
                        {"地下楼层1", "2"}, {"kzqname2", "B"}, {"kzqno2", "6"}, {"lc2", floorText({3})},
                        {"顶层楼层2", ""}, {"地下楼层2", "-5"}, {"kzqname3", "A"}, {"lc3", floorText({4})}, {"顶层楼层3", "10"},
                        {"地下楼层3", "2"}, {"kzqname4", "Gone"}, {"lc4", floorText({5})}});
    open();
    edit(QStringLiteral("1")).close();
    ASSERT_EQ(lsdev.devname[7], QStringLiteral("A"));

    TModifyzinfoForm& d = edit(QStringLiteral("2"));
    EXPECT_EQ(items(d.kzqListView), (QStringList{"A", "B", "A", "Gone"}));
    d.spSkinButton1->click();
    const QStringList columns = {"kzqname2", "kzqno2", "lc2", "顶层楼层2", "地下楼层2", "kzqname3", "lc3",
                                 "kzqname4", "lc4",    "顶层楼层4", "kzqname5", "lc5",     "kzqname8"};
    QStringList stored;
    for (const QString& c : columns)
        stored << cell(QStringLiteral("2"), c);
    EXPECT_EQ(stored, (QStringList{"B", "6", floorText({3}), "12", "3", "A", floorText({4}), "Gone", floorText({5}),
                                   "0", "", "", ""}));
}

TEST_F(ModifyzinfoFormTest, ElevatorButtons)
{
    QMap<QString, QString> owner{{"卡号", "4"}};
    for (int n = 1; n <= 8; ++n) {
        owner.insert(QStringLiteral("kzqname%1").arg(n), n == 3 || n == 6 ? QStringLiteral("A") : QStringLiteral("E%1").arg(n));
        owner.insert(QStringLiteral("lc%1").arg(n), floorText({n}));
        owner.insert(QStringLiteral("顶层楼层%1").arg(n), QStringLiteral("10"));
        owner.insert(QStringLiteral("地下楼层%1").arg(n), QStringLiteral("2"));
    }
    testrows::addOwner(owner);
    open();
    TModifyzinfoForm& d = edit(QStringLiteral("4"));
    d.NextPageClick();

    // Eight listed: no more.
    d.spSkinButton7->click();
    EXPECT_EQ(messages.texts(), QStringList{"不能再添加电梯,数量已达到上限值!"});
    EXPECT_EQ(messages.last().type, MsgType::Warning);
    EXPECT_FALSE(messages.last().caption.has_value());
    EXPECT_EQ(dialogs.shown(), QStringList{"ModifyzinfoForm"});

    // Nothing selected.
    messages.clear();
    d.spSkinButton8->click();
    d.ClearFloor->click();
    EXPECT_EQ(messages.texts(), QStringList{"请选中一部电梯!"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.last().type, MsgType::Warning);

    // 修改楼层 edits the highest slot of that name.
    selectElevator(QStringLiteral("A"));
    dialogs.then([](QDialog& floors) {
        EXPECT_EQ(CurDevIndex, 6);
        return int(QDialog::Rejected);
    });
    d.spSkinButton8->click();
    EXPECT_EQ(dialogs.shown(), (QStringList{"ModifyzinfoForm", "ModlcForm"}));

    // 删除电梯 asks; No keeps, Yes frees every slot of that name.
    messages.clear();
    messages.answer(mrNo);
    d.ClearFloor->click();
    EXPECT_EQ(messages.texts(), QStringList{"确认要删除选中的电梯吗?"});
    EXPECT_EQ(messages.last().buttons, unsigned(mbYesNo));
    EXPECT_EQ(d.kzqListView->count(), 8);
    messages.answer(mrYes);
    d.ClearFloor->click();
    EXPECT_EQ(d.kzqListView->count(), 7);
    // The other item of that name no longer has a slot: no floor dialog on the slot edited before.
    selectElevator(QStringLiteral("A"));
    d.spSkinButton8->click();
    EXPECT_EQ(dialogs.shown(), (QStringList{"ModifyzinfoForm", "ModlcForm"}));
    messages.clear();
    d.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
    for (const char* c : {"kzqname3", "lc3", "kzqname6", "lc6"})
        EXPECT_TRUE(cell(QStringLiteral("4"), QString::fromUtf8(c)).isEmpty()) << c;
    EXPECT_EQ(cell(QStringLiteral("4"), QStringLiteral("kzqname7")), QStringLiteral("E7"));

    // Every elevator removed: 保存 refuses and the row stays.
    edit(QStringLiteral("4"));
    while (d.kzqListView->count() > 0) {
        d.kzqListView->setCurrentRow(0);
        messages.answer(mrYes);
        d.ClearFloor->click();
    }
    const QStringList before = ownerRows();
    messages.clear();
    d.spSkinButton1->click();
    d.spSkinButton3->click();
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("请为此用户添加可用电梯!")));
    EXPECT_EQ(ownerRows(), before);
}

TEST_F(ModifyzinfoFormTest, WriteCardSavesThenWritesAndReportsAFailure)
{
    testrows::addOwner({{"卡号", "258"}, {"姓名", "李四"}, {"起始时间", "01:00:00"}, {"截止时间", "23:59:59"},
                        {"收费标志", "0"}, {"kzqname1", "A"}, {"kzqno1", "5"}, {"lc1", floorText({0})},
                        {"顶层楼层1", "10"}, {"地下楼层1", "2"}});
    open();
    TModifyzinfoForm& d = edit(QStringLiteral("258"));
    d.YzName->setText(QStringLiteral("李四四"));
    d.spSkinButton3->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), (QStringList{"修改用户信息成功!", "制作成功！"}));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(block(0)[4], 0x02);
    EXPECT_EQ(DM4->RecordADO.findFirst()->value(u"姓名"), QStringLiteral("李四四"));

    // A card that cannot be made reaches the error box before anything is saved: the operator
    // knows no card was written, and the row keeps what it had.
    DM4->SyssetADO.editFirst([](Record& r) { r.setValue(u"sSec", QStringLiteral("x")); });
    messages.clear();
    edit(QStringLiteral("258"));
    d.YzName->setText(QStringLiteral("李五"));
    d.spSkinButton3->click();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(messages.errors().size(), 1);
    EXPECT_EQ(cell(QStringLiteral("258"), QStringLiteral("姓名")), QStringLiteral("李四四"));
    EXPECT_EQ(DM4->RecordADO.recordCount(), 1);

    // The same for an elevator value the card cannot carry.
    DM4->SyssetADO.editFirst([](Record& r) { r.setValue(u"sSec", QStringLiteral("1")); });
    DM4->devADO.editFirst([](Record& r) { r.setValue(u"ControlNo", QStringLiteral("abc")); });
    edit(QStringLiteral("258"));
    d.YzName->setText(QStringLiteral("李五"));
    d.spSkinButton3->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    ASSERT_EQ(messages.errors().size(), 2);
    EXPECT_TRUE(messages.errors().last().contains(QStringLiteral("电梯“A”的电梯编号“abc”")))
        << messages.errors().last().toStdString();
    EXPECT_EQ(cell(QStringLiteral("258"), QStringLiteral("姓名")), QStringLiteral("李四四"));
    EXPECT_EQ(DM4->RecordADO.recordCount(), 1);
}

// Values stored elsewhere beyond the typing limits: shown whole, kept whole by 保存 when the
// operator leaves them alone, and the whole count on the card. The operator can still shorten them.
TEST_F(ModifyzinfoFormTest, StoredValuesBeyondTheTypingLimitsAreKeptWhole)
{
    const QString name = QStringLiteral("名").repeated(32), address = QStringLiteral("址").repeated(16);
    const QString tel = QString(22, u'7'), count = QStringLiteral("65535");
    testrows::addOwner({{"卡号", "258"}, {"姓名", name}, {"住址", address}, {"电话", tel}, {"限制类型", "10"},
                        {"有效次数", count}, {"收费标志", "0"}, {"kzqname1", "A"}, {"kzqno1", "5"},
                        {"lc1", floorText({0})}, {"顶层楼层1", "10"}, {"地下楼层1", "2"}});
    open();
    TModifyzinfoForm& d = edit(QStringLiteral("258"));
    const struct {
        QLineEdit* edit;
        const char* column;
        QString stored;
    } fields[] = {{d.YzName, "姓名", name}, {d.YzAddress, "住址", address}, {d.YzTel, "电话", tel},
                  {d.yxcount, "有效次数", count}};
    for (const auto& f : fields)
        EXPECT_EQ(f.edit->text(), f.stored) << f.column;

    d.spSkinButton3->click(); // 写卡 saves first
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), (QStringList{"修改用户信息成功!", "制作成功！"}));
    for (const auto& f : fields)
        EXPECT_EQ(cell(QStringLiteral("258"), QString::fromUtf8(f.column)), f.stored) << f.column;
    // The count high byte first, with its check byte in block 0.
    EXPECT_EQ(block(1)[0], 0xFF);
    EXPECT_EQ(block(1)[1], 0xFF);
    EXPECT_EQ(block(0)[15], CountCheckByte(0xFF, 0xFF, CardCheckConstants::load()));

    // Typing cannot lengthen them; a deletion is taken.
    edit(QStringLiteral("258"));
    for (const auto& f : fields) {
        QTest::keyClick(f.edit, Qt::Key_End);
        QTest::keyClicks(f.edit, QStringLiteral("1"));
        EXPECT_EQ(f.edit->text(), f.stored) << f.column;
        QTest::keyClick(f.edit, Qt::Key_Backspace);
        EXPECT_EQ(f.edit->text(), f.stored.chopped(1)) << f.column;
    }
    messages.clear();
    d.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
    for (const auto& f : fields)
        EXPECT_EQ(cell(QStringLiteral("258"), QString::fromUtf8(f.column)), f.stored.chopped(1)) << f.column;
}

// An edit that replaces part or all of a stored value longer than its field gives a text within
// the field's limit, whether pasted or committed by an input method; 保存 stores that text.
TEST_F(ModifyzinfoFormTest, ReplacingAStoredValueBeyondTheLimitGivesATextWithinIt)
{
    const QString name = QStringLiteral("名").repeated(32), address = QStringLiteral("址").repeated(16);
    const QString newName = QStringLiteral("欧阳").repeated(17) + QStringLiteral("娜");
    const QString newTel = QStringLiteral("13912345678").repeated(2);
    testrows::addOwner({{"卡号", "258"}, {"姓名", name}, {"住址", address}, {"电话", QString(22, u'7')},
                        {"限制类型", "10"}, {"有效次数", "65535"}, {"kzqname1", "A"}, {"kzqno1", "5"},
                        {"lc1", floorText({0})}, {"顶层楼层1", "10"}, {"地下楼层1", "2"}});
    open();
    TModifyzinfoForm& d = edit(QStringLiteral("258"));
    const FieldInput fields[] = {
        {d.YzName, {Place::All}, By::Pasting, newName, "姓名", newName.left(30)},
        // 13 characters stay, so one of the three added fits.
        {d.YzAddress, at(0, 3), By::Pasting, QStringLiteral("1栋2"), "住址", "1" + address.left(13)},
        {d.YzTel, {Place::All}, By::Committing, newTel, "电话", newTel.left(18)},
        // No room at all: the edit keeps the first four characters of what it gives.
        {d.yxcount, at(0, 1), By::Pasting, QStringLiteral("9"), "有效次数", "9553"},
    };
    putAll(fields);
    QTest::mouseClick(d.NextPage, Qt::LeftButton);
    QTest::mouseClick(d.spSkinButton1, Qt::LeftButton); // 保存
    EXPECT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
    for (const auto& f : fields)
        EXPECT_EQ(cell(QStringLiteral("258"), QString::fromUtf8(f.column)), f.expected) << f.column;
}

// Owner 102 holds a start time and an expiry date that end in a line break. Opened after owner
// 101, nothing of 101 and no value of the dialog's own takes their place: they are named, left
// unset, and 保存 and 写卡 name them until the operator sets them.
TEST_F(ModifyzinfoFormTest, StoredLimitsItCannotShowAreNamedAndSavedOnlyOnceSet)
{
    const QMap<QString, QString> lift{{"kzqname1", "A"}, {"kzqno1", "5"}, {"lc1", floorText({0})},
                                      {"顶层楼层1", "10"}, {"地下楼层1", "2"}};
    QMap<QString, QString> first = lift, second = lift;
    first.insert({{"卡号", "101"}, {"时段标志", "1"}, {"星期限制", "0000001"}, {"起始时间", "07:30:00"},
                  {"截止时间", "18:00:00"}});
    second.insert({{"卡号", "102"}, {"限制类型", "01"}, {"有效日期", "2030/12/31\n"}, {"时段标志", "1"},
                   {"星期限制", "0000001"}, {"起始时间", "08:00:00\n"}, {"截止时间", "18:00:00"}});
    testrows::addOwner(first);
    testrows::addOwner(second);
    open();
    TModifyzinfoForm& d = edit(QStringLiteral("101"));
    EXPECT_TRUE(messages.texts().isEmpty());
    d.NextPageClick();
    d.spSkinButton1->click();
    ASSERT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});

    messages.clear();
    const QStringList before = ownerRows();
    edit(QStringLiteral("102"));
    ASSERT_EQ(messages.texts(),
              QStringList{"以下存储的内容无法识别，请重新设置：\n有效期至“2030/12/31\\n”\n起始时间“08:00:00\\n”"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
    EXPECT_EQ(messages.last().type, MsgType::Warning);
    EXPECT_EQ(d.yxdate->text(), QStringLiteral("未设置"));
    EXPECT_EQ(d.Yzstime->text(), QStringLiteral("未设置"));
    EXPECT_EQ(d.Yzetime->text(), QStringLiteral("18:00:00"));
    activate();

    const QString refusal = QStringLiteral("有效期至、起始时间尚未设置，请设置后再保存!");
    for (QPushButton* button : {d.spSkinButton1, d.spSkinButton3}) {
        messages.clear();
        QTest::mouseClick(d.NextPage, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{refusal}) << button->text().toStdString();
        EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
        EXPECT_TRUE(d.isVisible());
        clickTab(0);
    }
    EXPECT_EQ(ownerRows(), before);
    EXPECT_TRUE(sim.received().empty());

    // Clicked into, the start time offers 01:00:00; left unchanged it is unset again.
    QTest::mouseClick(d.Yzstime, Qt::LeftButton);
    EXPECT_EQ(d.Yzstime->text(), QStringLiteral("01:00:00"));
    QTest::mouseClick(d.YzName, Qt::LeftButton);
    EXPECT_EQ(d.Yzstime->text(), QStringLiteral("未设置"));

    // Typed: only the date is still missing, then nothing; the card is made from what was typed.
    typeInto(d.Yzstime, QStringLiteral("091500"));
    EXPECT_EQ(d.Yzstime->text(), QStringLiteral("09:15:00"));
    messages.clear();
    QTest::mouseClick(d.NextPage, Qt::LeftButton);
    QTest::mouseClick(d.spSkinButton3, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"有效期至尚未设置，请设置后再保存!"});
    clickTab(0);
    typeInto(d.yxdate, QStringLiteral("20311130"));
    EXPECT_EQ(d.yxdate->text(), QStringLiteral("2031/11/30"));
    messages.clear();
    QTest::mouseClick(d.NextPage, Qt::LeftButton);
    QTest::mouseClick(d.spSkinButton3, Qt::LeftButton);
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), (QStringList{"修改用户信息成功!", "制作成功！"}));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(cell(QStringLiteral("102"), QStringLiteral("起始时间")), QStringLiteral("09:15:00"));
    EXPECT_EQ(cell(QStringLiteral("102"), QStringLiteral("截止时间")), QStringLiteral("18:00:00"));
    EXPECT_EQ(cell(QStringLiteral("102"), QStringLiteral("有效日期")), QStringLiteral("2031/11/30"));
    EXPECT_EQ(block(0)[4], 0x02);

    // Opened again, owner 101 is shown and saved as stored: nothing of 102 stays behind.
    messages.clear();
    edit(QStringLiteral("101"));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(d.Yzstime->text(), QStringLiteral("07:30:00"));
    d.NextPageClick();
    d.spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
    EXPECT_EQ(cell(QStringLiteral("101"), QStringLiteral("起始时间")), QStringLiteral("07:30:00"));
}

// Each kind of text the edits cannot show is named exactly as stored; a limit the operator then
// turns off stores no value, so it no longer stands in the way.
TEST_F(ModifyzinfoFormTest, EachUnreadableLimitIsNamedUntilItIsSetOrTurnedOff)
{
    const struct {
        const char* column;
        const char* stored;
        const char* line;     // of the box at opening
        const char* field;
        const char* afterOff; // what 保存 stores once the limit is off
    } cases[] = {
        {"有效日期", "2030-12-31", "有效期至“2030-12-31”", "有效期至", ""},
        {"有效日期", "", "有效期至“”", "有效期至", ""},
        {"有效日期", "明年\t", "有效期至“明年\\t”", "有效期至", ""},
        {"起始时间", "8点", "起始时间“8点”", "起始时间", "01:00:00"},
        {"截止时间", "23:59:59\r\n", "截止时间“23:59:59\\r\\n”", "截止时间", "23:59:59"},
        {"截止时间", "25:00:00", "截止时间“25:00:00”", "截止时间", "23:59:59"},
    };
    open();
    int number = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString cardNo = QString::number(++number);
        const bool date = QString::fromUtf8(c.column) == u"有效日期";
        testrows::addOwner({{"卡号", cardNo}, {"限制类型", date ? "01" : "00"}, {"有效日期", "2030/01/01"},
                            {"时段标志", date ? "0" : "1"}, {"星期限制", "0000001"}, {"起始时间", "07:00:00"},
                            {"截止时间", "19:00:00"}, {QString::fromUtf8(c.column), QString::fromUtf8(c.stored)},
                            {"kzqname1", "A"}, {"kzqno1", "5"}, {"lc1", floorText({0})}, {"顶层楼层1", "10"},
                            {"地下楼层1", "2"}});
        messages.clear();
        TModifyzinfoForm& d = edit(cardNo);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("以下存储的内容无法识别，请重新设置：\n") + QString::fromUtf8(c.line)});
        messages.clear();
        d.spSkinButton3->click();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.field) + QStringLiteral("尚未设置，请设置后再保存!")});
        EXPECT_EQ(cell(cardNo, QString::fromUtf8(c.column)), QString::fromUtf8(c.stored));
        EXPECT_TRUE(sim.received().empty());

        activate();
        clickTick(date ? *d.yxqxz : *d.weekGB);
        messages.clear();
        d.spSkinButton1->click();
        EXPECT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
        EXPECT_EQ(cell(cardNo, QString::fromUtf8(c.column)), QString::fromUtf8(c.afterOff));
    }
}

// An owner with every limit on, one elevator, and the columns given, as another program may have
// written them; its row id.
qint64 addStoredOwner(const QMap<QString, storedcells::Cell>& cells)
{
    testrows::addOwner({{"卡号", "258"},
                        {"限制类型", "11"},
                        {"有效次数", "300"},
                        {"有效日期", "2030/01/05"},
                        {"时段标志", "1"},
                        {"星期限制", "0000001"},
                        {"起始时间", "08:30:00"},
                        {"截止时间", "17:00:00"},
                        {"备注信息", "备注"},
                        {"PassNew", "1234"},
                        {"kzqname1", "A"},
                        {"kzqno1", "5"},
                        {"lc1", floorText({0})},
                        {"顶层楼层1", "10"},
                        {"地下楼层1", "2"}});
    const qint64 row = DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("258")}})->rowId();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        storedcells::store(QStringLiteral("UserIcinfo"), it.key(), row, it.value());
    return row;
}

class StoredOwnerColumnTest : public ModifyzinfoFormTest, public testing::WithParamInterface<KeptColumn>
{
};

// 保存 with the field left alone leaves the column byte for byte as it was, storage class
// included, while the columns the dialog stamps take the time of the save.
TEST_P(StoredOwnerColumnTest, ComesBackByteForByteWhenItsFieldIsLeftAlone)
{
    const KeptColumn& c = GetParam();
    const QString column = QString::fromUtf8(c.column);
    const qint64 row = addStoredOwner({{column, c.cell}});
    open();
    clock.set(QDateTime(QDate(2025, 3, 8), QTime(9, 0, 1)));
    TModifyzinfoForm& d = edit(QStringLiteral("258"), row); // a 卡号 that is not UTF-8 names no row
    EXPECT_EQ(messages.texts(),
              c.named ? QStringList{KeptTexts + u'\n' + QString::fromUtf8(c.named)} : QStringList{});

    messages.clear();
    d.NextPageClick();
    d.spSkinButton1->click();
    ASSERT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
    EXPECT_EQ(storedcells::stored(QStringLiteral("UserIcinfo"), column, row), c.cell);
    EXPECT_EQ(storedcells::stored(QStringLiteral("UserIcinfo"), QStringLiteral("创建日期"), row),
              storedcells::text("2025/03/08"));
    EXPECT_EQ(storedcells::stored(QStringLiteral("UserIcinfo"), QStringLiteral("创建时间"), row),
              storedcells::text("09:00:01"));
}

using storedcells::blob;
using storedcells::null;
using storedcells::text;

INSTANTIATE_TEST_SUITE_P(
    Owner, StoredOwnerColumnTest,
    testing::Values(
        KeptColumn{"姓名", text("\xE5\xBC\xA0\xFF"), "姓名“张\\xFF”"},
        KeptColumn{"住址", text("\xC0\xAF"), "地址“\\xC0\\xAF”"},
        KeptColumn{"卡号", text("258\xFF"), "卡号“258\\xFF”"},
        KeptColumn{"电话", text("0755\t8888\n"), "电话“0755\\t8888\\n”"},
        KeptColumn{"电话", blob("13800138000"), nullptr},
        KeptColumn{"姓名", blob("\xE5\xBC\xA0\xFF"), "姓名“张\\xFF”"}, KeptColumn{"姓名", null(), nullptr},
        KeptColumn{"有效次数", blob("300"), nullptr}, KeptColumn{"PassNew", blob("1234"), nullptr},
        KeptColumn{"备注信息", text("第一行\r\n第二行"), "备注信息“第一行\\r\\n第二行”"},
        KeptColumn{"备注信息", text("行\xE2\x80\xA8行\xE2\x80\xA9"), "备注信息“行\\u2028行\\u2029”"},
        KeptColumn{"备注信息", text("\x01\xFE"), "备注信息“\\x01\\xFE”"},
        KeptColumn{"备注信息", text("1\xC2\xA0号"), nullptr}, // a no-break space shows
        KeptColumn{"有效日期", text("2030/1/5"), nullptr}, KeptColumn{"起始时间", text("8:30:00"), nullptr},
        KeptColumn{"kzqname1", text("A\xFF"), nullptr}));

// Opened, the dialog names in one box both a limit to set and the texts it cannot show as they
// are. What the operator then changes is stored as the field holds it (a one-line field's text as
// one line); what the operator leaves alone stays as stored.
TEST_F(ModifyzinfoFormTest, EditedTextsAreStoredAsTheFieldsHoldThem)
{
    const qint64 row = addStoredOwner({{"姓名", text("\xE5\xBC\xA0\xFF")},
                                       {"住址", text("\xC0\xAF")},
                                       {"电话", text("0755\t8888")},
                                       {"备注信息", text("第一行\r\n第二行")},
                                       {"有效日期", text("2030-01-05")}});
    open();
    TModifyzinfoForm& d = edit(QStringLiteral("258"));
    EXPECT_EQ(messages.texts(),
              QStringList{
                  QStringLiteral("以下存储的内容无法识别，请重新设置：\n有效期至“2030-01-05”\n") + KeptTexts +
                  QStringLiteral(
                      "\n姓名“张\\xFF”\n地址“\\xC0\\xAF”\n电话“0755\\t8888”\n备注信息“第一行\\r\\n第二行”")});
    EXPECT_EQ(messages.shown().size(), 1);
    activate();

    put(*d.YzName, {}, By::Committing, QStringLiteral("三"));
    put(*d.YzTel, {}, By::Typing, QStringLiteral("9"));
    QTest::mouseClick(d.Yzbzinfo->viewport(), Qt::LeftButton);
    QTest::keyClick(d.Yzbzinfo, Qt::Key_End, Qt::ControlModifier);
    QInputMethodEvent line;
    line.setCommitString(QStringLiteral("行"));
    QApplication::sendEvent(d.Yzbzinfo, &line);
    clickTick(*d.yxqxz);
    messages.clear();
    d.NextPageClick();
    d.spSkinButton1->click();
    ASSERT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
    const auto stored = [&](const char* column) {
        return storedcells::stored(QStringLiteral("UserIcinfo"), QString::fromUtf8(column), row);
    };
    EXPECT_EQ(stored("姓名"), text("张\xEF\xBF\xBD三"));
    EXPECT_EQ(stored("电话"), text("0755 88889"));
    EXPECT_EQ(stored("备注信息"), text("第一行\n第二行行"));
    EXPECT_EQ(stored("住址"), text("\xC0\xAF"));
    EXPECT_EQ(stored("有效日期"), null()); // a limit turned off stores no date
}

// Whatever Qt's undo history brings back into a field, 保存 stores the field's text within its
// rule: an input method's replacement undone and redone, then a refused paste, then undo and redo
// leave in the name field a control character that the edit had refused.
TEST_F(ModifyzinfoFormTest, WhatUndoAndRedoBringBackIsStoredWithinTheFieldsRule)
{
    const qint64 row = addStoredOwner({{"姓名", text("张")}});
    open();
    TModifyzinfoForm& d = edit(QStringLiteral("258"));
    activate();
    QTest::mouseClick(d.YzName, Qt::LeftButton);
    bringBackRefused(*d.YzName, QStringLiteral("四"), QStringLiteral("\u0080\u0081"));
    d.NextPageClick();
    d.spSkinButton1->click();
    ASSERT_EQ(messages.texts(), QStringList{"修改用户信息成功!"});
    const QString name = DM4->yuserADO.findByRowId(row)->value(u"姓名");
    EXPECT_FALSE(
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        << escapedText(name).toStdString() << ", the field held "
        << escapedText(d.YzName->text()).toStdString();
    EXPECT_EQ(name, limitedText(*d.YzName));
}

} // namespace
