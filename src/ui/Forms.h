// The dialogs start-up creates once after the main window; each lives until the program ends.
// A dialog whose own page of work is not built yet is a plain titled dialog.
#pragma once

#include <QString>

class QDialog;
class QWidget;
class TSupperSet;
class TzxwuyeForm;

extern QDialog* AdevForm;
extern QDialog* ModifdevForm;
extern QDialog* AyzinfoForm;
extern QDialog* fastForm;
extern QDialog* floorsetForm;
extern QDialog* ModifyzinfoForm;
extern QDialog* tishiform;
extern QDialog* yezicForm;
extern QDialog* AddwycardForm;
extern QDialog* ModifywyForm;
extern QDialog* ModlcForm;
extern TzxwuyeForm* zxwuyeForm;
extern TSupperSet* SupperSet;

// The owner the modify-owner dialog edits; set by the caller before showing it.
extern QString EditCardNo;
// The row id of that owner's row when the caller knows it (a list row), else -1: the dialog then
// edits exactly that row, even where another row has the same card number.
extern qint64 EditRowId;
// The elevator slot (1..8) of that owner whose floors the floor editing dialog edits.
extern int CurDevIndex;

// Creates every dialog in start-up order, owned by parent.
void createForms(QWidget* parent);
