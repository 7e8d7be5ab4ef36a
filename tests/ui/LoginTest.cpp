// Sign-in: the password check, the remembered sign-in and start-up through the real form.
#include "DataModule.h"
#include "Forms.h"
#include "LoginUnit.h"
#include "MainUnit.h"
#include "PasswordHash.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "Startup.h"
#include "SupperSet.h"
#include "TempDatabase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Appends one row to the accounts table, storing the password column exactly as given, so a caller
// chooses whether an account holds a hash, clear text or an empty string.
void addAccount(TDM4& dm, const QString& name, const QString& password, const QString& right)
{
    Record r = dm.loginADO.newRecord();
    r.setValue(u"用户名", name);
    r.setValue(u"用户密码", password);
    r.setValue(u"用户权限", right);
    dm.loginADO.append(r);
}

// Each test starts from a fresh TempDatabase holding three accounts: op with a hashed password and
// right "0", legacy with the clear text "plain1", and nopass with an empty password.
class SignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LoginUserName and LoginUserRight are globals that a successful sign-in fills, so they
        // are cleared here to keep an earlier test's sign-in from meeting this test's
        // expectations.
        LoginUserName.clear();
        LoginUserRight.clear();
        addAccount(db.dm(), "op", PasswordHash::hash("Op-Pass"), "0");
        addAccount(db.dm(), "legacy", "plain1", "1");
        addAccount(db.dm(), "nopass", "", "1");
    }
    TempDatabase db;
    // Handed to every form; the tests read back the boxes it took through shown(), last() and
    // errors().
    ScriptedMessages messages;
};

} // namespace

TEST_F(SignIn, ChecksTheTypedPassword)
{
    // verdict is what checkPsw returns: 1 signs in, -1 is an unknown name or a wrong password, -2
    // is an empty password for a known name, and 0 is an empty name, which sets no error text.
    // "op-pass" differs from "Op-Pass" only in case, so the comparison must be case-sensitive. The
    // quoted name must be taken as a literal name that matches no account.
    const struct {
        const char* name;
        const char* password;
        int verdict;
        const char* error;
    } cases[] = {
        {"", "anything", 0, ""},
        {"nobody", "x", -1, "输入的密码错误！"},
        {"op", "", -2, "密码不能为空！"},
        {"nopass", "", -2, "密码不能为空！"},
        {"nopass", "x", -1, "输入的密码错误！"},
        {"op", "op-pass", -1, "输入的密码错误！"},
        {"op' OR '1'='1", "x", -1, "输入的密码错误！"},
        {"op", "Op-Pass", 1, ""},
    };
    // A new form for each case starts with an empty error label, but the sign-in globals carry
    // over from one case to the next.
    for (const auto& c : cases) {
        TLoginForm form(messages);
        form.spSkinEdit1->setText(QString::fromUtf8(c.name));
        form.spSkinPasswordEdit1->setText(QString::fromUtf8(c.password));
        // The same verdict is reached twice, by calling checkPsw directly and through the sign-in
        // button's handler; frmShow then keeps 1 and -1 and turns everything else into 0, so
        // {"op", "", -2} expects 0.
        EXPECT_EQ(form.checkPsw(), c.verdict) << c.name << "/" << c.password;
        form.spSkinButton1Click();
        EXPECT_EQ(form.errorl->text(), QString::fromUtf8(c.error)) << c.name;
        EXPECT_EQ(form.frmShow(), c.verdict == 1 ? 1 : (c.verdict == -1 ? -1 : 0)) << c.name;
    }
    // op/Op-Pass is the only case that signs in, and it is the last one, so the globals hold op
    // and the right "0" taken from that account.
    EXPECT_EQ(LoginUserName, "op");
    EXPECT_EQ(LoginUserRight, "0");
    // The reminder follows a successful sign-in, as a plain box.
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_TRUE(messages.last().plain);
    EXPECT_TRUE(messages.last().text.startsWith("为防止数据丢失，请定期做好备份！！"));
}

TEST_F(SignIn, AClearTextPasswordSignsInAndIsHashed)
{
    TLoginForm form(messages);
    form.spSkinEdit1->setText("legacy");
    form.spSkinPasswordEdit1->setText("plain1");
    // ASSERT, not EXPECT, because the stored value read next is only replaced after a successful
    // sign-in.
    ASSERT_EQ(form.checkPsw(), 1);
    // verify must accept the clear text against the new value, so the hash is of the password that
    // was typed and not of some other string.
    const QString stored = db.dm().loginADO.findFirst({{"用户名", "legacy"}})->value(u"用户密码");
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::verify("plain1", stored));
}

TEST_F(SignIn, AClearTextPasswordSignsInWhenItsHashCannotBeStored)
{
    const QString longPassword = QStringLiteral("长") + QString(700, u'p'); // past libcrypt's 512 bytes
    addAccount(db.dm(), "long", longPassword, "0");
    Record saved = db.dm().SUserADO.newRecord(); // a reminder from an earlier sign-in
    saved.setValue(u"用户名", "op");
    db.dm().SUserADO.append(saved);

    // Writes refused as on a read-only database file.
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("PRAGMA query_only = ON");
    // Both accounts hold clear text, so each sign-in would try to write a hash and have the write
    // refused; the sign-in must succeed anyway.
    for (const auto& [name, password] : {std::pair<QString, QString>{"legacy", "plain1"}, {"long", longPassword}}) {
        TLoginForm form(messages);
        form.spSkinEdit1->setText(name);
        form.spSkinPasswordEdit1->setText(password);
        // Ticking the remember box asks for SUserADO to be rewritten, but with writes refused the
        // earlier row for op must stay as it is.
        form.namecrb->setChecked(true);
        form.spSkinButton1Click();
        EXPECT_EQ(form.frmShow(), 1) << name.toStdString();
        EXPECT_EQ(LoginUserName, name);
        // The stored password is still the clear text, so no partial write took place.
        EXPECT_EQ(db.dm().loginADO.findFirst({{"用户名", name}})->value(u"用户密码"), password); // as it was
        EXPECT_EQ(db.dm().SUserADO.findFirst()->value(u"用户名"), "op");
    }

    // Writable again: the long clear text is replaced by a hash it signs in with from now on,
    // and the reminder keeps only the hash.
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("PRAGMA query_only = OFF");
    TLoginForm form(messages);
    form.spSkinEdit1->setText("long");
    form.spSkinPasswordEdit1->setText(longPassword);
    form.namecrb->setChecked(true);
    form.spSkinButton1Click();
    ASSERT_EQ(form.frmShow(), 1);
    // The query_only switch is off again, so the same steps now store the hash.
    const QString stored = db.dm().loginADO.findFirst({{"用户名", "long"}})->value(u"用户密码");
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::verify(longPassword, stored));
    // The remembered row's 密码 equals the account's stored hash, so clear text never reaches
    // SUserADO.
    EXPECT_EQ(db.dm().SUserADO.findFirst()->value(u"密码"), stored);
    TLoginForm again(messages);
    again.spSkinEdit1->setText("long");
    again.spSkinPasswordEdit1->setText(longPassword);
    EXPECT_EQ(again.checkPsw(), 1);
}

TEST_F(SignIn, RemembersTheSignInWithoutTheClearPassword)
{
    {
        TLoginForm form(messages);
        form.FormShow();
        form.spSkinEdit1->setText("op");
        form.spSkinPasswordEdit1->setText("Op-Pass");
        form.namecrb->setChecked(true);
        form.spSkinButton1Click();
        ASSERT_EQ(form.frmShow(), 1);
    }
    // The first form is destroyed at the closing brace above, so the row read here is what its
    // sign-in stored.
    const auto saved = db.dm().SUserADO.findFirst();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->value(u"用户名"), "op");
    // The remembered value must not contain the clear text; 记住标志 "1" records the tick, and there
    // is only ever a single remembered row.
    EXPECT_FALSE(saved->value(u"密码").contains("Op-Pass"));
    EXPECT_EQ(saved->value(u"记住标志"), "1");
    EXPECT_EQ(db.dm().SUserADO.recordCount(), 1);

    // Next start: the form comes filled in and signs in as it stands.
    LoginUserRight.clear();
    // LoginUserRight was cleared just before, so the "0" checked below can only come from FormShow
    // filling the form from the remembered row.
    TLoginForm again(messages);
    again.FormShow();
    EXPECT_EQ(again.spSkinEdit1->text(), "op");
    EXPECT_FALSE(again.spSkinPasswordEdit1->text().isEmpty());
    EXPECT_TRUE(again.namecrb->isChecked());
    EXPECT_EQ(LoginUserRight, "0");
    EXPECT_EQ(again.checkPsw(), 1);

    // After a password change the remembered sign-in no longer opens the account.
    Record op = *db.dm().loginADO.findFirst({{"用户名", "op"}});
    // post writes the changed record back, so the remembered value no longer matches the account's
    // stored hash.
    op.setValue(u"用户密码", PasswordHash::hash("changed"));
    db.dm().loginADO.post(op);
    TLoginForm stale(messages);
    stale.FormShow();
    EXPECT_EQ(stale.checkPsw(), -1);

    // Unticked: a successful sign-in forgets the remembered row.
    TLoginForm forget(messages);
    // FormShow fills in the name from the remembered row, so only the new password is typed.
    forget.FormShow();
    forget.namecrb->setChecked(false);
    forget.spSkinPasswordEdit1->setText("changed");
    forget.spSkinButton1Click();
    EXPECT_EQ(forget.frmShow(), 1);
    EXPECT_EQ(db.dm().SUserADO.recordCount(), 0);
}

TEST_F(SignIn, TheRightComesFromTheAccountNotTheRememberedRow)
{
    // A remembered row whose 用户权限 of "1" differs from op's right "0".
    Record saved = db.dm().SUserADO.newRecord();
    saved.setValue(u"用户名", "legacy");
    saved.setValue(u"密码", "plain1"); // clear text from an older program version
    saved.setValue(u"用户权限", "1");
    saved.setValue(u"记住标志", "1");
    db.dm().SUserADO.append(saved);

    TLoginForm form(messages);
    form.FormShow();
    // FormShow fills the form from this clear-text row, and checkPsw still accepts it.
    EXPECT_EQ(form.checkPsw(), 1); // the old clear-text row still signs in
    form.spSkinEdit1->setText("op");
    form.spSkinPasswordEdit1->setText("Op-Pass");
    EXPECT_EQ(form.checkPsw(), 1);
    // op's own right "0" wins over the remembered row's "1".
    EXPECT_EQ(LoginUserRight, "0");
}

TEST_F(SignIn, TheFormKeepsItsSizeAndPlaceWhenItShowsAnError)
{
    TLoginForm form(messages);
    form.show();
    const QRect shown = form.geometry();
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // a window manager cannot resize it either
    // A wrong password and an empty password each set a different error text, and each of them is
    // checked.
    for (const char* password : {"wrong", ""}) {
        form.spSkinEdit1->setText("op");
        form.spSkinPasswordEdit1->setText(password);
        form.spSkinButton1Click();
        QCoreApplication::processEvents(); // the layout's resize request, if any
        EXPECT_FALSE(form.errorl->text().isEmpty());
        EXPECT_EQ(form.geometry(), shown) << password;
        // The label is already wide enough for its text, so showing the error gives the layout no
        // reason to grow the form.
        EXPECT_LE(form.errorl->sizeHint().width(), form.errorl->width()); // the message fits
    }
}

TEST_F(SignIn, StartUpGoesOnOnlyAfterASuccessfulSignIn)
{
    ScriptedDialogs dialogs;
    // Wrong password, then 取消: the program ends without a main window.
    dialogs.then([](QDialog& d) {
        // Each then() callback receives the dialog being run and returns what stands for its modal
        // result.
        auto& form = static_cast<TLoginForm&>(d);
        form.spSkinEdit1->setText("op");
        form.spSkinPasswordEdit1->setText("wrong");
        form.spSkinButton1->click();
        // spSkinButton2 is the cancel button; it is clicked after a failed sign-in attempt.
        form.spSkinButton2->click();
        return int(QDialog::Rejected);
    });
    // A null result means start-up stopped before any main window was created.
    EXPECT_EQ(signInAndCreateWindows(messages, dialogs), nullptr);

    // A good sign-in creates the main window and every dialog.
    dialogs.then([](QDialog& d) {
        auto& form = static_cast<TLoginForm&>(d);
        // admin is not one of SetUp's accounts; the test relies on the database that TempDatabase
        // builds to hold it.
        form.spSkinEdit1->setText("admin");
        form.spSkinPasswordEdit1->setText("admin123");
        form.spSkinButton1->click();
        return int(QDialog::Rejected); // the modal result is not what decides
    });
    auto main = signInAndCreateWindows(messages, dialogs);
    ASSERT_NE(main, nullptr);
    // The returned window owns the main form and is also published in the global MainForm.
    EXPECT_EQ(MainForm, main.get());
    EXPECT_EQ(LoginUserName, "admin");
    EXPECT_NE(SupperSet, nullptr);
    // SupperSet is created as a child of the main window, so it is destroyed with it.
    EXPECT_EQ(SupperSet->parent(), main.get());
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join("\n").toStdString();
}
