// Page 用户卡 in the real main window: search, details, delete, the dialogs and an owner card made
// end to end against the simulated reader.
#include "CardBlocks.h"
#include "CardKeys.h"
#include "Forms.h"
#include "MainWindowBase.h"
#include "OwnerPage.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "SelectionMoves.h"
#include "TickedLists.h"
#include "UserCardImage.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using testrows::addElevator;
using testrows::addOwner;
using testrows::floorText;

using testblocks::Block;
using testblocks::bytes;

// Fixture on the real main window. open() returns the 用户卡 page, and list() is its owner list,
// spSkinListViewYZ.
class OwnerPageTest : public MainWindowBase {
protected:
    TOwnerPage& open() { return *MainWindowBase::open().ownerPage; }
    TOwnerPage& page() { return *main->ownerPage; }
    ReportList& list() { return *page().spSkinListViewYZ; }

    // Clicks a row of the owner list as the operator does.
    void clickRow(int row)
    {
        // Clicks the centre of column 0 of the row. The assert then proves that this click, not
        // some earlier state, selected the row.
        const QRect r = list().visualRect(list().items().index(row, 0));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(list().selectedRow(), row);
    }
    // Linear scan of column 0 for an exact card number. It returns -1 when there is none, and the
    // earliest row when numbers repeat.
    int rowOf(const QString& cardNo)
    {
        for (int r = 0; r < list().items().rowCount(); ++r)
            if (list().items().cell(r, 0) == cardNo)
                return r;
        return -1;
    }
    // Row captions from listCaptions of the list's model; these tests compare them with card
    // numbers.
    QStringList captions() { return listCaptions(list().items()); }
};

TEST_F(OwnerPageTest, MakeCardWritesTheOwnerCardByteForByte)
{
    // Check constants of this site, not the defaults.
    const QMap<QString, int> constants = {{"countShift", 4},   {"countMask", 0x0F}, {"countAddend", 0x20},
                                          {"countFactor", 2},  {"dateAddend", 1},   {"dateFactor", 3},
                                          {"dateMask", 0x0F},  {"dateMaskFactor", 5}};
    // Writes each check constant under the cardcheck/ key in LocalConfig before the window opens,
    // so the check bytes below are computed from these values.
    for (auto it = constants.begin(); it != constants.end(); ++it)
        LocalConfig::setValue(QStringLiteral("cardcheck/") + it.key(), it.value());
    // COM1 is pointed at the simulated reader, so the page's card commands reach sim.
    CardReaderSim sim;
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    SimCard card;
    // Serial 9A 01 02 03 is used again by the writer checks and by the 卡ID column.
    card.serial = {0x9A, 0x01, 0x02, 0x03};
    sim.insertCard(card);

    addElevator(QStringLiteral("A"), QStringLiteral("5"));
    // A second owner comes before 258, so the test has to find 258 by its number with rowOf.
    addOwner({{"卡号", "7"}, {"姓名", "其他"}});
    // Slot 1 is on elevator A with floors 1 and 10 and top 20. Slot 3 names a controller that is
    // not in the table.
    addOwner({{"卡号", "258"}, {"姓名", "李四"}, {"住址", "2栋202"}, {"限制类型", "11"}, {"有效次数", "300"},
              {"有效日期", "2025/03/07"}, {"时段标志", "1"}, {"星期限制", "0011111"}, {"起始时间", "08:30:00"},
              {"截止时间", "17:05:00"}, {"PassNew", "1234"}, {"kzqname1", "A"}, {"lc1", floorText({0, 9})},
              {"顶层楼层1", "20"}, {"kzqname3", "Nowhere"}, {"lc3", floorText({2})}, {"顶层楼层3", "6"}});
    open();
    // The count before making the card, so the new issue row is expected at index recordsBefore.
    const int recordsBefore = main->spSkinListView1->items().rowCount();
    clickRow(rowOf(QStringLiteral("258")));
    QTest::mouseClick(page().spSkinButtonMakeyz, Qt::LeftButton);

    // The errors are checked first, so that a failed card shows its messages in the output.
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("制作成功！"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
    EXPECT_EQ(main->ProgressBar1->value(), 0);

    // The image as the card carries it (sectors 1 to 5, blocks 0 to 2 of each).
    const QString ff = QStringLiteral("FF"), zero = QStringLiteral("00");
    // The fifteen image blocks, entry k compared with cardBlock(k). The count check gives (0 + 2 +
    // 20h) * 2 = 22h * 2 = 44h. The year byte 19h is 25. The date pair gives (7 + 3 + 25 + 1) * 3
    // = 108 = 6Ch and (7 + 3 + 9) * 5 = 95 = 5Fh.
    Block expected[15] = {
        // Community 1 low byte first, card 258, type 02, controller 5, unknown and empty slots FF,
        // count check ((0 + 2 + 20h) * 2).
        bytes(QStringLiteral("0100010202") + QStringLiteral("05") + ff.repeated(7) + ff.repeated(2) + "44"),
        bytes(QStringLiteral("012C") + ff.repeated(14)),
        bytes(QStringLiteral("012C") + ff.repeated(14)),
        // 7 March 2025, Monday to Friday 08:30 to 17:05, PIN 1234, date pair
        // ((7 + 3 + 25 + 1) * 3) and ((7 + 3 + 9) * 5).
        bytes(QStringLiteral("070319") + "1F1E080511" + "01020304" + ff.repeated(2) + "6C5F"),
        bytes(QStringLiteral("0102") + zero.repeated(8) + ff.repeated(6)),
        bytes(zero.repeated(10) + ff.repeated(6)),
        bytes(QStringLiteral("04") + zero.repeated(9) + ff.repeated(6)),
        bytes(zero.repeated(10) + ff.repeated(6)),
        bytes(zero.repeated(10) + ff.repeated(6)),
        bytes(zero.repeated(10) + ff.repeated(6)),
        bytes(zero.repeated(10) + ff.repeated(6)),
        bytes(zero.repeated(10) + ff.repeated(6)),
        bytes(QStringLiteral("0000") + ff.repeated(8) + zero.repeated(6)),
        bytes(QStringLiteral("0100") + ff.repeated(14)), // first card of A; slots 2 to 8 without controller
        Block{},
    };
    // What the writer adds, with the site's card keys.
    const CardKeys keys = CardKeys::load();
    // The writer's check bytes depend on the card serial and the loaded card keys, so they are
    // added to the expected image rather than written out.
    testblocks::addWriterChecks(expected, card.serial, keys);

    const auto written = sim.card();
    ASSERT_TRUE(written);
    // Compares the blocks one at a time, with the block index in the failure message.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(written->blocks[size_t(testblocks::cardBlock(k))], expected[k]) << "image block " << k;

    // The card-issue record, its list row and the storage address row.
    const auto record = DM4->RecordADO.findFirst();
    ASSERT_TRUE(record);
    // The expected list row of the card-issue record. The time columns are compared as exact
    // texts.
    const QStringList row = {"2025/03/07", "14:05:09", "258",        "李四",    "2栋202",
                             "否",         "300",      "2025/03/07", "2024/05/06 09:10:11", "admin"};
    QStringList stored;
    for (const char* c : {"缴费日期", "缴费时间", "卡号", "姓名", "住址", "注销", "次数限制", "日期限制", "创建时间", "操作员"})
        stored << record->value(QString::fromUtf8(c));
    // The record stores the same values as the list row, except that 注销 is stored as "1" where the
    // list shows 否.
    EXPECT_EQ(stored, QStringList(row).replaceInStrings(QStringLiteral("否"), QStringLiteral("1")));
    ASSERT_EQ(main->spSkinListView1->items().rowCount(), recordsBefore + 1);
    EXPECT_EQ(main->spSkinListView1->items().row(recordsBefore), row);
    ASSERT_EQ(DM4->ICcardADO.recordCount(), 1);
    const auto address = DM4->ICcardADO.findFirst();
    EXPECT_EQ(address->value(u"控制器号"), QStringLiteral("A"));
    // 卡ID is the serial read big-endian as a signed 32-bit number. 0x9A010203 has its top bit set,
    // so it is stored as -1711209981.
    EXPECT_EQ(address->value(u"卡ID"), QString::number(qint32(0x9A010203u)));
    // 0100 is the same address that the image gives as the first card of A.
    EXPECT_EQ(address->value(u"存储地址"), QStringLiteral("0100"));
}

// An owner with 注销 "0" needs a confirmation. Answering No must stop everything before any command
// goes to the reader, any row is stored or the progress bar moves.
TEST_F(OwnerPageTest, CancelledOwnerAnsweredNoWritesNothing)
{
    CardReaderSim sim;
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    sim.insertCard(SimCard{});
    addElevator(QStringLiteral("A"), QStringLiteral("5"));
    addOwner({{"卡号", "3"}, {"注销", "0"}, {"kzqname1", "A"}, {"lc1", floorText({0})}, {"顶层楼层1", "20"}});
    open();
    clickRow(0);
    messages.answer(mrNo);
    page().spSkinButtonMakeyz->click();
    EXPECT_EQ(messages.texts(), QStringList{"此信息已注销，是否继续发卡?"});
    // received() is empty, so not even a read command reached the simulated reader.
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
    EXPECT_EQ(DM4->ICcardADO.recordCount(), 0);
    EXPECT_EQ(main->spSkinListView1->items().rowCount(), 0);
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

// 制卡, 修改 and 删除 without a selection each show the same prompt once and open no dialog.
TEST_F(OwnerPageTest, ButtonsWithoutASelectedOwnerAsk)
{
    addOwner({{"卡号", "1"}});
    open();
    for (QPushButton* b : {page().spSkinButtonMakeyz, page().spSkinButtonReEdityz, page().spSkinButtonDELyz})
        b->click();
    EXPECT_EQ(messages.texts(), QStringList(3, QStringLiteral("请选中一条用户信息!")));
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

// The cases show that a search compares whole texts exactly: no partial match and no trimming.
TEST_F(OwnerPageTest, SearchComparesWholeTextsOfTheChosenColumn)
{
    addOwner({{"卡号", "1"}, {"姓名", "张三"}, {"住址", "1栋101"}});
    addOwner({{"卡号", "2"}, {"姓名", "李四"}, {"住址", " "}});
    addOwner({{"卡号", "3"}, {"姓名", "张三"}, {"住址", "3栋303"}});
    open();
    // A row is selected first so the test can check that searching leaves the detail pane alone.
    clickRow(1);
    const QString shown = page().yzbasicinfo->toPlainText();
    // condition is the searchtj index: 0 searches card numbers, 1 names and 2 addresses.
    const struct {
        int condition;
        const char* text;
        QStringList rows;
    } cases[] = {
        {1, "张三", {"1", "3"}},  // a shared name: both, in table order
        {1, "张", {}},            // no partial match
        {2, "1栋", {}},
        {2, " ", {"2"}},          // one blank is a search text, and matches a blank address
        {0, "3", {"3"}},
        {0, " 3", {}},            // no trimming
    };
    // Each case sets the column and the text, then clicks 搜索. The result is the list's captions,
    // in table order.
    for (const auto& c : cases) {
        page().searchtj->setCurrentIndex(c.condition);
        page().searchcon->setText(QString::fromUtf8(c.text));
        page().spSkinButton1->click();
        EXPECT_EQ(captions(), c.rows) << c.text;
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(page().yzbasicinfo->toPlainText(), shown); // a search keeps the detail pane

    // An empty text with the name column chosen shows the prompt instead of searching.
    page().searchtj->setCurrentIndex(1);
    page().searchcon->clear();
    page().spSkinButton1->click();
    EXPECT_EQ(messages.texts(), QStringList{"请先输入姓名!"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));

    page().spSkinButton2->click(); // refresh lists every owner and clears the pane
    EXPECT_EQ(captions(), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(page().yzbasicinfo->toPlainText().isEmpty());
}

// The pane shows the basic fields. yzkzqinfo lists the elevators of the filled slots, and lclb
// lists the floors of the elevator picked there.
TEST_F(OwnerPageTest, DetailPaneAndElevatorClick)
{
    // Slot 1 emptied in the modify dialog: the elevator list starts with B of slot 2.
    addOwner({{"卡号", "5"}, {"姓名", "王五"}, {"kzqname2", "B"}, {"lc2", floorText({0, 1, 20, 21})},
              {"顶层楼层2", "20"}, {"kzqname4", "C"}, {"lc4", floorText({4})}, {"顶层楼层4", "10"}});
    // A top floor that is not a number, used by the message check further down.
    addOwner({{"卡号", "6"}, {"kzqname1", "D"}, {"lc1", floorText({0})}, {"顶层楼层1", "二十"}});
    open();
    clickRow(0);
    EXPECT_EQ(page().yzbasicinfo->toPlainText(),
              QStringLiteral("卡号: 5\n姓名: 王五\n电话: 13800000000\n住址: 1栋101\n注销: 否"));
    // Only slots 2 and 4 are filled, so B and C are listed.
    EXPECT_EQ(texts(*page().yzkzqinfo), (QStringList{"B", "C"}));
    // With top 20, bits 0 and 1 are 1层 and 2层, and bits 20 and 21 are the first two floors below
    // ground, -1层 and -2层.
    EXPECT_EQ(texts(*page().lclb), (QStringList{"1层", "2层", "-1层", "-2层"}));

    const QRect second = page().yzkzqinfo->visualItemRect(page().yzkzqinfo->item(1));
    QTest::mouseClick(page().yzkzqinfo->viewport(), Qt::LeftButton, {}, second.center());
    // C has top 10 and bit 4 set, so only 5层 is shown.
    EXPECT_EQ(texts(*page().lclb), QStringList{"5层"});
    QTest::keyClick(page().yzkzqinfo, Qt::Key_Up); // the floors follow the keyboard too
    EXPECT_EQ(texts(*page().lclb), (QStringList{"1层", "2层", "-1层", "-2层"}));
    QTest::keyClick(page().yzkzqinfo, Qt::Key_Down);
    EXPECT_EQ(texts(*page().lclb), QStringList{"5层"});
    page().yzkzqinfo->setCurrentRow(0);
    // Calls the click handler directly. Row 0 is B, so its floors come back.
    page().yzkzqinfoListBoxClick();
    EXPECT_EQ(texts(*page().lclb), (QStringList{"1层", "2层", "-1层", "-2层"}));

    // A top floor that is not a number: what was filled stays, and the pane's message.
    clickRow(1);
    EXPECT_EQ(messages.texts(), QStringList{"用户信息有误,请更改！"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
    EXPECT_TRUE(page().yzbasicinfo->toPlainText().startsWith(QStringLiteral("卡号: 6")));

    main->mpcChange(3); // the page change clears the pane
    EXPECT_TRUE(page().yzbasicinfo->toPlainText().isEmpty());
    EXPECT_EQ(page().yzkzqinfo->count(), 0);
}

// An owner with 注销 "0" also has a card-issue record and a storage address row. The delete must
// remove only the owner row.
TEST_F(OwnerPageTest, DeleteNeedsRightsAsksAndRemovesOnlyTheOwnerRow)
{
    addOwner({{"卡号", "1"}});
    addOwner({{"卡号", "2"}, {"注销", "0"}});
    Record rec = DM4->RecordADO.newRecord();
    rec.setValue(u"卡号", QStringLiteral("2"));
    DM4->RecordADO.append(rec);
    Record addr = DM4->ICcardADO.newRecord();
    addr.setValue(u"控制器号", QStringLiteral("A"));
    DM4->ICcardADO.append(addr);
    open();

    // A user right of "0" is refused before the selection is checked. "1" allows the rest of the
    // test.
    LoginUserRight = QStringLiteral("0");
    page().spSkinButtonDELyz->click(); // also without a selection: rights first
    EXPECT_EQ(messages.texts(), QStringList{"您没有权限操作，请使用管理员账户登录!"});
    LoginUserRight = QStringLiteral("1");

    clickRow(1);
    messages.clear();
    // The owner with 注销 "0" gets the blacklist wording. Answering No keeps both owners.
    messages.answer(mrNo);
    page().spSkinButtonDELyz->click();
    EXPECT_EQ(messages.texts(), QStringList{"此用户已加入黑名单，确认删除此用户信息吗？"});
    EXPECT_EQ(messages.last().buttons, unsigned(mbYesNo));
    EXPECT_EQ(DM4->yuserADO.recordCount(), 2);

    messages.answer(mrYes);
    page().spSkinButtonDELyz->click();
    EXPECT_EQ(captions(), QStringList{"1"});
    EXPECT_EQ(DM4->yuserADO.recordCount(), 1);
    // Deleting the owner leaves the card-issue record and the storage address row in place.
    EXPECT_EQ(DM4->RecordADO.recordCount(), 1);
    EXPECT_EQ(DM4->ICcardADO.recordCount(), 1);
    EXPECT_TRUE(page().yzbasicinfo->toPlainText().isEmpty());

    clickRow(0);
    messages.clear();
    page().spSkinButtonDELyz->click(); // no answer queued: closing the box deletes nothing
    EXPECT_EQ(messages.texts(), QStringList{"确认要删除选中的用户信息吗?"});
    EXPECT_EQ(DM4->yuserADO.recordCount(), 1);
}

// Search and refresh show only an icon, with their text in the tooltip.
TEST_F(OwnerPageTest, SearchAndRefreshArePictureButtons)
{
    open();
    for (const auto& [button, tip] : {std::pair{page().spSkinButton1, "搜索"}, std::pair{page().spSkinButton2, "刷新"}}) {
        EXPECT_FALSE(button->icon().isNull()) << tip;
        // The pixmap at 16 pixels proves the icon actually renders, beyond being a non-null QIcon.
        EXPECT_FALSE(button->icon().pixmap(16).isNull()) << tip;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
        EXPECT_TRUE(button->text().isEmpty());
    }
}

// Each row must be told apart by its position, not by its card number.
TEST_F(OwnerPageTest, EveryButtonActsOnExactlyTheSelectedRow)
{
    // Rows written by other programs: twin numbers, a control character, bytes that are not
    // UTF-8 and a NULL number. Found again by their texts, each would reach another row.
    CardReaderSim sim;
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    sim.insertCard(SimCard{});
    addElevator(QStringLiteral("A"), QStringLiteral("5"));
    const QMap<QString, QString> slot = {{"kzqname1", "A"}, {"lc1", floorText({0})}, {"顶层楼层1", "20"}};
    // Adds an owner with slot 1 on A plus the given number and name. insert overwrites any column
    // of the same name.
    const auto owner = [&](const QString& number, const QString& name) {
        QMap<QString, QString> columns = slot;
        columns.insert(QStringLiteral("卡号"), number);
        columns.insert(QStringLiteral("姓名"), name);
        addOwner(columns);
    };
    owner(QStringLiteral("007"), QStringLiteral("甲"));
    owner(QStringLiteral("7"), QStringLiteral("乙"));
    // "7" followed by the control character 0x01.
    owner(QStringLiteral("7") + QChar(0x01), QStringLiteral("丙"));
    owner(QStringLiteral("7"), QStringLiteral("丁"));
    owner(QStringLiteral("x"), QStringLiteral("戊"));
    owner(QStringLiteral("y"), QStringLiteral("己"));
    QSqlQuery raw(QSqlDatabase::database(DM4->connectionName()));
    // Raw SQL bypasses addOwner to store a number that is not valid UTF-8 and a NULL number.
    ASSERT_TRUE(raw.exec(QStringLiteral("UPDATE UserIcinfo SET 卡号 = CAST(X'37FF' AS TEXT) WHERE 姓名 = '戊'")));
    ASSERT_TRUE(raw.exec(QStringLiteral("UPDATE UserIcinfo SET 卡号 = NULL WHERE 姓名 = '己'")));
    open();
    const QStringList names = {"甲", "乙", "丙", "丁", "戊", "己"};
    // All six owners are listed, including the rows with unusual numbers.
    ASSERT_EQ(list().items().rowCount(), names.size());
    const auto nameLine = [&] { return page().yzbasicinfo->toPlainText().section(u'\n', 1, 1); };

    // Clicking each row shows that row's own name, even for the twin "7" rows and the unreadable
    // numbers.
    for (int r = 0; r < names.size(); ++r) {
        clickRow(r);
        EXPECT_EQ(nameLine(), QStringLiteral("姓名: ") + names[r]) << r;
    }

    // The card of the second "7" carries that owner: its card-issue row names 丁, not 乙.
    clickRow(3);
    page().spSkinButtonMakeyz->click();
    EXPECT_EQ(messages.texts(), QStringList{"制作成功！"});
    ASSERT_EQ(DM4->RecordADO.recordCount(), 1);
    EXPECT_EQ(DM4->RecordADO.findFirst()->value(u"姓名"), QStringLiteral("丁"));

    // Delete the rows one after another; the list and the table agree after each.
    for (const QString name : {"乙", "己", "戊", "丙", "丁"}) {
        int row = -1;
        for (int r = 0; r < list().items().rowCount(); ++r)
            if (list().items().cell(r, 1) == name)
                row = r;
        ASSERT_GE(row, 0) << name.toStdString();
        clickRow(row);
        messages.answer(mrYes);
        page().spSkinButtonDELyz->click();
        EXPECT_EQ(DM4->yuserADO.recordCount({{QStringLiteral("姓名"), name}}), 0) << name.toStdString();
        QStringList listed, stored;
        for (int r = 0; r < list().items().rowCount(); ++r)
            listed << list().items().cell(r, 1);
        DM4->yuserADO.forEach({}, {QStringLiteral("姓名")}, [&](const Record& rec) { stored << rec.value(u"姓名"); });
        EXPECT_EQ(listed, stored) << name.toStdString();
    }
    // Only "007" is left, so it was never treated as the same number as "7".
    EXPECT_EQ(DM4->yuserADO.findFirst()->value(u"卡号"), QStringLiteral("007"));
}

// After 添加 and the fast dialog, 修改 receives the selected owner's number and row id. The table
// change made while the dialog is open appears in the list and in the pane.
TEST_F(OwnerPageTest, DialogsOpenAndTheModifiedRowIsShown)
{
    addOwner({{"卡号", "4"}, {"姓名", "旧名"}});
    open();
    page().spSkinButtonAddyz->click();
    page().spSkinButton26->click();
    clickRow(0);
    // This handler stands for ModifyzinfoForm. It checks the EditCardNo and EditRowId that were
    // set before the dialog opened, renames the owner in the table, then accepts.
    dialogs.then([](QDialog&) {
        EXPECT_EQ(EditCardNo, QStringLiteral("4"));
        EXPECT_EQ(EditRowId, DM4->yuserADO.findFirst()->rowId());
        Record row = *DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("4")}});
        row.setValue(u"姓名", QStringLiteral("新名"));
        DM4->yuserADO.post(row);
        return int(QDialog::Accepted);
    });
    page().spSkinButtonReEdityz->click();
    EXPECT_EQ(dialogs.shown(), (QStringList{"AyzinfoForm", "fastForm", "ModifyzinfoForm"}));
    // After Accepted, the page shows the renamed owner in both its list row and its pane.
    EXPECT_EQ(list().items().row(0), (QStringList{"4", "新名", "1栋101"}));
    EXPECT_TRUE(page().yzbasicinfo->toPlainText().contains(QStringLiteral("姓名: 新名")));
    EXPECT_TRUE(messages.errors().isEmpty());
}

// The detail pane follows the selected owner however the selection moved, and 修改, 制卡 and 删除
// act on the owner it shows. A delete leaves nothing selected and the pane empty.
class OwnerMoveTest : public OwnerPageTest, public testing::WithParamInterface<SelectionMove> {};

// Whatever moved the selection, the pane, the modify dialog, the card and the delete all use the
// owner at move.to.
TEST_P(OwnerMoveTest, ThePaneAndTheButtonsFollowTheSelectedOwner)
{
    const SelectionMove& move = GetParam();
    CardReaderSim sim;
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    sim.insertCard(SimCard{});
    addElevator(QStringLiteral("A"), QStringLiteral("5"));
    const QStringList names = {"甲", "乙"}, numbers = {"21", "22"};
    for (int r = 0; r < 2; ++r)
        addOwner({{"卡号", numbers[r]}, {"姓名", names[r]}, {"kzqname1", "A"}, {"lc1", floorText({0})},
                  {"顶层楼层1", "20"}});
    open();
    const auto shownName = [&] { return page().yzbasicinfo->toPlainText().section(u'\n', 1, 1); };
    clickRow(move.from);
    EXPECT_EQ(shownName(), QStringLiteral("姓名: ") + names[move.from]);

    // Moves the selection from move.from to move.to in that case's own way.
    move.move(&list(), move.from, move.to);
    ASSERT_EQ(list().selectedRow(), move.to);
    const QString name = names[move.to];
    EXPECT_EQ(shownName(), QStringLiteral("姓名: ") + name);
    EXPECT_EQ(texts(*page().yzkzqinfo), QStringList{"A"});

    // The table's row id for the owner now shown, which 修改 must hand to the dialog.
    const qint64 shownRowId = DM4->yuserADO.findFirst({{QStringLiteral("姓名"), name}})->rowId();
    dialogs.then([&](QDialog&) {
        EXPECT_EQ(EditRowId, shownRowId);
        EXPECT_EQ(EditCardNo, numbers[move.to]);
        return int(QDialog::Rejected);
    });
    page().spSkinButtonReEdityz->click();
    EXPECT_EQ(dialogs.shown(), QStringList{"ModifyzinfoForm"});

    page().spSkinButtonMakeyz->click();
    ASSERT_EQ(messages.texts(), QStringList{"制作成功！"});
    const auto card = sim.card();
    ASSERT_TRUE(card);
    const Block& header = card->blocks[size_t(testblocks::cardBlock(0))];
    // Header bytes 2 and 3 hold the card number high byte first. For example, 22 is written as 00
    // 16h.
    EXPECT_EQ(header[2] << 8 | header[3], numbers[move.to].toInt());
    EXPECT_EQ(DM4->RecordADO.findFirst()->value(u"姓名"), name);

    messages.clear();
    messages.answer(mrYes);
    page().spSkinButtonDELyz->click();
    EXPECT_EQ(DM4->yuserADO.recordCount({{QStringLiteral("姓名"), name}}), 0);
    // Only the owner that was not selected is left.
    EXPECT_EQ(captions(), QStringList{numbers[move.from]});
    EXPECT_EQ(list().selectedRow(), -1);
    EXPECT_TRUE(page().yzbasicinfo->toPlainText().isEmpty());
    page().spSkinButtonMakeyz->click();
    // After the delete nothing is selected, so 制卡 asks for a selection. The first text is the
    // earlier delete confirmation.
    EXPECT_EQ(messages.texts(), (QStringList{"确认要删除选中的用户信息吗?", "请选中一条用户信息!"}));
}

// One instance per entry of SelectionMoves, each named after its entry.
INSTANTIATE_TEST_SUITE_P(Moves, OwnerMoveTest, testing::ValuesIn(SelectionMoves),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
