// The factory-settings dialog behind Alt+F8: community number, card sector range and the system
// password text of the settings row.
#pragma once

#include "MessageService.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TSupperSet : public QDialog {
    Q_OBJECT
public:
    // messages shows the refusals (the main window's spsm1).
    TSupperSet(MessageBoxes& messages, QWidget* parent = nullptr);

    void FormShow();
    void spSkinButton1Click(); // 修改
    void spSkinButton2Click(); // 取消

    QLineEdit* xiaoquhao;
    QLineEdit* kaishishanqu;
    QLineEdit* jiezhishanqu;
    QLineEdit* mimabiaoshi;
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    MessageBoxes& m_messages;
};
