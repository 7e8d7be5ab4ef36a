// The sign-in form: checks an account against table login and can remember one sign-in.
#pragma once

#include "LoginSession.h"
#include "MessageService.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(MessageService& messages, QWidget* parent = nullptr);

    // 1 signed in, -1 wrong password or no such account, -2 empty password, 0 empty name.
    int checkPsw();

    void FormShow();
    void spSkinButton1Click(); // 登录
    void spSkinButton2Click(); // 取消

    // 0 when created, -1 after a wrong password, 1 after a successful sign-in.
    int frmShow() const { return frm_show; }

    QLabel* spSkinStdLabel3;
    QLineEdit* spSkinEdit1;          // account name
    QLineEdit* spSkinPasswordEdit1;  // password
    QCheckBox* namecrb;              // 记住用户名和密码
    QLabel* errorl;
    QPushButton* spSkinButton1;      // 登录
    QPushButton* spSkinButton2;      // 取消

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rememberSignIn(const QString& secret);

    MessageService& m_messages;
    int frm_show = 0;
    // A remembered sign-in fills the password edit with a stand-in; the check then compares the
    // remembered token instead of a typed password. Typing in the edit drops it.
    QString m_rememberedName;
    QString m_rememberedToken;
    bool m_useRemembered = false;
    QString m_tokenAfterCheck;
};

extern TLoginForm* LoginForm;
