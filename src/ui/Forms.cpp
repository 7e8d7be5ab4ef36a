#include "Forms.h"

#include "FloorsetForm.h"
#include "MainUnit.h"
#include "ModifyzinfoForm.h"
#include "ModlcForm.h"
#include "TishiForm.h"

#include <QDialog>

QDialog* AdevForm = nullptr;
QDialog* ModifdevForm = nullptr;
QDialog* AyzinfoForm = nullptr;
QDialog* fastForm = nullptr;
QDialog* floorsetForm = nullptr;
QDialog* ModifyzinfoForm = nullptr;
QDialog* tishiform = nullptr;
QDialog* yezicForm = nullptr;
QDialog* AddwycardForm = nullptr;
QDialog* ModifywyForm = nullptr;
QDialog* ModlcForm = nullptr;
QDialog* zxwuyeForm = nullptr;
QDialog* SupperSet = nullptr;

QString EditCardNo;
qint64 EditRowId = -1;
int CurDevIndex = 0;

namespace {
QDialog* plainDialog(QWidget* parent, const char* name, const QString& title)
{
    auto* d = new QDialog(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setWindowTitle(title);
    return d;
}
} // namespace

void createForms(QWidget* parent)
{
    // The dialogs with their own work talk to the main window (messages, dialogs, lists).
    TMainForm* main = qobject_cast<TMainForm*>(parent);
    if (!main)
        main = MainForm;
    AdevForm = plainDialog(parent, "AdevForm", QStringLiteral("添加电梯"));
    ModifdevForm = plainDialog(parent, "ModifdevForm", QStringLiteral("修改电梯"));
    AyzinfoForm = plainDialog(parent, "AyzinfoForm", QStringLiteral("添加用户"));
    fastForm = plainDialog(parent, "fastForm", QStringLiteral("快速制卡"));
    floorsetForm = new TfloorsetForm(*main, parent);
    ModifyzinfoForm = new TModifyzinfoForm(*main, parent);
    tishiform = new Ttishiform(*main, parent);
    yezicForm = plainDialog(parent, "yezicForm", QStringLiteral("电梯编号卡"));
    AddwycardForm = plainDialog(parent, "AddwycardForm", QStringLiteral("添加物业卡"));
    ModifywyForm = plainDialog(parent, "ModifywyForm", QStringLiteral("修改物业卡"));
    ModlcForm = new TModlcForm(parent);
    zxwuyeForm = plainDialog(parent, "zxwuyeForm", QStringLiteral("注销物业卡"));
    SupperSet = plainDialog(parent, "SupperSet", QStringLiteral("出厂设置"));
}
