// Dialog 添加电梯信息: a new elevator with its number, times and floor values.
#pragma once

#include "DevFormFields.h"

#include <QDialog>

class TMainForm;

class TAdevForm : public QDialog {
    Q_OBJECT
public:
    explicit TAdevForm(TMainForm& main, QWidget* parent = nullptr);

    void FormShow();
    void spSkinSpeedButton1Click(); // 保存
    void spSkinSpeedButton2Click(); // 取消

    DevFormFields fields;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMainForm& m_main;
};
