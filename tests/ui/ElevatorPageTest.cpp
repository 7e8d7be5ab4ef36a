// Page 电梯编号 with its add and modify dialogs: the list, the search, add, modify and delete, and
// the refusals of typed values.
#include "ElevatorPage.h"
#include "AdevForm.h"
#include "FastForm.h"
#include "MainWindowFixture.h"
#include "ModifdevForm.h"
#include "OwnerRows.h"
#include "TextInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using testrows::addElevator;
using testrows::addOwner;
using namespace textinput;

// Fixture for the elevator page and its add and modify dialogs. It reads the page's name list,
// searches, and fills the dialogs' shared fields.
class ElevatorPageTest : public MainWindowTest {
protected:
    TElevatorPage& page() { return *main->elevatorPage; }
    QStringList shown() { return texts(*page().devinfolist); }
    // Demands exactly one list item whose text equals the name, then makes it current. An ASSERT
    // failure here leaves only this helper, not the test.
    void select(const QString& name)
    {
        const auto found = page().devinfolist->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        page().devinfolist->setCurrentItem(found.first());
    }
    // Criterion 0 compares names and 1 compares elevator numbers. Index -1, with nothing chosen,
    // makes the search do nothing.
    void search(int criterion, const QString& text)
    {
        page().devseacbb->setCurrentIndex(criterion);
        page().devseacon->setText(text);
        page().spSkinButton14->click();
    }
    // Gives every elevator row what addElevator leaves out, as the add dialog stores it: the four
    // times and the public floor.
    static void completeElevators(const QStringList& times = {"5", "1", "5", "120"})
    {
        // The loop holds a copy of each row. post writes the changed copy back. `times` needs at
        // least as many entries as TimeColumns.
        for (Record row : DM4->devADO.findAll()) {
            for (int i = 0; i < TimeColumns.size(); ++i)
                row.setValue(TimeColumns[i], times[i]);
            row.setValue(u"公共楼层", QStringLiteral("1"));
            DM4->devADO.post(row);
        }
    }
    // The order in which completeElevators writes the times and storedTimes reads them back.
    static inline const QStringList TimeColumns = {"sxtime", "dxtime", "kzqtime", "fkldtime"};
    // Returns the four stored time texts of the named elevator, in TimeColumns order.
    QStringList storedTimes(const QString& name)
    {
        QStringList times;
        const auto row = DM4->devADO.findFirst({{QStringLiteral("ControlName"), name}});
        for (const QString& c : TimeColumns)
            times << row->value(c);
        return times;
    }
    // The dialog in front, so that a click moves the keyboard focus as it does for the operator.
    static void activate(QDialog& d)
    {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // The three floor edits take, in order, the floors below ground, the top floor and the public
    // floor. {"2", "30", "0"} is stored as 地下楼层 2, 顶层楼层 30 and 公共楼层 0. The name is skipped when
    // the edit is read-only, as it is in the modify dialog.
    static void fill(DevFormFields& f, const QString& no, const QString& name,
                     const QStringList& floors = {"4", "56", "1"})
    {
        f.devNo->setText(no);
        if (!f.devname->isReadOnly())
            f.devname->setText(name);
        f.spSkinEdit1->setText(floors[0]);
        f.spSkinEdit2->setText(floors[1]);
        f.spSkinEdit3->setText(floors[2]);
    }
};

// The list is sorted by name whatever order the rows were added in. A search without a criterion,
// a partial text or an empty text leaves the list as it was. Refresh shows every elevator again.
TEST_F(ElevatorPageTest, ListIsSortedByNameAndTheSearchFindsWholeTexts)
{
    addElevator("C梯", "3");
    addElevator("A梯", "1");
    addElevator("B梯", "1");
    open();
    EXPECT_EQ(shown(), (QStringList{"A梯", "B梯", "C梯"}));
    EXPECT_EQ(page().devseacbb->currentIndex(), -1);
    EXPECT_EQ(page().devseacbb->placeholderText(), QStringLiteral("设置卡编号"));
    EXPECT_FALSE(page().spSkinButton14->icon().isNull());
    EXPECT_FALSE(page().spSkinButton15->icon().isNull());

    page().devseacon->setText(QStringLiteral("A梯"));
    page().spSkinButton14->click(); // no criterion chosen
    EXPECT_EQ(shown().size(), 3);
    search(1, QStringLiteral("1")); // every elevator sharing the number
    EXPECT_EQ(shown(), (QStringList{"A梯", "B梯"}));
    search(0, QStringLiteral("C")); // no partial match: the list stays
    EXPECT_EQ(shown(), (QStringList{"A梯", "B梯"}));
    search(0, QStringLiteral("C梯"));
    EXPECT_EQ(shown(), QStringList{"C梯"});
    search(0, QString());
    EXPECT_EQ(shown(), QStringList{"C梯"});
    page().spSkinButton15->click();
    EXPECT_EQ(shown().size(), 3);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Each refused value shows one warning and keeps the dialog open. Only the empty-name refusal has
// the caption 警告; the others have none. With one elevator stored, the dialog offers number 2.
TEST_F(ElevatorPageTest, AddChecksTheValuesAndListsTheNewElevator)
{
    addElevator("B梯", "1");
    open();
    const struct {
        QString no, name;
        QStringList floors;
        QString message;
        QString caption;
    } refused[] = {
        {"2", "", {"4", "56", "1"}, "电梯名称不能为空，请添加!", "警告"},
        {"", "D梯", {"4", "56", "1"}, "电梯编号不能为空值，请添加!", ""},
        {"255", "D梯", {"4", "56", "1"}, "电梯编号必须是0到254之间的整数!", ""},
        {"2", "D梯", {"4", "256", "1"}, "楼层信息必须是0到255之间的整数!", ""},
        {"2", "B梯", {"4", "56", "1"}, "楼宇名称不能重名，请修改!", ""},
    };
    // The checks in this body run when the add button clicked below opens the dialog.
    session<TAdevForm>([&](TAdevForm& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("添加电梯信息"));
        EXPECT_EQ(d.fields.devNo->text(), QStringLiteral("2"));
        EXPECT_EQ(d.fields.fkldtime->maximum(), 240);
        EXPECT_EQ(d.fields.sxtime->value() + d.fields.dxtime->value() + d.fields.kzqtime->value(), 11);
        EXPECT_EQ(d.fields.spSkinEdit2->text(), QStringLiteral("56"));
        for (const auto& r : refused) {
            messages.clear();
            fill(d.fields, r.no, r.name, r.floors);
            d.fields.spSkinSpeedButton1->click();
            EXPECT_EQ(messages.texts(), QStringList{r.message});
            EXPECT_EQ(messages.last().caption.value_or(QString()), r.caption);
            EXPECT_EQ(messages.last().type, MsgType::Warning);
            EXPECT_TRUE(d.isVisible());
        }
        messages.clear();
        // " 07" is stored as 7 and sxtime keeps 250. fkldtime keeps its default of 120, as the
        // stored row shows.
        fill(d.fields, QStringLiteral(" 07"), QStringLiteral("A梯"), {"2", "30", "0"});
        d.fields.sxtime->setValue(250);
        d.fields.spSkinSpeedButton1->click();
        EXPECT_FALSE(d.isVisible());
    });
    page().spSkinButton22->click();
    EXPECT_EQ(messages.texts(), QStringList{"添加设备成功!"});
    EXPECT_EQ(DM4->devADO.recordCount(), 2);
    const Record row = *DM4->devADO.findFirst({{QStringLiteral("ControlName"), QStringLiteral("A梯")}});
    EXPECT_EQ(row.value(u"ControlNo") + "/" + row.value(u"sxtime") + "/" + row.value(u"地下楼层") + "/" +
                  row.value(u"顶层楼层") + "/" + row.value(u"公共楼层") + "/" + row.value(u"fkldtime"),
              QStringLiteral("7/250/2/30/0/120"));
    EXPECT_EQ(shown(), (QStringList{"A梯", "B梯"}));
    // The quick form's elevator combo gains the new name as its last item.
    auto& fast = *qobject_cast<TfastForm*>(fastForm);
    EXPECT_EQ(fast.spSkinComboBox1->itemText(fast.spSkinComboBox1->count() - 1), QStringLiteral("A梯"));

    // The next opening keeps the previous values: saving them unchanged hits the name rule.
    messages.clear();
    // After two elevators the dialog offers number 3 but keeps the last name, A梯. Saving that name
    // unchanged is refused as a duplicate.
    session<TAdevForm>([](TAdevForm& d) {
        EXPECT_EQ(d.fields.devname->text(), QStringLiteral("A梯"));
        EXPECT_EQ(d.fields.devNo->text(), QStringLiteral("3"));
        d.fields.spSkinSpeedButton1->click();
    });
    page().spSkinButton22->click();
    EXPECT_EQ(messages.texts(), QStringList{"楼宇名称不能重名，请修改!"});
}

// A name longer than 电梯名称 takes, pasted or committed by an input method, keeps its first 40
// characters: 保存 stores them instead of finding the name empty. A name copied over two lines is
// stored on one: its line break and tab became spaces, its other control characters stayed out.
TEST_F(ElevatorPageTest, ANamePastedOrCommittedIsStoredAsOneLineCutToFit)
{
    open();
    // Ten characters repeated four times make 40. With the leading 甲 or 乙 the text is 41
    // characters, so the stored name drops the final character and keeps 40.
    const QString tail = QStringLiteral("东区一号楼一单元客梯").repeated(4); // with a first one: 41
    const struct {
        By by;
        QString added, stored;
    } cases[] = {
        {By::Pasting, QStringLiteral("甲") + tail, QStringLiteral("甲") + tail.chopped(1)},
        {By::Committing, QStringLiteral("乙") + tail, QStringLiteral("乙") + tail.chopped(1)},
        {By::Pasting, QStringLiteral("C栋\n3号梯"), QStringLiteral("C栋 3号梯")},
        {By::Committing, QStringLiteral("D栋\r\n1号梯\t\x1b"), QStringLiteral("D栋 1号梯 ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added.toStdString());
        messages.clear();
        session<TAdevForm>([&](TAdevForm& d) {
            QLineEdit& edit = *d.fields.devname;
            QTest::mouseClick(&edit, Qt::LeftButton);
            // Replaces the whole edit text, by paste or by input-method commit as the case says.
            put(edit, {Place::All}, c.by, c.added);
            EXPECT_EQ(edit.text(), c.stored);
            QTest::mouseClick(d.fields.spSkinSpeedButton1, Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        });
        page().spSkinButton22->click();
        EXPECT_EQ(messages.texts(), QStringList{"添加设备成功!"});
        EXPECT_TRUE(DM4->devADO.findFirst({{QStringLiteral("ControlName"), c.stored}}));
        EXPECT_TRUE(shown().contains(c.stored));
    }
    // One elevator is added per case, four in all.
    EXPECT_EQ(DM4->devADO.recordCount(), 4);
}

// Without a selection, modify shows a message and opens no dialog. Saving with an empty number is
// refused and the dialog stays open. The second save changes only B梯; A梯 keeps number 1 and top
// floor 20.
TEST_F(ElevatorPageTest, ModifyWritesTheSelectedRowOnly)
{
    addElevator("A梯", "1", QStringLiteral("20"), QStringLiteral("2"));
    addElevator("B梯", "2", QStringLiteral("30"), QStringLiteral("1"));
    completeElevators();
    open();
    page().spSkinButton23->click();
    EXPECT_EQ(messages.texts(), QStringList{"请选择一部电梯"});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    messages.clear();
    select(QStringLiteral("B梯"));
    session<TModifdevForm>([&](TModifdevForm& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("修改电梯信息"));
        EXPECT_TRUE(d.fields.devname->isReadOnly());
        EXPECT_EQ(d.fields.devname->text(), QStringLiteral("B梯"));
        EXPECT_EQ(d.fields.spSkinEdit2->text(), QStringLiteral("30"));
        const auto labels = d.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [](QLabel* l) { return l->text() == QStringLiteral("主继电器导通时间"); }));
        fill(d.fields, QString(), QString(), {"1", "30", "1"});
        d.fields.spSkinSpeedButton1->click();
        EXPECT_TRUE(d.isVisible());
        fill(d.fields, QStringLiteral("9"), QString(), {"1", "31", "1"});
        d.fields.kzqtime->setValue(8);
        d.fields.spSkinSpeedButton1->click();
        EXPECT_FALSE(d.isVisible());
    });
    page().spSkinButton23->click();
    EXPECT_EQ(messages.texts(), (QStringList{"电梯编号不能为空值，请添加!", "修改设备信息成功!"}));
    const Record b = *DM4->devADO.findFirst({{QStringLiteral("ControlName"), QStringLiteral("B梯")}});
    EXPECT_EQ(b.value(u"ControlNo") + "/" + b.value(u"顶层楼层") + "/" + b.value(u"kzqtime"), QStringLiteral("9/31/8"));
    const Record a = *DM4->devADO.findFirst({{QStringLiteral("ControlName"), QStringLiteral("A梯")}});
    EXPECT_EQ(a.value(u"ControlNo") + "/" + a.value(u"顶层楼层"), QStringLiteral("1/20"));
}

// Delete with no selection shows only a message. Answering No keeps both elevators. Yes removes
// the A梯 row alone: the owner naming A梯 still has it as kzqname1.
TEST_F(ElevatorPageTest, DeleteAsksAndRemovesOnlyTheElevatorRow)
{
    addElevator("A梯", "1");
    addElevator("B梯", "2");
    addOwner({{"卡号", "5"}, {"kzqname1", "A梯"}});
    open();
    page().spSkinButton24->click();
    select(QStringLiteral("A梯"));
    messages.answer(mrNo);
    page().spSkinButton24->click();
    EXPECT_EQ(shown().size(), 2);
    messages.answer(mrYes);
    page().spSkinButton24->click();
    EXPECT_EQ(messages.texts(), (QStringList{"请选择一部电梯", "确认要删除选中的电梯吗?", "确认要删除选中的电梯吗?"}));
    EXPECT_EQ(messages.last().buttons, mbYesNo);
    EXPECT_EQ(shown(), QStringList{"B梯"});
    EXPECT_EQ(DM4->devADO.recordCount(), 1);
    EXPECT_EQ(DM4->yuserADO.findFirst()->value(u"kzqname1"), QStringLiteral("A梯"));
}

// The progress bar ends at 0 both when the click is refused for lack of a selection and when the
// card dialog opens.
TEST_F(ElevatorPageTest, ElevatorNumberCardNeedsASelection)
{
    addElevator("A梯", "1");
    open();
    main->ProgressBar1->setValue(40);
    page().spSkinButton25->click();
    EXPECT_EQ(messages.texts(), QStringList{"请选中一部电梯！"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("制卡提示"));
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    select(QStringLiteral("A梯"));
    main->ProgressBar1->setValue(40);
    page().spSkinButton25->click();
    EXPECT_EQ(dialogs.shown(), QStringList{"tishiform"});
    EXPECT_EQ(main->ProgressBar1->value(), 0);
}

// A name and a time stored elsewhere beyond the typing limits are shown whole and saved back
// unchanged: the elevator keeps its name, and the owners naming it still find it.
TEST_F(ElevatorPageTest, ModifyKeepsStoredValuesBeyondTheTypingLimits)
{
    // The name is 63 characters, longer than the 40 that typing keeps. sxtime is set to 300 in
    // storage.
    const QString name = QStringLiteral("梯").repeated(63);
    addElevator(name, QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("2"));
    completeElevators();
    DM4->devADO.editFirst([](Record& r) { r.setValue(u"sxtime", QStringLiteral("300")); });
    addOwner({{"卡号", "5"}, {"kzqname1", name}});
    open();
    select(name);
    // The name and 300 are shown whole. Saving with other fields changed writes kzqtime 8 and
    // leaves both the name and sxtime as stored, so the owner row still matches.
    session<TModifdevForm>([&](TModifdevForm& d) {
        EXPECT_EQ(d.fields.devname->text(), name);
        EXPECT_EQ(d.fields.sxtime->value(), 300);
        d.fields.spSkinEdit3->setText(QStringLiteral("1"));
        d.fields.kzqtime->setValue(8);
        d.fields.spSkinSpeedButton1->click();
    });
    page().spSkinButton23->click();
    EXPECT_EQ(messages.texts(), QStringList{"修改设备信息成功!"});
    const auto row = DM4->devADO.findFirst({{QStringLiteral("ControlName"), name}});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(u"kzqtime"), QStringLiteral("8"));
    EXPECT_EQ(row->value(u"sxtime"), QStringLiteral("300"));
    EXPECT_EQ(DM4->devADO.recordCount(), 1);
    EXPECT_EQ(shown(), QStringList{name});
}

// Times that are not numbers (rows written elsewhere) are named when the dialog opens and left
// unset; 保存 names them until the operator sets each, and the dialog shown next for another
// elevator has nothing of them.
TEST_F(ElevatorPageTest, ModifyNamesTimesItCannotShowAndSavesOnlyOnceTheyAreSet)
{
    addElevator("A梯", "1", QStringLiteral("20"), QStringLiteral("2"));
    addElevator("B梯", "2", QStringLiteral("30"), QStringLiteral("1"));
    completeElevators({"7", "2", "9", "100"});
    // editFirst changes the first row, A梯. "5\n" and "十秒" cannot be read as times.
    DM4->devADO.editFirst([](Record& r) {
        r.setValue(u"kzqtime", QStringLiteral("5\n"));
        r.setValue(u"fkldtime", QStringLiteral("十秒"));
    });
    open();
    select(QStringLiteral("A梯"));
    session<TModifdevForm>([&](TModifdevForm& d) {
        // The opening warning lists each unreadable time with its stored text, showing the line
        // break as \n. Those boxes show 未设置.
        ASSERT_EQ(messages.texts(),
                  QStringList{"以下存储的内容无法识别，请重新设置：\n主继电器导通时间“5\\n”\n访客联动等待时间“十秒”"});
        EXPECT_EQ(messages.last().caption, QStringLiteral("警告"));
        EXPECT_EQ(messages.last().type, MsgType::Warning);
        EXPECT_EQ(d.fields.sxtime->text(), QStringLiteral("7"));
        EXPECT_EQ(d.fields.kzqtime->text(), QStringLiteral("未设置"));
        EXPECT_EQ(d.fields.fkldtime->text(), QStringLiteral("未设置"));
        activate(d);

        // Turning to a box offers its usual value; leaving it unchanged leaves it unset.
        messages.clear();
        // Clicking into the box offers 5. Saving without a change puts 未设置 back and names both
        // unset times.
        QTest::mouseClick(d.fields.kzqtime, Qt::LeftButton);
        EXPECT_EQ(d.fields.kzqtime->text(), QStringLiteral("5"));
        QTest::mouseClick(d.fields.spSkinSpeedButton1, Qt::LeftButton);
        EXPECT_EQ(d.fields.kzqtime->text(), QStringLiteral("未设置"));
        EXPECT_EQ(messages.texts(), QStringList{"主继电器导通时间、访客联动等待时间尚未设置，请设置后再保存!"});
        EXPECT_TRUE(d.isVisible());

        // A step sets one, typing the other.
        messages.clear();
        QTest::mouseClick(d.fields.kzqtime, Qt::LeftButton);
        // One step up from the offered 5 sets kzqtime to 6, which is what is stored later.
        QTest::keyClick(d.fields.kzqtime, Qt::Key_Up);
        QTest::mouseClick(d.fields.spSkinSpeedButton1, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{"访客联动等待时间尚未设置，请设置后再保存!"});
        messages.clear();
        QTest::mouseClick(d.fields.fkldtime, Qt::LeftButton);
        // Select-all, then typing 90, sets fkldtime. With both set, the save closes the dialog.
        QTest::keyClick(d.fields.fkldtime, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.fields.fkldtime, QStringLiteral("90"));
        QTest::mouseClick(d.fields.spSkinSpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    page().spSkinButton23->click();
    EXPECT_EQ(messages.texts(), QStringList{"修改设备信息成功!"});
    EXPECT_EQ(storedTimes(QStringLiteral("A梯")), (QStringList{"7", "2", "6", "90"}));

    // Left unset and cancelled, then another elevator: shown and saved as it is stored.
    DM4->devADO.editFirst([](Record& r) { r.setValue(u"sxtime", QString()); });
    session<TModifdevForm>([](TModifdevForm& d) { EXPECT_EQ(d.fields.sxtime->text(), QStringLiteral("未设置")); });
    messages.clear();
    page().spSkinButton23->click();
    EXPECT_EQ(messages.texts(), QStringList{"以下存储的内容无法识别，请重新设置：\n授权楼层开放时间“”"});
    select(QStringLiteral("B梯"));
    // A dialog for B梯 shows B's own times and carries nothing over from A. Saving it unchanged
    // stores 7, 2, 9 and 100 again.
    session<TModifdevForm>([&](TModifdevForm& d) {
        EXPECT_EQ(d.fields.sxtime->text(), QStringLiteral("7"));
        QTest::mouseClick(d.fields.spSkinSpeedButton1, Qt::LeftButton);
    });
    messages.clear();
    page().spSkinButton23->click();
    EXPECT_EQ(messages.texts(), QStringList{"修改设备信息成功!"});
    EXPECT_EQ(storedTimes(QStringLiteral("B梯")), (QStringList{"7", "2", "9", "100"}));
}

} // namespace
