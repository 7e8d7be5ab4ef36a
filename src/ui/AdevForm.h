// Dialog 添加电梯信息: a new elevator with its number, times and floor values.
#pragma once

#include "DevFormFields.h"

#include <QDialog>

class TMainForm;

class TAdevForm : public QDialog {
    Q_OBJECT
public:
    explicit TAdevForm(TMainForm& main, QWidget* parent = nullptr);

    // Proposes the next elevator number, then shows the dialog modally. When the numbers in use
    // cannot be read, the error goes on to the caller's guard, which tells it once, and the
    // dialog stays closed.
    void showProposed();

    void FormShow(); // puts the proposed number into devNo
    void spSkinSpeedButton1Click(); // 保存
    void spSkinSpeedButton2Click(); // 取消

    DevFormFields fields;

private:
    TMainForm& m_main;
};
