// Page 物业卡 in the real main window: the list, search, modify, delete, the rights of the
// administrator-only buttons and property cards made end to end against the simulated reader.
#include "CardBlocks.h"
#include "CardKeys.h"
#include "LocalConfigPage.h"
#include "WyCardUiFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace wytest;
using testblocks::Block;
using testblocks::bytes;

const QString Ff = QStringLiteral("FF");

class PropertyPageTest : public WyCardUiTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs before the date-check constants are stored, so they are written on
        // top of whatever the fixture prepares.
        WyCardUiTest::SetUp();
        // This site's date check: first = (d + m + y + 3) * 2, second = ((d&0F) + (m&0F) + (y&0F)) * 5.
        const QMap<QString, int> constants = {
            {"dateAddend", 3}, {"dateFactor", 2}, {"dateMask", 0x0F}, {"dateMaskFactor", 5}};
        // Each constant is stored under the cardcheck/ prefix, for example cardcheck/dateAddend =
        // 3, and the date block below is expected to carry the check bytes these values give.
        for (auto it = constants.begin(); it != constants.end(); ++it)
            LocalConfig::setValue(QStringLiteral("cardcheck/") + it.key(), it.value());
    }

    // Makes the card of list row 0 as the operator does.
    void makeCard()
    {
        // makeCard always acts on list row 0, so every test that calls it lists the card it wants
        // made first.
        selectRow(0);
        page().spSkinButton44->click();
    }
};

// The header and the date block of card 65001 of community 1, valid until 2030/12/31.
const QString Header = QStringLiteral("0100FDE903") + Ff.repeated(11);
// With the SetUp constants and the date 31/12/30 (1F 0C 1E), the first check is (31 + 12 + 30 + 3)
// * 2 = 152 = 0x98. The second is (15 + 12 + 14) * 5 = 205 = 0xCD, which gives the closing 98CD.
const QString DateBlock = QStringLiteral("1F0C1E") + Ff.repeated(11) + QStringLiteral("98CD");

TEST_F(PropertyPageTest, MifareCardByteForByteWithItsRecord)
{
    SimCard card;
    // The serial is passed to addWriterChecks below, so the expected check bytes depend on it.
    card.serial = {0x9A, 0x01, 0x02, 0x03};
    sim.insertCard(card);
    addWyCard({{"有效期至", "2030/12/31"}});
    open();
    // The count is taken before making, so the new list row is looked for at index recordsBefore
    // rather than assumed to be the first.
    const int recordsBefore = main->spSkinListView1->items().rowCount();
    makeCard();

    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"物业卡制作成功！"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
    // progressAtBox holds the progress value seen when each box appeared: 100 at the success box,
    // then 0 once making is over.
    EXPECT_EQ(messages.progressAtBox, std::vector<int>{100});
    EXPECT_EQ(main->ProgressBar1->value(), 0);

    // The image has 15 blocks, all FF except the header in 0, the date in 3 and the zeroed blocks
    // 12 to 14, before the writer's check bytes are added.
    Block expected[15];
    for (auto& b : expected)
        b = bytes(Ff.repeated(16));
    expected[0] = bytes(Header);
    expected[3] = bytes(DateBlock);
    expected[12] = expected[13] = expected[14] = Block{};
    const CardKeys keys = CardKeys::load();
    testblocks::addWriterChecks(expected, card.serial, keys);
    const auto written = sim.card();
    ASSERT_TRUE(written);
    // cardBlock maps image index k to its block on the card, so the comparison follows the image
    // order.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(written->blocks[size_t(testblocks::cardBlock(k))], expected[k]) << "image block " << k;

    const QStringList row = {"2025/03/07", "14:05:09",   "65001", "赵六", "保安部",
                             "否",         "无限制", "2030/12/31", "",     "admin"};
    ASSERT_EQ(DM4->RecordADO.recordCount(), 1);
    EXPECT_EQ(DM4->RecordADO.findFirst()->value(u"注销"), QStringLiteral("1"));
    ASSERT_EQ(main->spSkinListView1->items().rowCount(), recordsBefore + 1);
    EXPECT_EQ(main->spSkinListView1->items().row(recordsBefore), row);
}

TEST_F(PropertyPageTest, CpuCardWhenTheSwitchIsTicked)
{
    SimCard card;
    card.cpu = true;
    sim.insertCard(card);
    addWyCard({{"有效期至", "2030/12/31"}});
    open();
    // Ticking sx1 on the local config page makes the page write the card as a CPU card, matching
    // the cpu flag of the inserted card.
    main->localConfigPage->sx1->setChecked(true);
    makeCard();

    EXPECT_EQ(messages.texts(), QStringList{"物业卡制作成功！"});
    EXPECT_EQ(messages.progressAtBox, std::vector<int>{100});
    // The CPU path writes records 1 to 5 in this order, each 48 bytes long, as the hex lengths
    // checked below show.
    EXPECT_EQ(sim.recordsWritten(), (std::vector<int>{1, 2, 3, 4, 5}));
    const SimCard written = *sim.card();
    // record turns record n into uppercase two-digit hex so it compares with the hex constants;
    // the byte 0x0a becomes "0A".
    const auto record = [&](int n) {
        QString hex;
        for (std::uint8_t b : written.records.at(n))
            hex += QStringLiteral("%1").arg(b, 2, 16, QChar(u'0')).toUpper();
        return hex;
    };
    EXPECT_EQ(record(1), Ff.repeated(48));
    EXPECT_EQ(record(2), Header + Ff.repeated(32)); // community low byte first, no check bytes
    EXPECT_EQ(record(3), DateBlock + Ff.repeated(32));
    EXPECT_EQ(record(4), Ff.repeated(48));
    EXPECT_EQ(record(5), QStringLiteral("00").repeated(48));
    EXPECT_EQ(DM4->RecordADO.recordCount(), 1);
}

TEST_F(PropertyPageTest, EachResultGivesItsMessageAndNoRecord)
{
    addWyCard();
    open();
    const auto noCard = [&] { sim.removeCard(); };
    const auto failingBlock = [&] {
        sim.insertCard(SimCard{});
        sim.setFaults({.failingBlock = 9});
    };
    const auto refusedCpu = [&] {
        SimCard cpu;
        cpu.cpu = true;
        sim.insertCard(cpu);
        sim.setFaults({.authRefusals = 2});
        main->localConfigPage->sx1->setChecked(true);
    };
    const auto noPort = [&] { LocalConfig::setValue(QStringLiteral("ports/COM1"), QStringLiteral("/dev/vantrel-none")); };
    const struct {
        std::function<void()> arrange;
        const char* text;
    } cases[] = {
        {noCard, "未检测到有效IC卡！"},
        {failingBlock, "信息写入失败！"},
        {refusedCpu, "IC卡密码校验错误！"},
        {noPort, "未检测到读写器!"},
    };
    // The arrangements pile up, since faults and cards set for one case stay for the next. The
    // port case comes last, because after it the reader is not found at all.
    for (const auto& c : cases) {
        // Only the messages are cleared between cases, so each check sees just the box of its own
        // case.
        messages.clear();
        c.arrange();
        makeCard();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(main->ProgressBar1->value(), 0);
    }
    // No failure leaves a record or a list row behind.
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
    EXPECT_EQ(main->spSkinListView1->items().rowCount(), 0);
}

TEST_F(PropertyPageTest, CancelledCardAnsweredNoWritesNothing)
{
    sim.insertCard(SimCard{});
    addWyCard({{"注销状态", "1"}});
    open();
    // The queued answer goes to the next question box; with No, nothing is sent to the reader.
    messages.answer(mrNo);
    makeCard();
    EXPECT_EQ(messages.texts(), QStringList{"此信息已注销，是否继续发卡?"});
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);

    messages.answer(mrYes);
    makeCard();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("物业卡制作成功！"));
    // After the Yes path, column 5 of the new record row reads 已注销.
    EXPECT_EQ(main->spSkinListView1->items().row(0)[5], QStringLiteral("已注销"));
}

// The rows are added before open(), so the list is filled at start.
TEST_F(PropertyPageTest, ListLoadsAtStartAndSearchComparesWholeTexts)
{
    addWyCard({{"卡号", "65001"}, {"持卡人姓名", "张三"}, {"有效期至", "2030/01/01"}, {"备注", "甲"}});
    addWyCard({{"卡号", "65002"}, {"持卡人姓名", "李四"}, {"所属部门", " "}, {"注销状态", "1"}});
    addWyCard({{"卡号", "65003"}, {"持卡人姓名", "张三"}, {"有效期至", "2031/02/02"}, {"备注", "乙"}});
    open();
    EXPECT_EQ(captions(), (QStringList{"65001", "65002", "65003"}));
    EXPECT_EQ(list().items().row(1)[4], QStringLiteral("是"));
    EXPECT_EQ(page().wysearchtj->currentText(), QStringLiteral("持卡人姓名"));

    // An empty search text brings the prompt naming the current condition and leaves the full
    // list.
    page().spSkinButton8->click();
    EXPECT_EQ(messages.texts(), QStringList{"请选输入持卡人姓名!"});
    EXPECT_EQ(captions().size(), 3);

    const struct {
        int condition;
        const char* text;
        QStringList rows;
    } cases[] = {
        {1, "张三", {"65001", "65003"}}, {1, "张", {}},        {0, "6500", {}},
        {0, "65002", {"65002"}},         {0, " 65002", {}},    {2, " ", {"65002"}},
    };
    // Going by the rows returned, index 0 searches card numbers, 1 names and 2 departments. Whole
    // texts are compared: 张 and 6500 match nothing, a leading space makes 65002 fail, and the
    // single space matches only the department stored as " ".
    for (const auto& c : cases) {
        page().wysearchtj->setCurrentIndex(c.condition);
        page().wysearchcon->setText(QString::fromUtf8(c.text));
        page().spSkinButton8->click();
        EXPECT_EQ(captions(), c.rows) << c.text;
    }
    page().wysearchtj->setCurrentIndex(1);
    page().wysearchcon->setText(QStringLiteral("张三"));
    page().spSkinButton8->click();
    // A search row has seven columns, unlike the ten-column record row of the first test.
    EXPECT_EQ(list().items().row(1), (QStringList{"65003", "张三", "010-1234", "保安部", "否", "2031/02/02", "乙"}));

    // spSkinButton36 brings back all three rows after a narrowing search.
    page().spSkinButton36->click();
    EXPECT_EQ(captions().size(), 3);
}

TEST_F(PropertyPageTest, AStateWrittenElsewhereIsAskedAboutLikeACancelledCard)
{
    sim.insertCard(SimCard{});
    // The state 2 is neither 0 nor 1, yet it still brings the cancelled-card question; after Yes,
    // the stored 注销 field is "0".
    addWyCard({{"注销状态", "2"}});
    open();
    EXPECT_TRUE(list().gridLines());
    EXPECT_TRUE(main->spSkinListView1->gridLines());
    clickRow(0);
    messages.answer(mrNo);
    // QTest::mouseClick sends a real mouse press and release instead of calling click().
    QTest::mouseClick(page().spSkinButton44, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"此信息已注销，是否继续发卡?"});
    EXPECT_TRUE(sim.received().empty());

    // The messages are cleared before the Yes attempt, so texts() lists exactly the two boxes of
    // that attempt.
    messages.clear();
    messages.answer(mrYes);
    QTest::mouseClick(page().spSkinButton44, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), (QStringList{"此信息已注销，是否继续发卡?", "物业卡制作成功！"}));
    ASSERT_EQ(DM4->RecordADO.recordCount(), 1);
    EXPECT_EQ(DM4->RecordADO.findFirst()->value(u"注销"), QStringLiteral("0"));
}

TEST_F(PropertyPageTest, OperatorsAreRefusedTheAdministratorButtons)
{
    addWyCard();
    // With LoginUserRight "0", delete, make and cancel-restore each give only the refusal: no
    // dialog, no reader traffic, and the row stays.
    LoginUserRight = QStringLiteral("0");
    open();
    selectRow(0);
    for (QPushButton* b : {page().spSkinButtonDELwy, page().spSkinButton44, page().spSkinButtonMakeWY}) {
        messages.clear();
        b->click();
        EXPECT_EQ(messages.texts(), QStringList{"您没有权限操作，请使用管理员账户登录!"}) << b->text().toStdString();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(DM4->wuyeADO.recordCount(), 1);

    // Search, refresh, add and modify stay open to operators.
    messages.clear();
    page().spSkinButtonAddwy->click();
    page().spSkinButtonReEditwy->click();
    // dialogs.shown() records the class names of the dialogs opened, in order.
    EXPECT_EQ(dialogs.shown(), (QStringList{"AddwycardForm", "ModifywyForm"}));
}

TEST_F(PropertyPageTest, DeleteAsksAndRemovesExactlyTheSelectedRow)
{
    addWyCard({{"卡号", "65001"}});
    // Both rows share card number 65001, so only deleting by the selected row can keep the
    // default-named 赵六 and remove 同号.
    addWyCard({{"卡号", "65001"}, {"持卡人姓名", "同号"}}); // a duplicate written elsewhere
    open();
    page().spSkinButtonDELwy->click();
    EXPECT_EQ(messages.texts(), QStringList{"请选中一条记录!"});

    selectRow(1);
    messages.answer(mrNo);
    page().spSkinButtonDELwy->click();
    // Answering No keeps both rows; only the question box appears.
    EXPECT_EQ(DM4->wuyeADO.recordCount(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("确认要删除选中的物业卡信息吗?"));

    messages.answer(mrYes);
    page().spSkinButtonDELwy->click();
    ASSERT_EQ(DM4->wuyeADO.recordCount(), 1);
    EXPECT_EQ(DM4->wuyeADO.findFirst()->value(u"持卡人姓名"), QStringLiteral("赵六"));
    EXPECT_EQ(list().items().rowCount(), 1);
}

TEST_F(PropertyPageTest, ModifyRefreshesTheRowButNotItsCancelledCell)
{
    addWyCard({{"注销状态", "0"}});
    addWyCard({{"卡号", "65002"}});
    open();
    selectRow(0);
    // The dialog is cancelled, but the row changed meanwhile (the cancellation dialog, elsewhere).
    dialogs.then([&](QDialog&) {
        auto row = wyRow(QStringLiteral("65001"));
        row->setValue(u"持卡人姓名", QStringLiteral("新名"));
        row->setValue(u"注销状态", QStringLiteral("1"));
        DM4->wuyeADO.post(*row);
        return int(QDialog::Rejected);
    });
    page().spSkinButtonReEditwy->click();
    EXPECT_EQ(EditWyCardNo, QStringLiteral("65001"));
    // The refreshed row takes the new name but still shows 否, though the stored state became 1.
    EXPECT_EQ(list().items().row(0), (QStringList{"65001", "新名", "010-1234", "保安部", "否", "", "夜班"}));

    // A row deleted meanwhile leaves the list row as it was.
    selectRow(1);
    dialogs.then([&](QDialog&) {
        // When the row is deleted during the dialog, the list row stays as it was and no error box
        // appears.
        DM4->wuyeADO.remove(*wyRow(QStringLiteral("65002")));
        return int(QDialog::Rejected);
    });
    page().spSkinButtonReEditwy->click();
    EXPECT_EQ(list().items().row(1)[1], QStringLiteral("赵六"));
    EXPECT_TRUE(messages.errors().isEmpty());
}

TEST_F(PropertyPageTest, CancelRestoreOpensTheDialogThenReloads)
{
    addWyCard();
    open();
    dialogs.then([&](QDialog&) {
        addWyCard({{"卡号", "65002"}});
        return int(QDialog::Accepted);
    });
    // The row added while zxwuyeForm is open shows up afterwards, so the list is reloaded after
    // the dialog.
    page().spSkinButtonMakeWY->click();
    EXPECT_EQ(dialogs.shown(), QStringList{"zxwuyeForm"});
    EXPECT_EQ(captions(), (QStringList{"65001", "65002"}));
}

TEST_F(PropertyPageTest, ReadBackCardOpensTheModifyDialogAndReloadsTheList)
{
    addWyCard();
    open();
    TCinfo read;
    // Only cinfo[0] is filled, with the same text as Header.
    read.cinfo[0] = QStringLiteral("0100FDE903") + Ff.repeated(11);
    dialogs.then([&](QDialog&) {
        addWyCard({{"卡号", "65002"}}); // saved meanwhile: the list shows it afterwards
        return int(QDialog::Accepted);
    });
    // ShowWyCard writes the two lines into iccontent, sets EditWyCardNo to 65001, opens
    // ModifywyForm and then reloads the list.
    ShowWyCard(read, main->operationView(), page());
    EXPECT_EQ(main->iccontent->toPlainText(), QStringLiteral("读取的IC卡为：物业卡\nIC卡编号为：65001"));
    EXPECT_EQ(dialogs.shown(), QStringList{"ModifywyForm"});
    EXPECT_EQ(EditWyCardNo, QStringLiteral("65001"));
    EXPECT_EQ(captions(), (QStringList{"65001", "65002"}));
}

} // namespace
