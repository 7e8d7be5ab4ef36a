// Dialog 添加物业卡信息: the proposal, the number edit, the checks before a row is stored, the row
// and its list row, and 写卡.
#include "AddwycardForm.h"
#include "TextInput.h"
#include "WyCardUiFixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace textinput;
using namespace wytest;

// Fixture for the add-card dialog on the page; each test seeds rows, opens the page and drives one
// dialog session through withDialog.
class AddwycardFormTest : public WyCardUiTest {
protected:
    // Opens the dialog from the page and runs step on it while it is shown.
    void withDialog(const std::function<void(TAddwycardForm&)>& step)
    {
        // The handler is queued before the click below opens the dialog. What it returns,
        // d.result() after step, is the outcome the session reports for the dialog.
        dialogs.then([step](QDialog& d) {
            // Shown explicitly so isVisible checks and key clicks act on a visible widget.
            d.show();
            step(static_cast<TAddwycardForm&>(d));
            return d.result();
        });
        page().spSkinButtonAddwy->click();
    }
};

TEST_F(AddwycardFormTest, ProposesTheNextNumberAndTakesOnlyDigits)
{
    // The free numbers start at 65003, with 65004 already taken above it, so the proposal is
    // expected to fill that gap and not go past the highest number.
    for (const char* n : {"65001", "65002", "65004"})
        addWyCard({{"卡号", n}});
    open();
    withDialog([&](TAddwycardForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("添加物业卡信息"));
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65003"));
        // Expiry starts unticked, and its date edit is disabled with it.
        EXPECT_FALSE(f.dateGroup->isChecked());
        EXPECT_FALSE(f.spSkinDateEdit1->isEnabled());
        f.wyicno->clear();
        // The letter is dropped: "6a5" becomes "65".
        QTest::keyClicks(f.wyicno, QStringLiteral("6a5"));
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65"));
        // Appending "0019" to "65" would give seven digits. Only "001" fits under the
        // five-character limit, so the field reads 65001.
        QTest::keyClicks(f.wyicno, QStringLiteral("0019"));
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65001")); // five characters at most
        // The hint is a text set in code: it stays whole.
        f.wyicno->setText(TAddwycardForm::NumberHint);
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65001-65500"));
        // 35 typed characters, 30 kept.
        QTest::keyClicks(f.wyName, QStringLiteral("x").repeated(35));
        EXPECT_EQ(f.wyName->text().size(), 30);
    });
}

// Text pasted or committed by an input method keeps the first characters its field allows and has
// room for, and 保存 stores them.
TEST_F(AddwycardFormTest, PastedAndCommittedTextIsCutToFitAndStored)
{
    open();
    // 17 × 2 + 1 = 35 characters, five more than 姓名 keeps.
    const QString name = QStringLiteral("欧阳").repeated(17) + QStringLiteral("娜");
    // 10 characters twice is 20, cut to the 14 that 所属部门 keeps.
    const QString department = QStringLiteral("物业管理处工程维修部").repeated(2);
    withDialog([&](TAddwycardForm& f) {
        // Each entry gives the field, where the text goes, how it arrives, the text, the column
        // and the value the stored row must hold. "65 0a12-9" keeps digits only (650129) and then
        // five of them (65012). The phone keeps its first 12 characters, spaces and dashes
        // included: "0755-8888 66".
        const FieldInput fields[] = {
            {f.wyicno, {Place::All}, By::Pasting, "65 0a12-9", "卡号", "65012"},
            {f.wyName, {}, By::Committing, name, "持卡人姓名", name.left(30)},
            {f.wyTel, {}, By::Pasting, "0755-8888 6666 转 123", "持卡人电话", "0755-8888 66"},
            {f.wyAddress, {}, By::Pasting, department, "所属部门", department.left(14)},
        };
        putAll(fields);
        QTest::mouseClick(f.spSkinSpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(messages.texts(), QStringList{"保存物业卡信息成功!"});
        // Looked up by the cut number, so this proves the cut value was stored, not the pasted
        // text.
        const auto row = wyRow(QStringLiteral("65012"));
        ASSERT_TRUE(row);
        for (const auto& c : fields)
            EXPECT_EQ(row->value(QString::fromUtf8(c.column)), c.expected) << c.column;
    });
}

TEST_F(AddwycardFormTest, NumbersOutsideTheRangeAreRefusedAndTheDialogStays)
{
    // All 500 numbers from 65001 to 65500 are taken, so no number in the range is free.
    for (int n = 65001; n <= 65500; ++n)
        addWyCard({{"卡号", QString::number(n)}});
    open();
    withDialog([&](TAddwycardForm& f) {
        // With the range full, the proposal runs one past its end, and that number is itself
        // refused below.
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65501"));
        // The candidates are one above the range, one below it, zero, empty and the hint text.
        for (const QString& number : {QStringLiteral("65501"), QStringLiteral("65000"), QStringLiteral("0"),
                                      QString(), TAddwycardForm::NumberHint}) {
            // Cleared each round so each expectation sees only that click's message.
            messages.clear();
            f.wyicno->setText(number);
            f.spSkinSpeedButton1->click();
            EXPECT_EQ(messages.texts(), QStringList{"请输入一个有效卡号!"}) << number.toStdString();
            EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
            EXPECT_TRUE(f.isVisible());
        }
    });
    // Still 500: no refused candidate added a row.
    EXPECT_EQ(DM4->wuyeADO.recordCount(), 500);
    EXPECT_TRUE(messages.errors().isEmpty());
}

TEST_F(AddwycardFormTest, ExistingNumberAndBadDateAreWarnedAndNothingStored)
{
    // The duplicate check below expects this default row to hold 65001.
    addWyCard();
    open();
    withDialog([&](TAddwycardForm& f) {
        f.wyicno->setText(QStringLiteral("65001"));
        f.spSkinSpeedButton1->click();
        EXPECT_EQ(messages.texts(), QStringList{"输入的物业卡号已存在，请重新填写!"});
        EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
        EXPECT_EQ(messages.last().type, MsgType::Warning);

        // A free number, so the ticked date is the only thing left to fail.
        f.wyicno->setText(QStringLiteral("65002"));
        f.dateGroup->setChecked(true);
        // An empty date, month 13, 30 February and a date cut short must all be refused.
        for (const char* date : {"", "2030/13/01", "2030/02/30", "2030/1"}) {
            messages.clear();
            f.spSkinDateEdit1->setText(QString::fromLatin1(date));
            f.spSkinSpeedButton1->click();
            EXPECT_EQ(messages.texts(), QStringList{"请输入有效的截止日期!"}) << date;
            EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
        }
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(DM4->wuyeADO.recordCount(), 1);
}

TEST_F(AddwycardFormTest, NumbersStoredWithLeadingZerosAreTaken)
{
    addWyCard({{"卡号", "65001"}});
    // Leading zeros count as the same number, so the proposal skips 65002 as well.
    addWyCard({{"卡号", "065002"}}); // written elsewhere: the same card number as 65002
    open();
    withDialog([&](TAddwycardForm& f) {
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65003"));
        // selectAll makes the typed digits replace the proposal; appended digits would be blocked
        // by the five-character limit.
        f.wyicno->selectAll();
        QTest::keyClicks(f.wyicno, QStringLiteral("65002"));
        QTest::mouseClick(f.spSkinSpeedButton1, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{"输入的物业卡号已存在，请重新填写!"});
        EXPECT_TRUE(f.isVisible());
        // Leaves the dialog; the count of 2 below shows nothing was stored.
        f.spSkinSpeedButton2->click();
    });
    EXPECT_EQ(DM4->wuyeADO.recordCount(), 2);
}

TEST_F(AddwycardFormTest, TheDateIsTypedAsDigitsBetweenStandingSlashes)
{
    open();
    withDialog([&](TAddwycardForm& f) {
        EXPECT_EQ(f.spSkinDateEdit1->displayText(), QStringLiteral("    /  /  "));
        // Presses the group's tick as a user would.
        clickTick(*f.dateGroup);
        ASSERT_TRUE(f.dateGroup->isChecked());
        // Only the eight digits are typed: the slashes already stand in the mask, so 20301231
        // reads 2030/12/31.
        typeDate(*f.spSkinDateEdit1, QStringLiteral("20301231"));
        EXPECT_EQ(f.spSkinDateEdit1->text(), QStringLiteral("2030/12/31"));
        QTest::mouseClick(f.spSkinSpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList{"保存物业卡信息成功!"});
    EXPECT_EQ(wyRow(QStringLiteral("65001"))->value(u"有效期至"), QStringLiteral("2030/12/31"));
}

TEST_F(AddwycardFormTest, SaveStoresTheRowAndAddsItsListRow)
{
    // Seeding 65001 makes the proposal, and so the stored number, 65002.
    addWyCard();
    open();
    const QString longName = QStringLiteral("很").repeated(40); // longer than typing allows
    // Stays -1 if the handler never runs, so the check after the click also proves the dialog
    // opened.
    int result = -1;
    dialogs.then([&](QDialog& d) {
        d.show();
        auto& f = static_cast<TAddwycardForm&>(d);
        // setText gets round the 30-character typing limit, and all 40 are stored.
        f.wyName->setText(longName);
        f.wyTel->setText(QStringLiteral("139"));
        f.wyAddress->setText(QStringLiteral("工程部"));
        f.wybzinfo->setPlainText(QStringLiteral("第一行\n第二行"));
        f.spSkinDateEdit1->setText(QStringLiteral("2030/12/31")); // unticked: not stored
        f.spSkinSpeedButton1->click();
        EXPECT_FALSE(f.isVisible());
        return result = d.result();
    });
    page().spSkinButtonAddwy->click();
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(messages.texts(), QStringList{"保存物业卡信息成功!"});
    const auto row = wyRow(QStringLiteral("65002"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(u"持卡人姓名"), longName);
    // Stored as "0" and listed as 否.
    EXPECT_EQ(row->value(u"注销状态"), QStringLiteral("0"));
    EXPECT_EQ(row->value(u"有效期至"), QString());
    EXPECT_EQ(row->value(u"备注"), QStringLiteral("第一行\n第二行"));
    // Row 0 is the seeded card, so the new card is appended as row 1.
    ASSERT_EQ(list().items().rowCount(), 2);
    EXPECT_EQ(list().items().row(1),
              (QStringList{"65002", longName, "139", "工程部", "否", "", QStringLiteral("第一行\n第二行")}));
    // The list row carries the stored row's id.
    EXPECT_EQ(list().items().rowId(1), row->rowId());
    // 保存 alone sends nothing to the reader.
    EXPECT_TRUE(sim.received().empty());
}

TEST_F(AddwycardFormTest, WriteCardSavesThenMakesTheCard)
{
    // A blank card in the reader for 写卡 to write.
    sim.insertCard(SimCard{});
    open();
    withDialog([&](TAddwycardForm& f) {
        f.dateGroup->setChecked(true);
        f.spSkinDateEdit1->setText(QStringLiteral("2030/12/31"));
        // Saves first and then writes, as the order of the two messages below shows.
        f.spSkinSpeedButton3->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messages.texts(), (QStringList{"保存物业卡信息成功!", "物业卡制作成功！"}));
    EXPECT_EQ(wyRow(QStringLiteral("65001"))->value(u"有效期至"), QStringLiteral("2030/12/31"));
    EXPECT_EQ(sim.card()->blocks[8][0], 0x1F); // image block 3: the date
    // Making the card adds one row to RecordADO.
    EXPECT_EQ(DM4->RecordADO.recordCount(), 1);
}

TEST_F(AddwycardFormTest, OperatorsMaySaveButNotWrite)
{
    sim.insertCard(SimCard{});
    // Right "0" is an operator: allowed to save, refused to write.
    LoginUserRight = QStringLiteral("0");
    open();
    withDialog([&](TAddwycardForm& f) {
        f.wyName->setText(QStringLiteral("钱七"));
        // Refused before saving: no row is stored and the typed name stays.
        f.spSkinSpeedButton3->click();
        EXPECT_EQ(messages.texts(), QStringList{"您没有权限操作，请使用管理员账户登录!"});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.wyName->text(), QStringLiteral("钱七"));
        EXPECT_EQ(DM4->wuyeADO.recordCount(), 0);
        f.spSkinSpeedButton1->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(DM4->wuyeADO.recordCount(), 1);
    // Nothing reached the reader.
    EXPECT_TRUE(sim.received().empty());
}

} // namespace
