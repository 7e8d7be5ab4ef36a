// Page 物业卡: the property-staff card list with its search panel and buttons.
#pragma once

#include <QWidget>

class QPushButton;
class ReportList;
class RollPanel;

class TPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit TPropertyPage(QWidget* parent = nullptr);

    RollPanel* spSkinExPanel21; // 搜索
    ReportList* wuyelv;
    QPushButton* spSkinButtonDELwy;  // 删除物业卡信息
    QPushButton* spSkinButton44;     // 制作物业卡
    QPushButton* spSkinButtonMakeWY; // 注销撤销物业卡
};
