// Dialog 快速制卡 from the owner page: the reset on showing, the number and floor checks before
// anything is stored, the stored row and an owner card written end to end.
#include "FastForm.h"
#include "CardReaderSim.h"
#include "HintEdit.h"
#include "LocalConfig.h"
#include "MainWindowFixture.h"
#include "OwnerPage.h"
#include "OwnerRows.h"
#include "ReportList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using testrows::addElevator;
using testrows::addOwner;
using testrows::floorText;

// Adds two helpers to the main window fixture: one reaches the 快速制卡 dialog through the owner page,
// the other fills its three floor edits.
class FastFormTest : public MainWindowTest {
protected:
    // The act is handed to session before the owner page's button is clicked, so the act is in
    // place for the dialog that click shows. Each call is one showing of the dialog.
    void fastIssue(std::function<void(TfastForm&)> act)
    {
        session<TfastForm>(std::move(act));
        main->ownerPage->spSkinButton26->click();
    }
    // The arguments go to the edits in the order 2, 3, 1, so the first element of a test's floor
    // list lands in spSkinEdit2.
    static void floors(TfastForm& f, const QString& a, const QString& b, const QString& c)
    {
        f.spSkinEdit2->setText(a);
        f.spSkinEdit3->setText(b);
        f.spSkinEdit1->setText(c);
    }
};

// Two elevators are added with B first, and the combo box is expected to keep that order rather
// than sort by name. Values typed in the first showing must be gone in the second, which proves
// that showing the dialog resets it.
TEST_F(FastFormTest, ShowingListsTheElevatorsAndProposesAFreeNumber)
{
    addElevator("B", "2", QStringLiteral("30"), QStringLiteral("1"));
    addElevator("A", "1", QStringLiteral("75"), QStringLiteral("5"));
    // Number 1 is already taken, so the dialog is expected to propose 2.
    addOwner({{"卡号", "1"}});
    open();
    fastIssue([](TfastForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("快速制卡"));
        EXPECT_EQ(f.spSkinComboBox1->count(), 2);
        EXPECT_EQ(f.spSkinComboBox1->currentText(), QStringLiteral("B")); // table order
        EXPECT_EQ(f.Yzicno->text(), QStringLiteral("2"));
        EXPECT_FALSE(f.yxqxz->isChecked());
        EXPECT_EQ(f.yxdate->text(), QStringLiteral("2025/03/07"));
        f.YzName->setText(QStringLiteral("x"));
        f.spSkinEdit3->setText(QStringLiteral("4"));
    });
    // This is a second showing of the same dialog: the name and floor typed in the first showing
    // must be cleared.
    fastIssue([](TfastForm& f) {
        EXPECT_TRUE(f.YzName->text().isEmpty());
        EXPECT_TRUE(f.spSkinEdit3->text().isEmpty());
    });
}

// Every case is refused twice, first by 写卡 and then by 保存. Both times the dialog stays open and
// keeps what was typed, and no row or record is added.
TEST_F(FastFormTest, RefusalsStoreNothingAndKeepTheDialogOpen)
{
    addElevator("T", "4", QStringLiteral("30"), QStringLiteral("2"));
    addOwner({{"卡号", "7"}});
    open();
    const QString floorMessage = QStringLiteral("楼层输入有误，请输入1到64之间且不高于电梯顶层的楼层!");
    // Owner 7 exists, so "007" must be caught as a duplicate, which means leading zeros are
    // dropped before the numbers are compared. The elevator's top floor is 30, so floor 31 fails
    // even though it lies inside 1 to 64. A non-digit or negative floor gets the same floor
    // message.
    const struct {
        QString number;
        QStringList floors;
        QString message;
    } cases[] = {
        {"007", {"1", "", ""}, "输入的用户卡号已存在，请重新填写!"},
        {"", {"1", "", ""}, "用户卡号不能为空，请重新填写!"},
        {"1-65000", {"1", "", ""}, "请输入一个有效卡号!"},
        {"0", {"1", "", ""}, "请输入一个有效卡号!"},
        {"00000", {"1", "", ""}, "请输入一个有效卡号!"},
        {"65000", {"1", "", ""}, "输入的卡号已超出最大值!"},
        {"9", {"", "", ""}, "楼层不能为空!"},
        {"9", {"0", "", ""}, floorMessage},
        {"9", {"", "65", ""}, floorMessage},
        {"9", {"", "", "3a"}, floorMessage},
        {"9", {"2", "31", ""}, floorMessage}, // above the top floor
        {"9", {"-1", "", ""}, floorMessage},
    };
    for (const auto& c : cases) {
        // The list is cleared for each case so that the check below sees only this case's two
        // messages.
        messages.clear();
        fastIssue([&](TfastForm& f) {
            f.Yzicno->setText(c.number);
            floors(f, c.floors[0], c.floors[1], c.floors[2]);
            f.spSkinButton12->click(); // 写卡
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.Yzicno->text(), c.number); // what was typed stays
            f.spSkinButton10->click();             // 保存
            EXPECT_TRUE(f.isVisible());
        });
        // Each of the two clicks shows the same warning once, hence the list of two equal texts.
        // The number is streamed so that a failure names its case.
        EXPECT_EQ(messages.texts(), QStringList(2, c.message)) << c.number.toStdString();
        EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
    }
    // After all the cases, only the owner added above is stored, no record is written and the
    // owner list still shows one row.
    EXPECT_EQ(DM4->yuserADO.recordCount(), 1);
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
    EXPECT_EQ(main->spSkinListViewYZ->items().rowCount(), 1);
}

// A save fills slot 1 from the chosen elevator. Floors 1, 9 and 64 are stored at positions 0, 8
// and 63 of the floor text, which is the floor number minus one.
TEST_F(FastFormTest, SaveStoresSlotOneWithTheElevatorsValues)
{
    addElevator("T", "4", QStringLiteral("75"), QStringLiteral("3"));
    open();
    fastIssue([](TfastForm& f) {
        // The leading zeros are typed on purpose: the stored number is expected as "12".
        f.Yzicno->setText(QStringLiteral("00012"));
        f.YzName->setText(QStringLiteral("赵六"));
        floors(f, QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("64"));
        f.yxqxz->setChecked(true);
        f.yxdate->setDate(QDate(2026, 1, 31));
        f.spSkinButton10->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList{"保存用户信息成功!"});
    const Record row = *DM4->yuserADO.findFirst();
    EXPECT_EQ(row.value(u"卡号") + "/" + row.value(u"姓名"), QStringLiteral("12/赵六"));
    EXPECT_EQ(row.value(u"lc1"), floorText({0, 8, 63}));
    EXPECT_EQ(row.value(u"kzqname1") + row.value(u"kzqno1") + "/" + row.value(u"地下楼层1") + "/" +
                  row.value(u"顶层楼层1"),
              QStringLiteral("T4/3/75"));
    EXPECT_EQ(row.value(u"限制类型") + row.value(u"有效日期"), QStringLiteral("012026/01/31"));
    EXPECT_EQ(row.value(u"地下楼层2") + row.value(u"顶层楼层8"), QStringLiteral("575"));
    // The save also leaves the chosen elevator in slot 0 of fastlsdev.
    EXPECT_EQ(fastlsdev.devname[0], QStringLiteral("T"));
    ReportList& list = *main->spSkinListViewYZ;
    ASSERT_EQ(list.items().rowCount(), 1);
    // The owner list gets the new row, carrying the stored row's id, and selects it.
    EXPECT_EQ(list.items().rowId(0), row.rowId());
    EXPECT_EQ(list.selectedRow(), 0);
}

// With no elevator to choose, 写卡 is refused before anything is stored, even though a valid floor
// is given.
TEST_F(FastFormTest, WriteCardWithoutElevatorsRefuses)
{
    open();
    fastIssue([](TfastForm& f) {
        floors(f, QStringLiteral("1"), {}, {});
        f.spSkinButton12->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{"请为用户添加可用电梯!"});
    EXPECT_EQ(DM4->yuserADO.recordCount(), 0);
}

// The simulated reader is reached through the port set in the local config, and a blank card is
// inserted before the click. With no owners yet, the proposed number is 1.
TEST_F(FastFormTest, WriteCardStoresTheOwnerAndWritesItsCard)
{
    CardReaderSim sim;
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    sim.insertCard(SimCard{});
    addElevator("T", "6", QStringLiteral("30"), QStringLiteral("2"));
    open();
    fastIssue([](TfastForm& f) {
        f.YzName->setText(QStringLiteral("钱七"));
        floors(f, QStringLiteral("1"), QStringLiteral("9"), {});
        f.spSkinButton12->click();
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    EXPECT_EQ(messages.texts(), (QStringList{"保存用户信息成功!", "制作成功！"}));
    const Record row = *DM4->yuserADO.findFirst();
    EXPECT_EQ(row.value(u"卡号"), QStringLiteral("1"));
    const auto card = sim.card();
    ASSERT_TRUE(card);
    // Byte 5 of block 4 is expected to carry 0x06, the number of the elevator added above.
    EXPECT_EQ(card->blocks[4][5], 0x06);
    EXPECT_EQ(card->blocks[9][0], 0x01);
    EXPECT_EQ(card->blocks[9][1], 0x01);
    // A successful write adds exactly one record and one row to the record list.
    ASSERT_EQ(DM4->RecordADO.recordCount(), 1);
    EXPECT_EQ(main->spSkinListView1->items().rowCount(), 1);
    EXPECT_EQ(main->spSkinListViewYZ->items().row(0).first(), QStringLiteral("1"));
}

// Each bad elevator number is refused with one error before any owner is stored or any byte
// reaches the reader. In the same showing, the dialog then finishes once the number is mended.
TEST_F(FastFormTest, WriteCardWithAValueTheCardCannotCarryStoresNothingAndCanBeFinishedLater)
{
    CardReaderSim sim;
    LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
    sim.insertCard(SimCard{});
    addElevator("T", "6", QStringLiteral("30"), QStringLiteral("2"));
    open();
    const auto setNumber = [](const QString& number) {
        // Only the first elevator row is edited, and it is the only one the test adds.
        DM4->devADO.editFirst([&](Record& r) { r.setValue(u"ControlNo", number); });
    };
    // Elevator numbers only rows written elsewhere hold: not a number, negative, the free-slot mark.
    int owners = 0;
    for (const QString number : {"abc", "-1", "255", "511"}) {
        SCOPED_TRACE(number.toStdString());
        setNumber(number);
        messages.clear();
        sim.clearReceived();
        fastIssue([&](TfastForm& f) {
            f.YzName->setText(QStringLiteral("钱七"));
            floors(f, QStringLiteral("1"), {}, {});
            // Errors are counted relative to this point, so only the one error raised by the click
            // is checked.
            const qsizetype errorsBefore = messages.errors().size();
            f.spSkinButton12->click();
            EXPECT_TRUE(f.isVisible());
            ASSERT_EQ(messages.errors().size(), errorsBefore + 1);
            EXPECT_TRUE(messages.errors().last().contains(QStringLiteral("电梯“T”的电梯编号“%1”").arg(number)))
                << messages.errors().last().toStdString();
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(DM4->yuserADO.recordCount(), owners);
            // No bytes reached the simulated reader, which shows the refusal came before any card
            // access.
            EXPECT_TRUE(sim.received().empty());

            // Once the elevator is mended the same dialog finishes: its number was never taken.
            setNumber(QStringLiteral("6"));
            messages.clear();
            f.spSkinButton12->click();
            EXPECT_FALSE(f.isVisible());
            // The second click raises no new error: the count stays where the first click left it.
            EXPECT_EQ(messages.errors().size(), errorsBefore + 1) << messages.errors().last().toStdString();
        });
        EXPECT_EQ(messages.texts(), (QStringList{"保存用户信息成功!", "制作成功！"}));
        // Each round stores exactly one owner, so the expected count grows by one per bad number.
        EXPECT_EQ(DM4->yuserADO.recordCount(), ++owners);
        const auto card = sim.card();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->blocks[4][5], 0x06);
    }
}

} // namespace
