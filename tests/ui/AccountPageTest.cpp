// Page 帐户管理: the rights of the links and buttons, creating and deleting accounts and changing
// the signed-in account's password, checked again on the real sign-in form.
#include "AccountPage.h"
#include "DataModule.h"
#include "HintEdit.h"
#include "LocalConfigPage.h"
#include "LoginUnit.h"
#include "MainUnit.h"
#include "PasswordHash.h"
#include "QStringPrinter.h"
#include "ReportList.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "TempDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Each test starts from its own database with two added accounts, op (right "0", password op-pass)
// and it's (right "1", password quote), and a main form shown for admin with right "1"; every
// check goes through the page's widgets or through the login and SUser tables.
class AccountPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addAccount("op", "op-pass", "0");
        addAccount("it's", "quote", "1");
        signIn("admin", "1");
    }
    void TearDown() override { main.reset(); }

    // The password is stored only as PasswordHash::hash; the right is stored as the string given,
    // so a test can store a value other than "0" or "1".
    static void addAccount(const QString& name, const QString& password, const QString& right)
    {
        Record r = DM4->loginADO.newRecord();
        r.setValue(u"用户名", name);
        r.setValue(u"用户密码", PasswordHash::hash(password));
        r.setValue(u"用户权限", right);
        DM4->loginADO.append(r);
    }
    // The session globals are set before the form is made and FormCreate runs; a second call
    // replaces the form held in main, destroying the earlier one.
    void signIn(const QString& name, const QString& right)
    {
        LoginUserName = name;
        LoginUserRight = right;
        main = std::make_unique<TMainForm>(messages, dialogs);
        main->FormCreate();
        main->show();
    }
    TAccountPage& page() { return *main->localConfigPage->accountPage; }
    static QStringList column(const ReportModel& list, int c)
    {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.cell(r, c);
        return out;
    }
    // The first login row with that name, or empty when there is none.
    static std::optional<Record> account(const QString& name) { return DM4->loginADO.findFirst({{"用户名", name}}); }
    // The sign-in form's verdict for name and password.
    int signInVerdict(const QString& name, const QString& password)
    {
        TLoginForm form(messages);
        form.spSkinEdit1->setText(name);
        form.spSkinPasswordEdit1->setText(password);
        // Checked on a new sign-in form against the stored hash; the tests read 1 as accepted and
        // -1 as refused.
        return form.checkPsw();
    }

    // Declared first, so the database is made before the forms and goes last.
    TempDatabase db;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> main;
};

TEST_F(AccountPageTest, AnOperatorIsRefusedEverythingButItsOwnPassword)
{
    signIn("op", "1"); // the right is read from the table, not from the session
    page().spSkinEdit7->setText("new");
    page().spSkinEdit8->setText("pw");
    // Remembered so the test can show that a refused link does not switch pages.
    const int start = page().spSkinPC1->currentIndex();
    page().spSkinButtonLabel6->click();
    page().spSkinButtonLabel7->click();
    page().spSkinButton10->click();
    // An operator cannot open the management page, so the row naming it's is put straight into the
    // list, with its row id, for the delete button.
    page().zhlist->items().addRow({"it's"}, account("it's")->rowId());
    page().zhlist->selectRow(0);
    page().spSkinButton11->click();
    for (const MessageRequest& box : messages.shown()) {
        EXPECT_EQ(box.text, "没有权限!");
        EXPECT_EQ(box.caption, "提示");
        EXPECT_EQ(box.type, MsgType::Information);
    }
    // Four refusals: the two links, create and delete.
    EXPECT_EQ(messages.shown().size(), 4);
    EXPECT_EQ(page().spSkinPC1->currentIndex(), start);
    EXPECT_FALSE(account("new"));
    EXPECT_TRUE(account("it's"));

    // An operator's own-password link is still allowed and opens page 0.
    page().spSkinButtonLabel5->click();
    EXPECT_EQ(page().spSkinPC1->currentIndex(), 0);
}

TEST_F(AccountPageTest, AdministratorCreatesAccountsThatSignIn)
{
    // An administrator lands on page 1, the create page, with the operator choice checked.
    EXPECT_EQ(page().spSkinPC1->currentIndex(), 1);
    EXPECT_TRUE(page().czy->isChecked());
    // The four password edits hide what is typed, start empty and show a hint.
    for (QLineEdit* e : {page().spSkinEdit2, page().spSkinEdit4, page().spSkinEdit5, page().spSkinEdit8}) {
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << e->objectName().toStdString();
        EXPECT_TRUE(e->text().isEmpty());
        EXPECT_FALSE(e->placeholderText().isEmpty());
    }

    // An empty name and the edit's default text 新帐户名 are passed over with no box and nothing
    // created; an empty password and a taken name each get one warning.
    const struct {
        const char* name;
        const char* password;
        bool administrator;
        const char* message; // "" : no box
        bool created;
    } cases[] = {
        {"", "pw", false, "", false},
        {"新帐户名", "pw", false, "", false},
        {"clerk", "", false, "密码不能为空!", false},
        {"op", "pw", true, "输入的用户名已存在，请更改!", false},
        {"boss's", "Boss-1", true, "新用户创建成功!", true},
        {"clerk", "Clerk-1", false, "新用户创建成功!", true},
    };
    for (const auto& c : cases) {
        messages.clear();
        page().spSkinEdit7->setText(QString::fromUtf8(c.name));
        page().spSkinEdit8->setText(QString::fromUtf8(c.password));
        (c.administrator ? page().gly : page().czy)->setChecked(true);
        page().spSkinButton10->click();
        // An empty message means no box may appear.
        if (*c.message) {
            ASSERT_EQ(messages.shown().size(), 1) << c.name;
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages.last().type, MsgType::Warning);
            EXPECT_FALSE(messages.last().caption.has_value());
        } else {
            EXPECT_TRUE(messages.shown().isEmpty()) << c.name;
        }
        if (c.created) {
            const auto row = account(QString::fromUtf8(c.name));
            ASSERT_TRUE(row);
            EXPECT_TRUE(PasswordHash::isHash(row->value(u"用户密码")));
            EXPECT_EQ(row->value(u"用户权限"), c.administrator ? "1" : "0");
            // A created account must sign in with the password typed, verdict 1.
            EXPECT_EQ(signInVerdict(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), 1);
        }
    }
    // The refused duplicate left a single op row.
    EXPECT_EQ(DM4->loginADO.recordCount({{"用户名", "op"}}), 1);
    EXPECT_FALSE(account("新帐户名"));
    // Only the accounts made in this test are listed, in order of creation, with the label of each
    // right.
    EXPECT_EQ(column(page().zhlist->items(), 0), QStringList({"boss's", "clerk"}));
    EXPECT_EQ(column(page().zhlist->items(), 1), QStringList({"管理员", "操作员"}));
}

TEST_F(AccountPageTest, ManagingListsEveryAccountAndDeletesTheSelectedOne)
{
    // Right "7" is neither "0" nor "1": row 3 below gets no right label, only its name (cellCount
    // 1).
    addAccount("odd", "x", "7");
    page().spSkinButtonLabel6->click();
    EXPECT_EQ(page().spSkinPC1->currentIndex(), 2);
    ReportModel& list = page().zhlist->items();
    EXPECT_EQ(column(list, 0), QStringList({"admin", "op", "it's", "odd"}));
    EXPECT_EQ(list.row(1), QStringList({"op", "操作员"}));
    EXPECT_EQ(list.cellCount(3), 1);

    // Row 0 is admin, the signed-in account, so deletion is refused.
    page().zhlist->selectRow(0);
    page().spSkinButton11->click();
    EXPECT_EQ(messages.last().text, "不能删除当前登录用户!");
    EXPECT_TRUE(account("admin"));

    page().zhlist->selectRow(2);
    // Row 2 is it's: it goes at once, with no question; the one box counted is the earlier
    // refusal.
    page().spSkinButton11->click();
    EXPECT_FALSE(account("it's"));
    EXPECT_EQ(column(list, 0), QStringList({"admin", "op", "odd"}));
    EXPECT_EQ(messages.shown().size(), 1); // no question

    // The link resets the create page's edits.
    page().spSkinEdit7->setText("x");
    page().spSkinEdit8->setText("y");
    // The create link puts the default name back and empties the password.
    page().spSkinButtonLabel7->click();
    EXPECT_EQ(page().spSkinPC1->currentIndex(), 1);
    EXPECT_EQ(page().spSkinEdit7->text(), "新帐户名");
    EXPECT_TRUE(page().spSkinEdit8->text().isEmpty());
}

TEST_F(AccountPageTest, ChangingThePassword)
{
    // A remembered sign-in of op, and of another account.
    for (const char* name : {"op", "admin"}) {
        // Each remembered sign-in keeps the account's stored hash.
        Record saved = DM4->SUserADO.newRecord();
        saved.setValue(u"用户名", QString::fromLatin1(name));
        saved.setValue(u"密码", account(QString::fromLatin1(name))->value(u"用户密码"));
        DM4->SUserADO.append(saved);
    }
    // Signed in again as op with right "0": changing one's own password needs no administrator
    // right.
    signIn("op", "0");
    // The current password is checked before the confirmation and before emptiness; only the last
    // case changes anything.
    const struct {
        const char* current;
        const char* fresh;
        const char* confirm;
        const char* message;
    } cases[] = {
        {"", "", "", "密码错误!"},
        {"wrong", "a", "a", "密码错误!"},
        {"op-pass", "a", "b", "确认密码与新密码不一致!"},
        {"op-pass", "", "", "新密码不能为空!"},
        {"op-pass", "New-1", "New-1", "修改成功!"},
    };
    for (const auto& c : cases) {
        page().spSkinEdit2->setText(QString::fromUtf8(c.current));
        page().spSkinEdit4->setText(QString::fromUtf8(c.fresh));
        page().spSkinEdit5->setText(QString::fromUtf8(c.confirm));
        page().spSkinButton3->click();
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message)) << c.current << "/" << c.fresh;
        EXPECT_EQ(messages.last().caption, "提示");
    }
    EXPECT_EQ(signInVerdict("op", "New-1"), 1);
    // After the change the old password is refused.
    EXPECT_EQ(signInVerdict("op", "op-pass"), -1);
    // Only op's remembered password is cleared; admin's stays.
    EXPECT_EQ(DM4->SUserADO.findFirst({{"用户名", "op"}})->value(u"密码"), "");
    EXPECT_FALSE(DM4->SUserADO.findFirst({{"用户名", "admin"}})->value(u"密码").isEmpty());
    EXPECT_EQ(LoginUserName, "op");
}

} // namespace
