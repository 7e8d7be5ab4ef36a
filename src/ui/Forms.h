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

// Creates every dialog in start-up order, owned by parent.
void createForms(QWidget* parent);
