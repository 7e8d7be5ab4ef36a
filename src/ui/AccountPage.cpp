// Page 帐户管理.
#include "AccountPage.h"

#include "Accounts.h"
#include "ErrorGuard.h"
#include "HintEdit.h"
#include "InputLimit.h"
#include "LoginSession.h"
#include "ReportList.h"
#include "Widgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Title of the message boxes shown through m_spSkinMessage1.
const QString Hint = QStringLiteral("提示");
// Placeholder text the new-name edit is reset to. spSkinButton10Click treats a name equal to it as
// nothing typed, so an account can never be created under this exact name.
const QString NewNameHint = QStringLiteral("新帐户名");

// A password edit: masks what is typed and shows its hint only as a placeholder.
QLineEdit* passwordEdit(const char* name, const QString& hint)
{
    QLineEdit* edit = namedEdit(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setPlaceholderText(hint);
    return edit;
}

// Builds a flat button styled as an underlined hyperlink with a hand cursor. The three links at
// the page's left use it to switch the hidden-tab pages.
QPushButton* link(const char* name, const QString& caption)
{
    QPushButton* button = namedButton(name, caption);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #0645ad; text-decoration: underline; "
                                         "text-align: left; border: none; padding: 2px; }"));
    return button;
}

// Maps the stored right code to its caption: "0" is operator, "1" is administrator. Any other
// value gives an empty caption, and accountCells then fills only the name cell of the row.
QString rightCaption(const QString& right)
{
    if (right == u"0")
        return QStringLiteral("操作员");
    if (right == u"1")
        return QStringLiteral("管理员");
    return {};
}

QStringList accountCells(const QString& name, const QString& right)
{
    const QString caption = rightCaption(right);
    return caption.isEmpty() ? QStringList{name} : QStringList{name, caption};
}

} // namespace

TAccountPage::TAccountPage(QWidget* parent)
    : QWidget(parent), spSkinButtonLabel5(link("spSkinButtonLabel5", QStringLiteral("更改帐户密码"))),
      spSkinButtonLabel6(link("spSkinButtonLabel6", QStringLiteral("管理其他帐户"))),
      spSkinButtonLabel7(link("spSkinButtonLabel7", QStringLiteral("创建一个新帐户"))),
      spSkinPC1(named(new QTabWidget, "spSkinPC1")), dlyhname(named(new QLabel, "dlyhname")),
      spSkinEdit2(passwordEdit("spSkinEdit2", QStringLiteral("当前密码"))),
      spSkinEdit4(passwordEdit("spSkinEdit4", QStringLiteral("新密码"))),
      spSkinEdit5(passwordEdit("spSkinEdit5", QStringLiteral("确认新密码"))),
      spSkinButton3(namedButton("spSkinButton3", QStringLiteral("更改密码"))),
      czy(named(new QRadioButton(QStringLiteral("操作员")), "czy")),
      gly(named(new QRadioButton(QStringLiteral("管理员")), "gly")),
      spSkinEdit7(new HintEdit(QStringLiteral("spSkinEdit7"), NewNameHint)),
      spSkinEdit8(passwordEdit("spSkinEdit8", QStringLiteral("密码"))),
      spSkinButton10(namedButton("spSkinButton10", QStringLiteral("创建帐户"))),
      zhlist(new ReportList(QStringLiteral("zhlist"), {QStringLiteral("用户名"), QStringLiteral("权限")})),
      spSkinButton11(namedButton("spSkinButton11", QStringLiteral("删除帐户")))
{
    setObjectName(QStringLiteral("spSkinTabSheet9"));
    limitInput(spSkinEdit7);
    for (QLineEdit* edit : {spSkinEdit2, spSkinEdit4, spSkinEdit5, static_cast<QLineEdit*>(spSkinEdit7), spSkinEdit8})
        edit->setMaximumWidth(280);
    // With the tab bar hidden, the pages are switched only by the links and by setCurrentIndex
    // calls in the handlers.
    spSkinPC1->tabBar()->hide();
    spSkinPC1->setDocumentMode(true);

    auto* change = new QWidget;
    auto* cl = new QVBoxLayout(change);
    cl->addWidget(dlyhname);
    for (QWidget* w : {static_cast<QWidget*>(spSkinEdit2), static_cast<QWidget*>(spSkinEdit4),
                       static_cast<QWidget*>(spSkinEdit5)})
        cl->addWidget(w);
    cl->addWidget(spSkinButton3, 0, Qt::AlignLeft);
    cl->addStretch();

    auto* create = new QWidget;
    auto* nl = new QVBoxLayout(create);
    auto* title = new QLabel(QStringLiteral("命名帐户并选择帐户权限"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    nl->addWidget(title);
    nl->addWidget(spSkinEdit7);
    nl->addWidget(spSkinEdit8);
    // The group makes the two radio buttons exclusive. Operator is checked first, so a new account
    // is an operator unless administrator is chosen.
    auto* rights = new QButtonGroup(this);
    rights->addButton(czy);
    rights->addButton(gly);
    czy->setChecked(true);
    nl->addWidget(czy);
    nl->addWidget(new QLabel(QStringLiteral("操作员帐户可以操作大多数软件功能。")));
    nl->addWidget(gly);
    nl->addWidget(new QLabel(QStringLiteral("管理员帐户可以操作软件全部功能，并对操作员信息进行修改。")));
    nl->addWidget(spSkinButton10, 0, Qt::AlignLeft);
    nl->addStretch();

    auto* others = new QWidget;
    auto* ol = new QVBoxLayout(others);
    ol->addWidget(zhlist, 1);
    ol->addWidget(spSkinButton11, 0, Qt::AlignLeft);

    spSkinPC1->addTab(change, QStringLiteral("更改密码"));
    spSkinPC1->addTab(create, QStringLiteral("创建新帐户"));
    spSkinPC1->addTab(others, QStringLiteral("修改其他帐户"));
    // The page opens on the create tab (index 1) without passing through spSkinButtonLabel7Click,
    // which is why spSkinButton10Click repeats the right check.
    spSkinPC1->setCurrentIndex(1);

    auto* links = new QVBoxLayout;
    links->addWidget(spSkinButtonLabel5);
    links->addWidget(spSkinButtonLabel6);
    links->addWidget(spSkinButtonLabel7);
    links->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(links);
    layout->addWidget(spSkinPC1, 1);

    connectControls();
}

// Must be called before any handler runs: the handlers dereference both pointers without checking
// them. m_spsm1 shows untitled warnings, m_spSkinMessage1 shows messages titled Hint.
void TAccountPage::attach(MessageBoxes& spsm1, MessageBoxes& spSkinMessage1)
{
    m_spsm1 = &spsm1;
    m_spSkinMessage1 = &spSkinMessage1;
}

void TAccountPage::connectControls()
{
    onClick(spSkinButtonLabel5, this, &TAccountPage::spSkinButtonLabel5Click);
    onClick(spSkinButtonLabel6, this, &TAccountPage::spSkinButtonLabel6Click);
    onClick(spSkinButtonLabel7, this, &TAccountPage::spSkinButtonLabel7Click);
    onClick(spSkinButton3, this, &TAccountPage::spSkinButton3Click);
    onClick(spSkinButton10, this, &TAccountPage::spSkinButton10Click);
    onClick(spSkinButton11, this, &TAccountPage::spSkinButton11Click);
}

// Only the right code "1" counts as administrator. For any other right, the "no permission"
// message is shown here and false is returned, so callers just return.
bool TAccountPage::signedInIsAdministrator()
{
    if (AccountRight(LoginUserName) == u"1")
        return true;
    m_spSkinMessage1->MessageDlg(QStringLiteral("没有权限!"), Hint, MsgType::Information, mbOK);
    return false;
}

void TAccountPage::spSkinButtonLabel5Click() { spSkinPC1->setCurrentIndex(0); }

void TAccountPage::spSkinButtonLabel6Click()
{
    // The list is emptied before the right check, so a non-administrator never sees a listing left
    // from an earlier visit.
    zhlist->items().clear();
    if (!signedInIsAdministrator())
        return;
    spSkinPC1->setCurrentIndex(2);
    // Each row keeps the account's rowId, which spSkinButton11Click later passes to DeleteAccount
    // instead of the shown name.
    for (const AccountRow& account : ListAccounts())
        zhlist->items().addRow(accountCells(account.name, account.right), account.rowId);
}

void TAccountPage::spSkinButtonLabel7Click()
{
    if (!signedInIsAdministrator())
        return;
    // The name edit goes back to its hint text, not to empty, matching the check in
    // spSkinButton10Click.
    spSkinEdit7->setText(NewNameHint);
    spSkinEdit8->clear();
    spSkinPC1->setCurrentIndex(1);
}

void TAccountPage::spSkinButton10Click()
{
    // The create page is the start page: the right is checked here too, not only by the link.
    if (!signedInIsAdministrator())
        return;
    const QString name = limitedText(*spSkinEdit7);
    // An empty name or the untouched hint returns silently, with no message.
    if (name.isEmpty() || name == NewNameHint)
        return;
    const QString password = limitedText(*spSkinEdit8);
    if (password.isEmpty()) {
        m_spsm1->MessageDlg(QStringLiteral("密码不能为空!"), MsgType::Warning, mbOK);
        return;
    }
    // The stored codes are the same ones rightCaption reads: "1" for administrator, "0" for
    // operator.
    const QString right = gly->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const auto created = CreateAccount(name, password, right);
    // An empty result from CreateAccount is reported as a name already in use, and nothing is
    // added to the list.
    if (!created) {
        m_spsm1->MessageDlg(QStringLiteral("输入的用户名已存在，请更改!"), MsgType::Warning, mbOK);
        return;
    }
    // The new row carries the id returned by CreateAccount, so the account can be deleted without
    // reopening the list.
    zhlist->items().addRow(accountCells(name, right), *created);
    m_spsm1->MessageDlg(QStringLiteral("新用户创建成功!"), MsgType::Warning, mbOK);
}

void TAccountPage::spSkinButton11Click()
{
    // With no row selected (-1), nothing happens, not even the right check.
    const int row = zhlist->selectedRow();
    if (row < 0)
        return;
    if (!signedInIsAdministrator())
        return;
    // Compares the shown name in column 0 with the signed-in user, so the current account cannot
    // delete itself.
    if (zhlist->items().cell(row, 0) == LoginUserName) {
        m_spsm1->MessageDlg(QStringLiteral("不能删除当前登录用户!"), Hint, MsgType::Information, mbOK);
        return;
    }
    // The account is deleted by its stored row id first, then its row is removed from the list.
    DeleteAccount(zhlist->items().rowId(row));
    zhlist->items().removeRowAt(row);
}

void TAccountPage::spSkinButton3Click()
{
    // The index is int(PasswordChange), so this order must follow that enum's values: 0 success, 1
    // wrong current password, 2 confirmation mismatch, 3 empty new password.
    static const QString texts[] = {QStringLiteral("修改成功!"), QStringLiteral("密码错误!"),
                                    QStringLiteral("确认密码与新密码不一致!"), QStringLiteral("新密码不能为空!")};
    const PasswordChange result = ChangePassword(LoginUserName, limitedText(*spSkinEdit2),
                                                 limitedText(*spSkinEdit4), limitedText(*spSkinEdit5));
    m_spSkinMessage1->MessageDlg(texts[int(result)], Hint, MsgType::Information, mbOK);
}
