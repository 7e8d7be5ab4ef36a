// Dialog 修改电梯信息: the selected elevator's number, times and floor values; its name stays.
#pragma once

#include "DevFormFields.h"
#include "UnreadableFields.h"

#include <QDialog>

class TMainForm;

class TModifdevForm : public QDialog {
    Q_OBJECT
public:
    explicit TModifdevForm(TMainForm& main, QWidget* parent = nullptr);

    void FormShow();                // shows the row of the elevator selected on the page
    void spSkinSpeedButton1Click(); // 保存
    void spSkinSpeedButton2Click(); // 取消
    void cdevchlboxClickCheck() {}  // bound to no control

    DevFormFields fields;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMainForm& m_main;
    qint64 m_rowId = -1; // the row shown
    UnreadableFields m_unreadable; // the times of that row the boxes cannot show
};
