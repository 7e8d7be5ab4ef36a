#include "LoginUnit.h"

#include "DataModule.h"
#include "ErrorGuard.h"
#include "InputLimit.h"
#include "PasswordHash.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TLoginForm* LoginForm = nullptr;

namespace {
// Shown in the password edit for a remembered sign-in; never compared with a stored value.
const QString RememberedStandIn = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
} // namespace

TLoginForm::TLoginForm(MessageService& messages, QWidget* parent)
    : QDialog(parent), spSkinStdLabel3(named(new QLabel(QStringLiteral("Vantrel")), "spSkinStdLabel3")),
      spSkinEdit1(namedEdit("spSkinEdit1")), spSkinPasswordEdit1(namedEdit("spSkinPasswordEdit1")),
      namecrb(named(new QCheckBox(QStringLiteral("记住用户名和密码")), "namecrb")),
      errorl(named(new QLabel, "errorl")), spSkinButton1(namedButton("spSkinButton1", QStringLiteral("登录"))),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("取消"))), m_messages(messages)
{
    setObjectName(QStringLiteral("LoginForm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    spSkinPasswordEdit1->setEchoMode(QLineEdit::Password);
    spSkinStdLabel3->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    errorl->setStyleSheet(QStringLiteral("color: #c00000;"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(spSkinStdLabel3, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("用户名：")), 1, 0);
    grid->addWidget(spSkinEdit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("密码：")), 2, 0);
    grid->addWidget(spSkinPasswordEdit1, 2, 1);
    grid->addWidget(namecrb, 3, 1);
    grid->addWidget(errorl, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton1);
    buttons->addWidget(spSkinButton2);
    grid->addLayout(buttons, 5, 0, 1, 2);
    spSkinButton1->setDefault(true);

    // One size for good: the error line has its room from the start, so a message neither
    // grows the form nor lets a window manager re-place it.
    errorl->setMinimumHeight(errorl->fontMetrics().height());
    setFixedSize(sizeHint());

    connect(spSkinButton1, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton1Click(); }));
    connect(spSkinButton2, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton2Click(); }));
    connect(spSkinPasswordEdit1, &QLineEdit::textEdited, this, [this] { m_useRemembered = false; });
    connect(spSkinEdit1, &QLineEdit::textEdited, this, [this] { m_useRemembered = false; });
}

void TLoginForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    ErrorGuard::run([this] { FormShow(); });
}

void TLoginForm::FormShow()
{
    const auto row = DM4->SUserADO.findFirst();
    if (!row)
        return;
    m_rememberedName = row->value(u"用户名");
    m_rememberedToken = row->value(u"密码");
    spSkinEdit1->setText(m_rememberedName);
    spSkinPasswordEdit1->setText(m_rememberedToken.isEmpty() ? QString() : RememberedStandIn);
    m_useRemembered = !m_rememberedToken.isEmpty();
    LoginUserRight = row->value(u"用户权限");
    namecrb->setChecked(true);
}

int TLoginForm::checkPsw()
{
    const QString name = limitedText(*spSkinEdit1);
    const QString typed = limitedText(*spSkinPasswordEdit1);
    if (name.isEmpty())
        return 0;

    const auto account = DM4->loginADO.findFirst({{QStringLiteral("用户名"), name}});
    QString stored;
    if (account) {
        stored = account->value(u"用户密码");
        LoginUserRight = account->value(u"用户权限");
    }
    if (typed.isEmpty())
        return -2;

    bool ok = false;
    if (account && !stored.isEmpty()) {
        if (m_useRemembered && name == m_rememberedName && typed == RememberedStandIn)
            // The remembered token is the account's stored hash at the time of remembering
            // (or, from an older database, its clear text): it stops working once the
            // password changes.
            ok = m_rememberedToken == stored || (!PasswordHash::isHash(m_rememberedToken) &&
                                                  PasswordHash::verify(m_rememberedToken, stored));
        else
            ok = PasswordHash::verify(typed, stored);
    }
    if (!ok)
        return -1;

    if (!PasswordHash::isHash(stored)) {
        // A clear-text password from an older database is replaced by its hash on first use.
        // Best effort: a database that refuses the write (read-only, locked) keeps the row as it
        // was, and the operator is signed in all the same.
        try {
            Record row = *account;
            const QString hashed = PasswordHash::hash(m_useRemembered ? m_rememberedToken : typed);
            row.setValue(u"用户密码", hashed);
            DM4->loginADO.post(row);
            stored = hashed;
        } catch (const std::exception&) {
        }
    }
    // A password left in clear text is never copied into the reminder: only the name is kept.
    m_tokenAfterCheck = PasswordHash::isHash(stored) ? stored : QString();
    LoginUserName = name;
    return 1;
}

void TLoginForm::rememberSignIn(const QString& secret)
{
    DM4->transaction([&] {
        if (const auto old = DM4->SUserADO.findFirst())
            DM4->SUserADO.remove(*old);
        if (namecrb->isChecked()) {
            Record row = DM4->SUserADO.newRecord();
            row.setValue(u"用户名", limitedText(*spSkinEdit1));
            row.setValue(u"密码", secret);
            row.setValue(u"用户权限", LoginUserRight);
            row.setValue(u"记住标志", QStringLiteral("1"));
            DM4->SUserADO.append(row);
        }
    });
}

void TLoginForm::spSkinButton1Click()
{
    switch (checkPsw()) {
    case -1:
        frm_show = -1;
        errorl->setText(QStringLiteral("输入的密码错误！"));
        break;
    case 1:
        frm_show = 1;
        // Remembering is a convenience: a database that refuses the write does not stop the
        // sign-in (the previous reminder row stays as it was).
        try {
            rememberSignIn(m_tokenAfterCheck);
        } catch (const DataError&) {
        }
        accept(); // the form closes; start-up goes on once the reminder is confirmed
        ShowMessage(m_messages, QStringLiteral("为防止数据丢失，请定期做好备份！！\n\n"
                                               "如需技术支持，请与为您安装本系统的服务单位联系。"));
        break;
    case -2:
        errorl->setText(QStringLiteral("密码不能为空！"));
        break;
    default:
        break;
    }
}

void TLoginForm::spSkinButton2Click() { reject(); }
