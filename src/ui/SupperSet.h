// The factory-settings dialog behind Alt+F8: community number, card sector range and the system
// password text of the settings row.
#pragma once

#include "MessageService.h"

#include <QDialog>

class DialogRunner;

class QLineEdit;
class QPushButton;

class TSupperSet : public QDialog {
    Q_OBJECT
public:
    // messages shows the refusals (the main window's spsm1).
    TSupperSet(MessageBoxes& messages, QWidget* parent = nullptr);

    // Reads the settings row into the edits, then shows the dialog modally through dialogs. A row
    // that cannot be read is not shown: the error goes on to the caller's guard, which tells it
    // once, and the dialog stays closed.
    void showStored(DialogRunner& dialogs);

    void FormShow(); // puts the settings row into the edits
    void spSkinButton1Click(); // 修改
    void spSkinButton2Click(); // 取消

    QLineEdit* xiaoquhao;
    QLineEdit* kaishishanqu;
    QLineEdit* jiezhishanqu;
    QLineEdit* mimabiaoshi;
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton2;

private:
    MessageBoxes& m_messages;
};
