/*
 * Defines the dialog globals declared in Forms.h and builds them all in one call at start-up.
 * createForms finds the main window first, because most dialogs are constructed against it. Each
 * dialog is given parent as its Qt parent, except the two owner-card dialogs, which receive only
 * the main window.
 */
#include "Forms.h"

#include "AddwycardForm.h"
#include "AdevForm.h"
#include "AyzinfoForm.h"
#include "ElevatorPage.h"
#include "FastForm.h"
#include "FloorsetForm.h"
#include "ModifdevForm.h"
#include "ModifywyForm.h"
#include "MainUnit.h"
#include "ModifyzinfoForm.h"
#include "ModlcForm.h"
#include "TishiForm.h"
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
qint64 EditRowId = -1;
// Starts at 0, outside the slots 1..8, until a caller picks a slot.
int CurDevIndex = 0;

void createForms(QWidget* parent)
{
    // The dialogs with their own work talk to the main window (messages, dialogs, lists).
    TMainForm* main = qobject_cast<TMainForm*>(parent);
    // When parent is some other widget, MainForm must already be set before this call, since main
    // is dereferenced below.
    if (!main)
        main = MainForm;
    AdevForm = new TAdevForm(*main, parent);
    ModifdevForm = new TModifdevForm(*main, parent);
    AyzinfoForm = new TAyzinfoForm(*main, parent);
    fastForm = new TfastForm(*main, parent);
    floorsetForm = new TfloorsetForm(*main, parent);
    ModifyzinfoForm = new TModifyzinfoForm(*main, parent);
    // Kept under its own type so the selection callback can be attached before the pointer is
    // stored as a plain QDialog.
    auto* devNoCard = new Ttishiform(*main, parent);
    // The card is made for the elevator selected on the page 电梯编号.
    devNoCard->setSelectedElevator(
        [main] { return main->elevatorPage ? main->elevatorPage->selectedName() : QString(); });
    tishiform = devNoCard;
    yezicForm = new TyezicForm(parent);
    AddwycardForm = new TAddwycardForm(*main);
    ModifywyForm = new TModifywyForm(*main);
    ModlcForm = new TModlcForm(parent);
    zxwuyeForm = new TzxwuyeForm(*main, parent);
    // This dialog is handed main's spsm1 rather than the main window itself.
    SupperSet = new TSupperSet(main->spsm1, parent);
}
