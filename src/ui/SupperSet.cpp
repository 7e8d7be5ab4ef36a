// The factory-settings dialog.
#include "SupperSet.h"

#include "DialogRunner.h"
#include "FactorySettings.h"
#include "InputLimit.h"
#include "Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Stands for the stored password text, which is never shown.
const QString PasswordMask = QStringLiteral("******");

QLineEdit* ownNameEdit(const char* name)
{
    return namedEdit(name, AnyLength, QString::fromLatin1(name));
}
} // namespace

TSupperSet::TSupperSet(MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), xiaoquhao(ownNameEdit("xiaoquhao")), kaishishanqu(ownNameEdit("kaishishanqu")),
      jiezhishanqu(ownNameEdit("jiezhishanqu")), mimabiaoshi(ownNameEdit("mimabiaoshi")),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("修改"))),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("取消"))), m_messages(messages)
{
    setObjectName(QStringLiteral("SupperSet"));
    setWindowTitle(QStringLiteral("出厂设置"));
    // A title bar without caption buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* grid = new QGridLayout(this);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"小区编号", xiaoquhao}, {"开始扇区", kaishishanqu}, {"截止扇区", jiezhishanqu}, {"密码标识", mimabiaoshi}};
    int r = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label)), r, 0);
        grid->addWidget(edit, r++, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton1);
    buttons->addWidget(spSkinButton2);
    grid->addLayout(buttons, r, 0, 1, 2);

    onClick(spSkinButton1, this, &TSupperSet::spSkinButton1Click);
    onClick(spSkinButton2, this, &TSupperSet::spSkinButton2Click);
}

void TSupperSet::showStored(DialogRunner& dialogs)
{
    // Read before the dialog is shown: values that could not be read are never offered for
    // storing.
    FormShow();
    dialogs.showModal(*this);
}

void TSupperSet::FormShow()
{
    // With an empty table the edits keep what they hold.
    if (const auto stored = LoadFactorySettings()) {
        xiaoquhao->setText(stored->xqno);
        kaishishanqu->setText(stored->sSec);
        jiezhishanqu->setText(stored->eSec);
        mimabiaoshi->setText(PasswordMask);
    }
}

void TSupperSet::spSkinButton1Click()
{
    const FactorySettings values{limitedText(*xiaoquhao), limitedText(*kaishishanqu),
                                 limitedText(*jiezhishanqu), limitedText(*mimabiaoshi)};
    // A bad value would make every later card operation fail: refused here, nothing stored.
    const QString problem = FactorySettingsProblem(values);
    if (!problem.isEmpty()) {
        m_messages.MessageDlg(problem, QStringLiteral("提示"), MsgType::Information, mbOK);
        return;
    }
    StoreFactorySettings(values, values.sysp == PasswordMask);
    accept();
}

void TSupperSet::spSkinButton2Click() { reject(); }
