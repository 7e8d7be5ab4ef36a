#include "Forms.h"

#include "AddwycardForm.h"
#include "MainUnit.h"
#include "ModifywyForm.h"
#include "SupperSet.h"
#include "ZxwuyeForm.h"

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
TzxwuyeForm* zxwuyeForm = nullptr;
TSupperSet* SupperSet = nullptr;

QString EditCardNo;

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
    AdevForm = plainDialog(parent, "AdevForm", QStringLiteral("添加电梯"));
    ModifdevForm = plainDialog(parent, "ModifdevForm", QStringLiteral("修改电梯"));
    AyzinfoForm = plainDialog(parent, "AyzinfoForm", QStringLiteral("添加用户"));
    fastForm = plainDialog(parent, "fastForm", QStringLiteral("快速制卡"));
    floorsetForm = plainDialog(parent, "floorsetForm", QStringLiteral("选择电梯及楼层"));
    ModifyzinfoForm = plainDialog(parent, "ModifyzinfoForm", QStringLiteral("修改用户"));
    tishiform = plainDialog(parent, "tishiform", QStringLiteral("提示"));
    yezicForm = plainDialog(parent, "yezicForm", QStringLiteral("电梯编号卡"));
    if (auto* main = qobject_cast<TMainForm*>(parent)) {
        AddwycardForm = new TAddwycardForm(*main);
        ModifywyForm = new TModifywyForm(*main);
    } else {
        AddwycardForm = plainDialog(parent, "AddwycardForm", QStringLiteral("添加物业卡信息"));
        ModifywyForm = plainDialog(parent, "ModifywyForm", QStringLiteral("修改物业卡信息"));
    }
    ModlcForm = plainDialog(parent, "ModlcForm", QStringLiteral("修改楼层"));
    // The dialogs that make cards or show boxes work with the main window.
    auto* main = qobject_cast<TMainForm*>(parent);
    zxwuyeForm = main ? new TzxwuyeForm(*main, parent) : nullptr;
    SupperSet = main ? new TSupperSet(main->spsm1, parent) : nullptr;
}
