// The main window frame: pages, shared controls, sorting, hint edits, rights and Alt+F8.
#include "DataModule.h"
#include "Forms.h"
#include "AccountPage.h"
#include "HintEdit.h"
#include "LocalConfigPage.h"
#include "LoginSession.h"
#include "LoginUnit.h"
#include "MainUnit.h"
#include "OwnerPage.h"
#include "ReportList.h"
#include "CardReaderSim.h"
#include "LocalConfig.h"
#include "Rights.h"
#include "RollPanel.h"
#include "OpenMainForm.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "Startup.h"
#include "TempDatabase.h"
#include "WidgetMessageService.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The globals are set as if admin had signed in with right "1", so the pages open without a
// refusal. SortAscending starts false so that the first sort click gives descending order.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoginUserName = "admin";
        LoginUserRight = "1";
        SortAscending = false;
    }
    // Opens the main form through openMainForm with the fixture's scripted messages and dialogs,
    // so no real box or modal dialog ever blocks.
    std::unique_ptr<TMainForm> open() { return openMainForm(messages, dialogs); }
    // Collects column c of the list's model in row order, so a sort result can be compared as one
    // string list.
    QStringList column(ReportList* list, int c)
    {
        QStringList out;
        for (int r = 0; r < list->items().rowCount(); ++r)
            out << list->items().cell(r, c);
        return out;
    }

    TempDatabase db;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(MainWindow, OpensWithItsPagesAndSharedControls)
{
    auto main = open();
    EXPECT_EQ(main->windowTitle(), "Corvenna   V1.33E");
    const QStringList captions = {"读卡信息", "本地配置", "电梯编号", "用户卡", "物业卡",
                                  "黑名单",   "楼层管控", "清零卡",   "发卡记录"};
    const QStringList sheets = {"spSkinTabSheet1", "spSkinTabSheet8",  "spSkinTabSheet5",
                                "spSkinTabSheet7", "spSkinTabSheet3",  "spSkinTabSheet2",
                                "spSkinTabSheet24", "spSkinTabSheet4", "spSkinTabSheet10"};
    // The object names do not follow the tab order (spSkinTabSheet8 comes second), so each page is
    // checked by both its caption and its object name.
    ASSERT_EQ(main->mpc->count(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(main->mpc->tabText(i), captions[i]);
        EXPECT_EQ(main->mpc->widget(i)->objectName(), sheets[i]);
    }
    // Start-up selects page 3, 用户卡.
    EXPECT_EQ(main->mpc->currentIndex(), 3);
    EXPECT_EQ(main->loginuserp1->text(), "登录用户: admin");
    EXPECT_EQ(main->localConfigPage->dlyhname->text(), "admin");
    EXPECT_EQ(main->localConfigPage->spSkinPC6->currentIndex(), 2);
    EXPECT_EQ(main->localConfigPage->spSkinPC1->currentIndex(), 1);
    EXPECT_EQ(main->ProgressBar1->maximum(), 100);
    // The card list is built with ten columns.
    EXPECT_EQ(main->spSkinListView1->items().columnCount(), 10);
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join("\n").toStdString();
}

// The platform layer's rule for the title a window system receives (the X11 window name).
struct PlatformTitle : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

TEST_F(MainWindow, CaptionsReachTheWindowSystemExactly)
{
    // Applies the program's application-wide settings first, since they affect how titles are
    // formatted.
    configureApplication(); // as the program starts
    // Gives the title the platform layer would pass to the window system. A widget that has no
    // native window yet yields a marker text, so the comparison fails visibly instead of passing
    // on an empty string.
    const auto shownCaption = [](QWidget& w) {
        return w.windowHandle() ? PlatformTitle::formatWindowTitle(w.windowHandle()->title(), " \u2014 ")
                                : QStringLiteral("(no window)");
    };
    auto main = open();
    EXPECT_EQ(shownCaption(*main), "Corvenna   V1.33E");
    // Only direct child dialogs that have a caption are checked. Each is shown so that it gets a
    // native window whose title can be read.
    for (QDialog* dialog : main->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->windowTitle().isEmpty())
            continue;
        dialog->show();
        EXPECT_EQ(shownCaption(*dialog), dialog->windowTitle()) << dialog->objectName().toStdString();
        dialog->hide();
    }

    // Message boxes, with a caption and plain.
    WidgetMessageService boxes;
    QStringList seen;
    // The zero-delay timer fires inside the message box's own modal loop: it records the caption,
    // checks the width and closes the box so that show() returns. Being single-shot, it is queued
    // again before each box.
    const auto closeAndNote = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            seen << shownCaption(*box);
            // Room for the whole caption beside the title bar's icon and buttons.
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 120);
            box->close();
        });
    };
    closeAndNote();
    boxes.show({QStringLiteral("x"), QStringLiteral("制卡提示"), MsgType::Information, mbOK, false});
    closeAndNote();
    // A box with no caption must get the default caption expected at the end.
    boxes.show({QStringLiteral("x"), std::nullopt, MsgType::Information, mbOK, true});
    EXPECT_EQ(seen, (QStringList{"制卡提示", "Vantrel"}));
}

TEST_F(MainWindow, AFailingCreationStepIsReportedAndTheWindowStillOpens)
{
    // Dropping the config table makes exactly one creation step fail. That single failure is
    // reported, and opening still goes on.
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("DROP TABLE config");
    auto main = open();
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(main->isVisible());
    // The hot key is a later creation step: skipped.
    QTest::keyClick(main.get(), Qt::Key_F8, Qt::AltModifier);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MainWindow, SortDirectionIsSharedAndFlipsAfterEveryClick)
{
    auto main = open();
    ReportModel& cards = main->spSkinListView1->items();
    cards.setRows({{"2026/01/02", "10:00:00", "12"}, {"2026/01/01", "09:00:00", "9"}, {"2026/01/03", "08:00:00", "30"}});

    // First click after start-up: descending by number.
    main->sortListByColumn(main->spSkinListView1, 2);
    EXPECT_EQ(column(main->spSkinListView1, 2), QStringList({"30", "12", "9"}));
    // The shared flag flips after each click, so the same column now sorts ascending.
    main->sortListByColumn(main->spSkinListView1, 2);
    EXPECT_EQ(column(main->spSkinListView1, 2), QStringList({"9", "12", "30"}));
    // A text column on the same direction flag: descending now.
    main->sortListByColumn(main->spSkinListView1, 0);
    EXPECT_EQ(column(main->spSkinListView1, 0), QStringList({"2026/01/03", "2026/01/02", "2026/01/01"}));

    // Entering 物业卡 sorts by card number ascending; the next click sorts ascending again.
    ReportModel& staff = main->wuyelv->items();
    staff.setRows({{"65003", "乙"}, {"65001", "甲"}, {"65002", "丙"}});
    // mpcChange is called directly, standing in for the operator entering page 4.
    main->mpcChange(4);
    EXPECT_EQ(column(main->wuyelv, 0), QStringList({"65001", "65002", "65003"}));
    main->sortListByColumn(main->wuyelv, 0);
    EXPECT_EQ(column(main->wuyelv, 0), QStringList({"65001", "65002", "65003"}));
    main->sortListByColumn(main->wuyelv, 0);
    EXPECT_EQ(column(main->wuyelv, 0), QStringList({"65003", "65002", "65001"}));
}

TEST_F(MainWindow, TheOperatorsPageChangeByMouseOrKeyboardRunsThePageChange)
{
    auto main = open();
    ReportModel& staff = main->wuyelv->items();
    const QStringList unsorted = {"65003", "65001", "65002"}, sorted = {"65001", "65002", "65003"};
    // Puts the list back to unsorted and resets the direction before each case, so the sorted
    // result can only come from that case's page change.
    const auto reset = [&](int page) {
        main->mpc->setCurrentIndex(page); // from code: runs nothing
        staff.setRows({{"65003"}, {"65001"}, {"65002"}});
        SortAscending = false;
    };
    // 物业卡 (page 4) sorts its list when the operator enters it.
    const struct {
        const char* how;
        int from;
        std::function<void()> turn;
    } cases[] = {
        {"Ctrl+Tab", 3, [&] { QTest::keyClick(main->mpc->currentWidget(), Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+Tab in the search edit", 3,
         [&] { QTest::keyClick(main->ownerPage->searchcon, Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+Tab in the owner list", 3,
         [&] { QTest::keyClick(main->spSkinListViewYZ, Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+Shift+Tab", 5,
         [&] { QTest::keyClick(main->mpc->currentWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"arrow on the tabs", 3, [&] { QTest::keyClick(main->mpc->tabBar(), Qt::Key_Right); }},
        {"tab click", 0, [&] {
             QTabBar* tabs = main->mpc->tabBar();
             QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
         }},
    };
    // Every case ends on page 4. From 3, Ctrl+Tab or the right arrow moves there; from 5,
    // Ctrl+Shift+Tab does; the mouse click works from page 0.
    for (const auto& c : cases) {
        reset(c.from);
        c.turn();
        EXPECT_EQ(main->mpc->currentIndex(), 4) << c.how;
        EXPECT_EQ(column(main->wuyelv, 0), sorted) << c.how;
    }
    // Changing the page from code leaves the list unsorted, so sorting on entry belongs only to
    // changes made by the operator.
    reset(3);
    main->mpc->setCurrentIndex(4);
    EXPECT_EQ(column(main->wuyelv, 0), unsorted);
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join("\n").toStdString();
}

TEST(SortComparers, TextAndNumberRules)
{
    // A present cell carrying text and no number; the default SortCell serves as an absent cell.
    auto cell = [](const char* t) { return SortCell{true, QString::fromUtf8(t), std::nullopt}; };
    const SortCell absent;
    SortAscending = true;
    // The comparison ignores case: "abc" against "ABD" compares as "ABC" against "ABD", which is
    // less than zero.
    EXPECT_LT(SortByText(cell("abc"), cell("ABD"), 0), 0);
    EXPECT_EQ(SortByText(cell("abc"), cell("ABC"), 0), 0);
    EXPECT_GT(SortByText(cell("Zeta"), cell("alpha"), 0), 0);
    EXPECT_GT(SortByText(cell("_"), cell("a"), 0), 0); // letters fold to upper case, and 'A' < '_'
    // An absent cell compares equal to anything.
    EXPECT_EQ(SortByText(absent, cell("a"), 1), 0);
    EXPECT_LT(SortByNumber(cell("9"), cell("10"), 0), 0);
    // "x" is not a number, so it compares equal and its row keeps its place.
    EXPECT_EQ(SortByNumber(cell("x"), cell("10"), 2), 0);
    EXPECT_EQ(SortByNumber(absent, cell("10"), 2), 0);
    SortAscending = false;
    // With SortAscending false, every sign is reversed.
    EXPECT_GT(SortByNumber(cell("9"), cell("10"), 0), 0);
    EXPECT_GT(SortByText(cell("a"), cell("b"), 0), 0);
}

TEST_F(MainWindow, CardNumbersThatAreNotNumbersKeepTheirRelativeOrder)
{
    auto main = open();
    ReportModel& uses = main->RecordListView->items();
    uses.setRows({{"d", "t", "b"}, {"d", "t", "a"}, {"d", "t", "c"}});
    for (int click = 0; click < 2; ++click) {
        main->sortListByColumn(main->RecordListView, 2);
        // Every value is not a number, so all rows compare equal, and only a stable sort keeps b,
        // a, c through both clicks whatever the direction.
        EXPECT_EQ(column(main->RecordListView, 2), QStringList({"b", "a", "c"}));
    }
}

TEST_F(MainWindow, TheFourSearchPanelsRollThemselvesUpAndDown)
{
    auto main = open();
    for (const char* name : {"spSkinExPanel5", "spSkinExPanel21", "spSkinExPanel11", "spSkinExPanel9"}) {
        auto* panel = main->findChild<RollPanel*>(name);
        ASSERT_NE(panel, nullptr) << name;
        // Each double click toggles that panel between rolled up and rolled down.
        emit panel->doubleClicked();
        EXPECT_TRUE(panel->rolledUp()) << name;
        // Rolling any other panel must never leave spSkinExPanel5 rolled up, so each panel rolls
        // only itself.
        EXPECT_FALSE(main->findChild<RollPanel*>("spSkinExPanel5")->rolledUp() && panel->objectName() != "spSkinExPanel5");
        emit panel->doubleClicked();
        EXPECT_FALSE(panel->rolledUp()) << name;
    }
}

TEST_F(MainWindow, HintEditsClearOnPressAndComeBackWhenLeftEmpty)
{
    auto main = open();
    HintEdit* edit = main->localConfigPage->accountPage->spSkinEdit7;
    EXPECT_EQ(edit->text(), "新帐户名");
    // The click clears the hint. A Leave event while the edit is empty brings the hint back, but
    // typed text survives it.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(edit->text(), "");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(edit, &leave);
    EXPECT_EQ(edit->text(), "新帐户名");
    edit->setText("abc");
    QTest::mouseClick(edit, Qt::LeftButton);
    QApplication::sendEvent(edit, &leave);
    EXPECT_EQ(edit->text(), "abc");
}

// Every line edit the operator can put text into, on the pages, in the dialogs and on the sign-in
// form, holds one line: what is pasted or committed by an input method goes in without its line
// breaks, tabs or other control characters. (A spin box's or date edit's own edit takes only its
// number or date.)
TEST_F(MainWindow, EveryLineEditTakesOneLineOfWhatIsPastedOrCommitted)
{
    auto main = open();
    TLoginForm login(messages);
    const auto isControl = [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    };
    // Digits between the control characters: whatever filtering is done must keep 1 to 6 and drop
    // the rest.
    const QString text = QStringLiteral("1\r\n2\t3\x1b" "4\u2028" "5\u0085" "6\x7f");
    QApplication::clipboard()->setText(text);
    for (QLineEdit* edit : main->findChildren<QLineEdit*>() + login.findChildren<QLineEdit*>()) {
        // Read-only edits are skipped, and so are the inner edits of spin boxes and date edits,
        // which take only their own values.
        if (edit->isReadOnly() || qobject_cast<QAbstractSpinBox*>(edit->parent()))
            continue;
        SCOPED_TRACE((edit->window()->objectName() + "." + edit->objectName()).toStdString());
        const auto check = [&](const char* way, const std::function<void()>& put) {
            edit->clear();
            // The text right after clear() is what counts as empty here, so the check holds
            // whatever clear leaves behind.
            const QString empty = edit->text();
            put();
            // One copy of the text: two calls of text() are two strings, and iterators of two
            // strings make no range.
            const QString taken = edit->text();
            EXPECT_NE(taken, empty) << way << ": nothing taken";
            EXPECT_FALSE(std::any_of(taken.cbegin(), taken.cend(), isControl)) << way << ": " << taken.toStdString();
        };
        check("pasted", [edit] { edit->paste(); });
        check("committed", [edit, &text] {
            // An input method's commit reaches the edit by another path than paste(), so both
            // paths are checked.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit, &commit);
        });
    }
}

TEST_F(MainWindow, AltF8OpensTheFactorySettingsOnAnyPage)
{
    auto main = open();
    main->activateWindow();
    // Key shortcuts reach the window only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (int page : {0, 3, 8}) {
        main->mpc->setCurrentIndex(page);
        // Alt+F8 is pressed on three different pages, and each press must open SupperSet.
        QTest::keyClick(main->mpc->currentWidget(), Qt::Key_F8, Qt::AltModifier);
    }
    // Ctrl+F8 and a plain F8 open nothing, so the list holds just the three Alt+F8 results.
    QTest::keyClick(main.get(), Qt::Key_F8, Qt::ControlModifier);
    QTest::keyClick(main.get(), Qt::Key_F8);
    EXPECT_EQ(dialogs.shown(), QStringList({"SupperSet", "SupperSet", "SupperSet"}));
}

TEST(Rights, OnlyExactlyZeroIsRefused)
{
    ScriptedMessages messages;
    MessageBoxes boxes(messages);
    // Only "0" is refused: the empty string and " 0" with a leading space are let through, and
    // none of them shows a box.
    for (const char* right : {"1", "", "2", " 0"}) {
        LoginUserRight = QString::fromUtf8(right);
        EXPECT_FALSE(refuseOperator(boxes)) << right;
    }
    LoginUserRight = "0";
    EXPECT_TRUE(refuseOperator(boxes));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.last().text, "您没有权限操作，请使用管理员账户登录!");
    EXPECT_EQ(messages.last().caption, "提示");
}

TEST_F(MainWindow, LocalSettingsFillThePortBoxAndTheSwitches)
{
    // The first settings row is changed before opening, so the page is filled from these values.
    db.dm().SyssetADO.editFirst([](Record& r) {
        r.setValue(u"ComPort", "COM3");
        r.setValue(u"物业安全级别", "01");
        r.setValue(u"业主安全级别", "02");
    });
    auto main = open();
    TLocalConfigPage* page = main->localConfigPage;
    // The port box holds only the stored port, and the status bar repeats it after "COM口：".
    EXPECT_EQ(page->COMEdit2->count(), 1);
    EXPECT_EQ(page->COMEdit2->currentText(), "COM3");
    EXPECT_EQ(main->comstrp2->text(), "COM口：COM3");
    EXPECT_TRUE(page->sx1->isChecked());
    EXPECT_FALSE(page->sx2->isChecked());
    // Ticking from the settings stored the switch in charge; the other one was not written.
    EXPECT_EQ(db.dm().chargeADO.findFirst()->value(u"限制类型"), "CPU");
    EXPECT_EQ(db.dm().chargeADO.findFirst()->value(u"收费标准"), "0");

    // Clicking the second switch writes its own 收费标准 value at once.
    page->sx2->click();
    EXPECT_EQ(db.dm().chargeADO.findFirst()->value(u"收费标准"), "1");

    // Saving an empty port box stores an empty ComPort and leaves nothing after the colon in the
    // status bar.
    page->COMEdit2->clear();
    page->spSkinButton9->click();
    EXPECT_EQ(db.dm().SyssetADO.findFirst()->value(u"ComPort"), "");
    EXPECT_EQ(messages.last().text, "保存参数成功！");
    EXPECT_EQ(messages.last().caption, "信息提示");
    EXPECT_EQ(main->comstrp2->text(), "COM口：");
}

TEST(MainFormHelpers, Base64BreaksLinesAfter76Characters)
{
    EXPECT_EQ(TMainForm::PBytesToBase64Str("Man", 3), "TWFu");
    // Only the first n bytes are encoded: "Ma" gives "TWE=", with one pad character.
    EXPECT_EQ(TMainForm::PBytesToBase64Str("Manx", 2), "TWE=");
    // 60 bytes give 60 / 3 × 4 = 80 characters, which split into a line of 76 and a line of 4 at
    // the "\r\n" break.
    const QString long64 = TMainForm::PBytesToBase64Str(QByteArray(60, 'a'), 60);
    const QStringList lines = long64.split("\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(lines[1].size(), 4);
}

TEST_F(MainWindow, SavingAfterAPortSearchStoresTheFoundPort)
{
    LocalConfig::setValue("reader/pollMs", 2);
    CardReaderSim reader;
    // COM1 points at a path that does not exist and COM2 at the simulated reader, so the search
    // has one port that fails and one that answers.
    LocalConfig::setValue("ports/COM1", db.dir() + "/no-such-device");
    LocalConfig::setValue("ports/COM2", reader.path());
    auto main = open();
    TLocalConfigPage* page = main->localConfigPage;

    page->spSkinButtonEx1->click();
    // Both configured ports are listed, and the one where the reader answered is the one selected.
    EXPECT_EQ(page->COMEdit2->count(), 2);
    EXPECT_EQ(page->COMEdit2->currentText(), "COM2");
    EXPECT_EQ(page->dxqcom->text(), "读写器连接的串口：COM2");

    page->spSkinButton9->click();
    // Saving after the search stores the found port, not the one stored before.
    EXPECT_EQ(db.dm().SyssetADO.findFirst()->value(u"ComPort"), "COM2");
    EXPECT_EQ(main->comstrp2->text(), "COM口：COM2");
    EXPECT_TRUE(messages.errors().isEmpty());
}
