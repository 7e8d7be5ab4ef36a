// The property-card cancellation dialog: active cards on the left, cancelled cards on the right;
// "制卡" writes the property-staff blacklist card with the right-hand list and stores the states.
#pragma once

#include "CardHostDialog.h"


class QPushButton;
class ReportList;
class TMainForm;

class TzxwuyeForm : public CardHostDialog {
    Q_OBJECT
public:
    explicit TzxwuyeForm(TMainForm& main, QWidget* parent = nullptr);

    // Reads every property-staff card into the two lists, then shows the dialog modally. Cards
    // that cannot be read are not shown: the error goes on to the caller's guard, which tells it
    // once, and the dialog stays closed.
    void showCards();

    void FormShow(); // fills the two lists with every card, by its state
    void FormClose() {}
    void spSkinButton3Click(); // 注销
    void spSkinButton4Click(); // 撤销
    void spSkinButton1Click(); // 制卡
    void spSkinButton2Click(); // 关闭

    ReportList* videodevinfolist; // 物业卡列表
    ReportList* yzxwycardlv;      // 已注销物业卡列表
    QPushButton* spSkinButton3;
    QPushButton* spSkinButton4;
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton2;

protected:
    void showEvent(QShowEvent* event) override;
};
