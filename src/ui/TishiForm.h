// Dialog 制作电梯编号卡: makes the elevator-number card of the elevator selected on the page
// 电梯编号, optionally with the date and time that set the controller's clock.
#pragma once

#include "CardHostDialog.h"

#include <functional>

class QDateEdit;
class QGroupBox;
class QPushButton;
class QTimeEdit;
class QTimer;
class TMainForm;

class Ttishiform : public CardHostDialog {
    Q_OBJECT
public:
    explicit Ttishiform(TMainForm& main, QWidget* parent = nullptr);

    // The caption of the elevator selected on the page 电梯编号 (empty when none is selected).
    using SelectedElevator = std::function<QString()>;
    void setSelectedElevator(SelectedElevator selected);

    void spSkinButton1Click(); // 制作
    void spSkinButton2Click(); // 取消
    void Timer1Timer();

    QGroupBox* spSkinGroupBox1; // 校准时钟, ticked: the card sets the controller's clock
    QDateEdit* spSkinDateEdit1; // 系统日期
    QTimeEdit* spSkinTimeEdit1; // 系统时间
    QTimer* Timer1;
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SelectedElevator m_selected;
};
