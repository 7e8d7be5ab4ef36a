// Dialog 修改物业卡信息: showing a card, saving it, writing it, and the refusals.
#include "ModifywyForm.h"
#include "StoredCells.h"
#include "TextInput.h"
#include "WyCardUiFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace textinput;
using storedcells::KeptColumn;
using storedcells::KeptTexts;
using namespace wytest;

// Each test adds rows, calls open(), then queues a script with dialogs.then before the click or
// ShowWyCard call that shows the dialog, since the dialog runs modally inside that call and takes
// the next queued script.
class ModifywyFormTest : public WyCardUiTest {
protected:
    // Selects the list row of cardNo, opens the dialog from the page and runs step on it.
    void withDialog(const QString& cardNo, const std::function<void(TModifywyForm&)>& step)
    {
        // indexOf gives -1 when no list caption equals cardNo, and that value is handed to
        // selectRow unchanged.
        selectRow(int(captions().indexOf(cardNo)));
        // The script runs with the dialog shown; the dialog's result after step is returned as the
        // outcome of the modal session.
        dialogs.then([step](QDialog& d) {
            d.show();
            step(static_cast<TModifywyForm&>(d));
            return d.result();
        });
        // Clicking 修改 on the page opens the dialog for the selected row, so withDialog returns
        // only after the scripted session is over.
        page().spSkinButtonReEditwy->click();
    }
};

// Every field is filled from the row, the card number is locked, and saving a new phone updates
// both the row and the list while sending nothing to the reader.
TEST_F(ModifywyFormTest, ShowsTheCardWholeAndSavesTheEditedFields)
{
    // Forty characters, more than the name field takes, to show that a stored value is shown whole
    // rather than cut.
    const QString longName = QStringLiteral("很").repeated(40);
    addWyCard({{"持卡人姓名", longName}, {"有效期至", "2030/12/31"}});
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("修改物业卡信息"));
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65001"));
        EXPECT_FALSE(f.wyicno->isEnabled());
        EXPECT_EQ(f.wyName->text(), longName);
        EXPECT_TRUE(f.dateGroup->isChecked());
        EXPECT_EQ(f.spSkinDateEdit1->text(), QStringLiteral("2030/12/31"));
        EXPECT_EQ(f.wybzinfo->toPlainText(), QStringLiteral("夜班"));
        f.wyTel->setText(QStringLiteral("777"));
        f.spSkinSpeedButton1->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList{"修改物业卡信息成功!"});
    const auto row = wyRow(QStringLiteral("65001"));
    EXPECT_EQ(row->value(u"持卡人姓名"), longName);
    EXPECT_EQ(row->value(u"持卡人电话"), QStringLiteral("777"));
    // Saving leaves the cancelled flag at "0"; test 452 shows a "1" staying "1" as well.
    EXPECT_EQ(row->value(u"注销状态"), QStringLiteral("0"));
    // Column 2 of a list row is the phone, refreshed from the saved row.
    EXPECT_EQ(list().items().row(0)[2], QStringLiteral("777"));
    // 保存 alone never talks to the reader: the simulator received no request.
    EXPECT_TRUE(sim.received().empty());
}

// Stored values longer than their fields: a paste over the whole value gives a text within the
// limit (15 digits over a 16-character number give the first 12), a paste or a typed character
// at the end adds nothing, and Backspace and Delete shorten it. 保存 stores what is shown.
TEST_F(ModifywyFormTest, StoredValuesBeyondTheLimitsAreReplacedWithinThemAndShortened)
{
    // Both values exceed their fields: 40 name characters and 16 department characters, next to a
    // 16-digit phone.
    const QString name = QStringLiteral("很").repeated(40), department = QStringLiteral("部").repeated(16);
    addWyCard({{"持卡人姓名", name}, {"持卡人电话", "0755888866661234"}, {"所属部门", department}});
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        QTest::mouseClick(f.wyTel, Qt::LeftButton);
        // Place::All replaces the whole 16-character phone; of the 15 pasted digits only the first
        // 12 are kept.
        put(*f.wyTel, {Place::All}, By::Pasting, QStringLiteral("139123456789012"));
        EXPECT_EQ(f.wyTel->text(), QStringLiteral("139123456789"));

        QTest::mouseClick(f.wyName, Qt::LeftButton);
        // With the name already over its limit, neither a paste nor a typed character at the end
        // changes it.
        put(*f.wyName, {}, By::Pasting, QStringLiteral("长"));
        put(*f.wyName, {}, By::Typing, QStringLiteral("x"));
        EXPECT_EQ(f.wyName->text(), name);
        // Backspace drops the last character and Delete after Home drops the first, so 40 becomes
        // 38; as all characters are alike the text equals name.left(38).
        QTest::keyClick(f.wyName, Qt::Key_Backspace);
        QTest::keyClick(f.wyName, Qt::Key_Home);
        QTest::keyClick(f.wyName, Qt::Key_Delete);
        EXPECT_EQ(f.wyName->text(), name.left(38));

        QTest::mouseClick(f.wyAddress, Qt::LeftButton);
        // Committing two characters over positions 0 to 2 yields 工程 followed by the first 12
        // stored characters, 14 in all.
        put(*f.wyAddress, at(0, 2), By::Committing, QStringLiteral("工程"));
        EXPECT_EQ(f.wyAddress->text(), QStringLiteral("工程") + department.left(12));

        QTest::mouseClick(f.spSkinSpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList{"修改物业卡信息成功!"});
    const auto row = wyRow(QStringLiteral("65001"));
    // The row holds exactly what the fields showed, not the longer stored values.
    EXPECT_EQ(row->value(u"持卡人电话"), QStringLiteral("139123456789"));
    EXPECT_EQ(row->value(u"持卡人姓名"), name.left(38));
    EXPECT_EQ(row->value(u"所属部门"), QStringLiteral("工程") + department.left(12));
}

// Unticking the date group clears 有效期至, and the button clicked here both saves and writes the
// card, hence the two boxes.
TEST_F(ModifywyFormTest, UntickedDateIsClearedAndTheCardCarriesNoLimit)
{
    // An empty simulated card has to be present for the write to succeed.
    sim.insertCard(SimCard{});
    addWyCard({{"有效期至", "2030/12/31"}});
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        f.dateGroup->setChecked(false);
        f.spSkinSpeedButton3->click();
    });
    EXPECT_EQ(messages.texts(), (QStringList{"修改物业卡信息成功!", "物业卡制作成功！"}));
    EXPECT_EQ(wyRow(QStringLiteral("65001"))->value(u"有效期至"), QString());
    const auto card = sim.card();
    ASSERT_TRUE(card);
    // The test expects each of the first three bytes of block 8 to read 0xFB when no date limit is
    // set.
    const auto& date = card->blocks[8];
    EXPECT_EQ(date[0], 0xFB);
    EXPECT_EQ(date[1], 0xFB);
    EXPECT_EQ(date[2], 0xFB);
}

// Answers are queued in order: OK for the cancelled-state box on opening, OK for the success box,
// and No for the prompt asking whether to issue the card anyway.
TEST_F(ModifywyFormTest, CancelledCardIsNamedAndItsCardAsksFirst)
{
    sim.insertCard(SimCard{});
    addWyCard({{"注销状态", "1"}});
    open();
    messages.answer(mrOk);
    messages.answer(mrOk);
    messages.answer(mrNo);
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        // The cancelled state is named as soon as the dialog opens, yet the fields are still
        // filled from the row.
        EXPECT_EQ(messages.texts(), QStringList{"物业信息已注销!"});
        EXPECT_EQ(f.wyName->text(), QStringLiteral("赵六"));
        f.spSkinButton1Click(); // invoked by no control; the same as 写卡
    });
    EXPECT_EQ(messages.texts(), (QStringList{"物业信息已注销!", "修改物业卡信息成功!", "此信息已注销，是否继续发卡?"}));
    // Answering No stops the write before any request reaches the reader, and the row stays
    // cancelled.
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(wyRow(QStringLiteral("65001"))->value(u"注销状态"), QStringLiteral("1"));
}

// Three refusals in one session: an impossible date, a non-administrator, and a row deleted under
// the open dialog; each keeps the dialog and its edits.
TEST_F(ModifywyFormTest, RefusalsKeepTheDialogOpenAndStoreNothing)
{
    addWyCard();
    addWyCard({{"卡号", "65002"}});
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        f.wyName->setText(QStringLiteral("改"));
        f.dateGroup->setChecked(true);
        // February 30 does not exist, so the date check refuses before anything is stored.
        f.spSkinDateEdit1->setText(QStringLiteral("2030/02/30"));
        f.spSkinSpeedButton1->click();
        EXPECT_EQ(messages.texts(), QStringList{"请输入有效的截止日期!"});

        // LoginUserRight is global state; it is set back at 486 so the later steps run as
        // administrator again.
        LoginUserRight = QStringLiteral("0");
        messages.clear();
        f.spSkinSpeedButton3->click();
        EXPECT_EQ(messages.texts(), QStringList{"您没有权限操作，请使用管理员账户登录!"});
        LoginUserRight = QStringLiteral("1");

        // With the row gone, saving finds nothing to update and must not create a new row either.
        DM4->wuyeADO.remove(*wyRow(QStringLiteral("65001")));
        messages.clear();
        f.spSkinSpeedButton1->click();
        EXPECT_EQ(messages.texts(), QStringList{"该物业卡信息不存在!"});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.wyName->text(), QStringLiteral("改"));
        // spSkinSpeedButton2 closes the dialog without saving.
        f.spSkinSpeedButton2->click();
        EXPECT_FALSE(f.isVisible());
    });
    // Only 65002 is left, and its name shows it was never touched by the edit of 65001.
    EXPECT_EQ(DM4->wuyeADO.recordCount(), 1);
    EXPECT_EQ(wyRow(QStringLiteral("65002"))->value(u"持卡人姓名"), QStringLiteral("赵六"));
}

// The header of a property card of community 1 read back from a card.
TCinfo readBack(const char* numberHex)
{
    // cinfo[0] is "0100", the four hex digits of the number, "03" and eleven "FF" pairs.
    TCinfo read;
    read.cinfo[0] = QStringLiteral("0100") + QString::fromLatin1(numberHex) + QStringLiteral("03") +
                    QStringLiteral("FF").repeated(11);
    return read;
}

// A card whose number no row holds opens no dialog with empty fields, which saving would refuse.
TEST_F(ModifywyFormTest, AnUnknownNumberOpensNothing)
{
    addWyCard();
    open();
    // No script is queued, so a dialog being shown would show up in dialogs.shown().
    ShowWyCard(readBack("FDF1"), main->operationView(), page()); // card 65009
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{"该物业卡信息不存在!"});
    EXPECT_EQ(captions(), QStringList{"65001"});
}

// Two rows share 65007; the dialog must load and save the clicked second row, not the first one
// holding the number.
TEST_F(ModifywyFormTest, EditsExactlyTheSelectedRowAmongRowsSharingItsNumber)
{
    addWyCard({{"卡号", "65007"}, {"持卡人姓名", "甲"}, {"持卡人电话", "111"}});
    addWyCard({{"卡号", "65007"}, {"持卡人姓名", "乙"}, {"持卡人电话", "222"}});
    open();
    clickRow(1);
    dialogs.then([&](QDialog& d) {
        d.show();
        auto& f = static_cast<TModifywyForm&>(d);
        EXPECT_EQ(f.wyName->text(), QStringLiteral("乙"));
        EXPECT_EQ(f.wyTel->text(), QStringLiteral("222"));
        // Selecting all before typing makes the keys replace 222 rather than append to it.
        f.wyTel->selectAll();
        QTest::keyClicks(f.wyTel, QStringLiteral("333"));
        QTest::mouseClick(f.spSkinSpeedButton1, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(page().spSkinButtonReEditwy, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"修改物业卡信息成功!"});
    QStringList phones;
    // The expected list follows the order in which the rows were added.
    for (const Record& r : DM4->wuyeADO.findAll())
        phones << r.value(u"持卡人姓名") + r.value(u"持卡人电话");
    EXPECT_EQ(phones, (QStringList{"甲111", "乙333"}));
    EXPECT_EQ(list().items().row(0)[2], QStringLiteral("111"));
    EXPECT_EQ(list().items().row(1)[1], QStringLiteral("乙"));
    EXPECT_EQ(list().items().row(1)[2], QStringLiteral("333"));
}

// Each case pairs a card number's hex with the name of the row expected to open; the script
// appends 改 and saves, so the stored names show which rows were edited.
TEST_F(ModifywyFormTest, ACardReadBackOpensTheRowItsNumberNames)
{
    // The first row holding the number, also when it was stored with a leading zero elsewhere.
    addWyCard({{"卡号", "65008"}, {"持卡人姓名", "丙"}});
    // The same number stored with a leading zero, placed before the exact rows: the FDEF case
    // still opens 乙, the first exact match.
    addWyCard({{"卡号", "065007"}, {"持卡人姓名", "甲"}});
    addWyCard({{"卡号", "65007"}, {"持卡人姓名", "乙"}});
    addWyCard({{"卡号", "65007"}, {"持卡人姓名", "丁"}});
    open();
    const struct {
        const char* hex;
        const char* name;
    } cases[] = {{"FDEF", "乙"}, {"FDF0", "丙"}};
    for (const auto& c : cases) {
        dialogs.then([&](QDialog& d) {
            d.show();
            auto& f = static_cast<TModifywyForm&>(d);
            EXPECT_EQ(f.wyName->text(), QString::fromUtf8(c.name)) << c.hex;
            f.wyName->setText(f.wyName->text() + u'改');
            f.spSkinSpeedButton1->click();
            return d.result();
        });
        ShowWyCard(readBack(c.hex), main->operationView(), page());
    }
    QStringList names;
    for (const Record& r : DM4->wuyeADO.findAll())
        names << r.value(u"持卡人姓名");
    // Only 丙 and 乙 changed; the leading-zero 甲 and the later duplicate 丁 kept their names.
    EXPECT_EQ(names, (QStringList{"丙改", "甲", "乙改", "丁"}));
    // List row 2 shows the saved name in column 1, so the page was refreshed too.
    EXPECT_EQ(list().items().row(2)[1], QStringLiteral("乙改"));

    // Only a leading-zero row holds the number: it is the row the card names.
    DM4->wuyeADO.remove(*wyRow(QStringLiteral("65007")));
    DM4->wuyeADO.remove(*wyRow(QStringLiteral("65007")));
    dialogs.then([&](QDialog& d) {
        d.show();
        EXPECT_EQ(static_cast<TModifywyForm&>(d).wyName->text(), QStringLiteral("甲"));
        // Rejected without saving, so only which row was loaded is checked.
        return int(QDialog::Rejected);
    });
    ShowWyCard(readBack("FDEF"), main->operationView(), page());
    // Opening the leading-zero row raises no error box.
    EXPECT_TRUE(messages.errors().isEmpty());
}

TEST_F(ModifywyFormTest, DateIsTypedAsDigitsAndAStoredTextThatIsNoDateIsNamed)
{
    addWyCard({{"卡号", "65001"}});
    addWyCard({{"卡号", "65002"}, {"有效期至", "2030/1/1"}});   // a date, written elsewhere
    addWyCard({{"卡号", "65003"}, {"有效期至", "2030-12-31"}}); // not a date here
    addWyCard({{"卡号", "65004"}, {"有效期至", "2030/12/31\n"}}); // nor is a date with a line break
    open();

    clickRow(0);
    dialogs.then([&](QDialog& d) {
        d.show();
        auto& f = static_cast<TModifywyForm&>(d);
        // clickTick ticks the group as a mouse click would, which enables the date field.
        clickTick(*f.dateGroup);
        EXPECT_TRUE(f.dateGroup->isChecked());
        // Eight digits fill the mask's slots in order, so 20301231 shows as 2030/12/31.
        typeDate(*f.spSkinDateEdit1, QStringLiteral("20301231"));
        EXPECT_EQ(f.spSkinDateEdit1->displayText(), QStringLiteral("2030/12/31"));
        f.spSkinSpeedButton1->click();
        return d.result();
    });
    page().spSkinButtonReEditwy->click();
    EXPECT_EQ(messages.texts(), QStringList{"修改物业卡信息成功!"});
    EXPECT_EQ(wyRow(QStringLiteral("65001"))->value(u"有效期至"), QStringLiteral("2030/12/31"));

    // A stored date the mask would show otherwise is shown and kept as it is.
    messages.clear();
    withDialog(QStringLiteral("65002"), [](TModifywyForm& f) {
        // 2030/1/1 does not fit the mask's two-digit slots, so it is shown unmasked and saved
        // unchanged.
        EXPECT_EQ(f.spSkinDateEdit1->displayText(), QStringLiteral("2030/1/1"));
        f.spSkinSpeedButton1->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{"修改物业卡信息成功!"});
    EXPECT_EQ(wyRow(QStringLiteral("65002"))->value(u"有效期至"), QStringLiteral("2030/1/1"));

    // A stored text that is no date is named when the dialog opens and not shown: the limit stays
    // ticked with an empty date, which 保存 refuses until a date is typed.
    const struct {
        int row;
        const char* stored;
        const char* named;
    } odd[] = {{2, "2030-12-31", "2030-12-31"}, {3, "2030/12/31\n", "2030/12/31\\n"}};
    for (const auto& c : odd) {
        SCOPED_TRACE(c.named);
        messages.clear();
        clickRow(c.row);
        // The row id is taken before the dialog opens so the row can be read back by id, whatever
        // order the list has.
        const qint64 rowId = list().items().rowId(c.row);
        dialogs.then([&](QDialog& d) {
            d.show();
            auto& f = static_cast<TModifywyForm&>(d);
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("以下存储的内容无法识别，请重新设置：\n有效期至“") +
                                                    QString::fromUtf8(c.named) + u'”'});
            EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
            EXPECT_TRUE(f.dateGroup->isChecked());
            // The empty mask: only its separators are shown.
            EXPECT_EQ(f.spSkinDateEdit1->displayText(), QStringLiteral("    /  /  "));
            messages.clear();
            f.spSkinSpeedButton1->click();
            EXPECT_EQ(messages.texts(), QStringList{"请输入有效的截止日期!"});
            // The refused save left the stored text as it was.
            EXPECT_EQ(DM4->wuyeADO.findByRowId(rowId)->value(u"有效期至"), QString::fromUtf8(c.stored));
            typeDate(*f.spSkinDateEdit1, QStringLiteral("20310102"));
            f.spSkinSpeedButton1->click();
            EXPECT_FALSE(f.isVisible());
            return d.result();
        });
        page().spSkinButtonReEditwy->click();
        EXPECT_EQ(messages.texts(), (QStringList{"请输入有效的截止日期!", "修改物业卡信息成功!"}));
        // Typing 20310102 after the refusal stores 2031/01/02 in place of the odd text.
        EXPECT_EQ(DM4->wuyeADO.findByRowId(rowId)->value(u"有效期至"), QStringLiteral("2031/01/02"));
    }

    // The next card shown has the mask again.
    clickRow(0);
    dialogs.then([&](QDialog& d) {
        d.show();
        auto& f = static_cast<TModifywyForm&>(d);
        f.spSkinDateEdit1->selectAll();
        QTest::keyClick(f.spSkinDateEdit1, Qt::Key_Delete);
        // The x is not accepted by the mask, so 2031x0102 still gives 2031/01/02, showing the mask
        // is back after the odd rows.
        typeDate(*f.spSkinDateEdit1, QStringLiteral("2031x0102"));
        EXPECT_EQ(f.spSkinDateEdit1->text(), QStringLiteral("2031/01/02"));
        // Rejected, so nothing is saved for row 0 here.
        return int(QDialog::Rejected);
    });
    page().spSkinButtonReEditwy->click();
}

using storedcells::blob;
using storedcells::null;
using storedcells::text;

// Each parameter gives a column, the cell as stored (storage class included), and the text the
// opening box should name, or nullptr when no box is expected.
class StoredWyColumnTest : public ModifywyFormTest, public testing::WithParamInterface<KeptColumn>
{
};

// 保存 with the field left alone leaves the column byte for byte as it was, storage class included.
TEST_P(StoredWyColumnTest, ComesBackByteForByteWhenItsFieldIsLeftAlone)
{
    const KeptColumn& c = GetParam();
    const QString column = QString::fromUtf8(c.column);
    const qint64 row = addWyCard();
    storedcells::store(QStringLiteral("wuyecard"), column, row, c.cell);
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        // A box on opening lists KeptTexts and the escaped value only when the cell cannot be
        // shown as it is.
        EXPECT_EQ(messages.texts(),
                  c.named ? QStringList{KeptTexts + u'\n' + QString::fromUtf8(c.named)} : QStringList{});
        messages.clear();
        f.spSkinSpeedButton1->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList{"修改物业卡信息成功!"});
    // Byte-for-byte equality, so a text cell must not turn into a blob or a NULL into an empty
    // text.
    EXPECT_EQ(storedcells::stored(QStringLiteral("wuyecard"), column, row), c.cell);
}

// The cases cover bytes the box escapes, control characters, CR LF and other line breaks in
// remarks, a blob and a NULL, and values kept without any box; the box names 备注 as 备注信息.
INSTANTIATE_TEST_SUITE_P(
    PropertyCard, StoredWyColumnTest,
    testing::Values(KeptColumn{"持卡人姓名", text("\xE5\xBC\xA0\xFF"), "持卡人姓名“张\\xFF”"},
                    KeptColumn{"所属部门", text("\xC0\xAF"), "所属部门“\\xC0\\xAF”"},
                    KeptColumn{"持卡人电话", text("010\t1234\x7F"), "持卡人电话“010\\t1234\\x7F”"},
                    KeptColumn{"持卡人电话", blob("010-1234"), nullptr},
                    KeptColumn{"所属部门", null(), nullptr},
                    KeptColumn{"备注", text("夜班\r\n白班\r\n"), "备注信息“夜班\\r\\n白班\\r\\n”"},
                    KeptColumn{"备注", text("夜班\xE2\x80\xA8白班"), "备注信息“夜班\\u2028白班”"},
                    KeptColumn{"备注", text("\xC2\x85\xC2\xA0"), "备注信息“\\u0085\xC2\xA0”"},
                    KeptColumn{"备注", text("夜班\xC2\xA0白班"), nullptr},
                    KeptColumn{"有效期至", text("2030/1/5"), nullptr}));

// What the operator changes is stored as the field holds it: a one-line field's text as one line,
// the remarks' lines joined by LF; the fields left alone keep their bytes.
TEST_F(ModifywyFormTest, EditedTextsAreStoredAsTheFieldsHoldThem)
{
    // Four columns get cells that cannot be shown as stored; three are then edited and 所属部门 is
    // left alone.
    const qint64 row = addWyCard();
    for (const auto& [column, cell] : {std::pair{"持卡人姓名", text("\xE5\xBC\xA0\xFF")},
                                       {"所属部门", text("\xC0\xAF")},
                                       {"持卡人电话", text("010\t1234")},
                                       {"备注", text("夜班\r\n白班")}})
        storedcells::store(QStringLiteral("wuyecard"), QString::fromUtf8(column), row, cell);
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        // A single box on opening names all the values that could not be shown.
        EXPECT_EQ(messages.shown().size(), 1);
        messages.clear();
        QTest::mouseClick(f.wyName, Qt::LeftButton);
        put(*f.wyName, {}, By::Committing, QStringLiteral("三"));
        QTest::mouseClick(f.wyTel, Qt::LeftButton);
        put(*f.wyTel, {}, By::Typing, QStringLiteral("5"));
        QTest::mouseClick(f.wybzinfo->viewport(), Qt::LeftButton);
        QTest::keyClick(f.wybzinfo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(f.wybzinfo, Qt::Key_Return);
        QTest::keyClicks(f.wybzinfo, QStringLiteral("3"));
        f.spSkinSpeedButton1->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{"修改物业卡信息成功!"});
    const auto stored = [&](const char* column) {
        return storedcells::stored(QStringLiteral("wuyecard"), QString::fromUtf8(column), row);
    };
    // The edited name is stored as the field held it, the unshowable byte included as the field
    // showed it, followed by 三.
    EXPECT_EQ(stored("持卡人姓名"), text("张\xEF\xBF\xBD三"));
    // The tab became a space in the one-line field, and the typed 5 was appended.
    EXPECT_EQ(stored("持卡人电话"), text("010 12345"));
    EXPECT_EQ(stored("备注"), text("夜班\n白班\n3"));
    // The untouched department keeps its original bytes.
    EXPECT_EQ(stored("所属部门"), text("\xC0\xAF"));
}

} // namespace
