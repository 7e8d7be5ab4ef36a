// Page 楼层管控: the immediate floor-control card (tab 立即管控卡) and the timed one (tab 定时管控卡).
#pragma once

#include "MainCardHost.h"

#include <QWidget>

class CheckListBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TMainForm;

class TFloorControlPage : public QWidget {
    Q_OBJECT
public:
    explicit TFloorControlPage(TMainForm& main, QWidget* parent = nullptr);

    void spSkinButton27Click(); // 制作管控卡
    void spSkinButton39Click(); // 制作定时管控卡

    QTabWidget* tabs;
    // Tab 立即管控卡.
    CheckListBox* ljlc;                  // ticked = open floor
    QCheckBox* spSkinCheckRadioBox1;     // 1-40层
    QCheckBox* spSkinCheckRadioBox2;     // 41-80层
    QCheckBox* mainfloor;                // 公共层
    QLabel* tishitest;
    QPushButton* spSkinButton27;
    // Tab 定时管控卡.
    QGroupBox* weekGB;
    QTimeEdit* Yzstime;
    QTimeEdit* Yzetime;
    CheckListBox* Yzweek;
    CheckListBox* lc;                    // ticked = controlled floor
    QCheckBox* allselect;                // 1-40层
    QCheckBox* sel41;                    // 41-80层
    QCheckBox* Tmainfloor;               // 公共层: read by nothing
    QPushButton* spSkinButton39;

private:
    QWidget* buildImmediateTab();
    QWidget* buildTimedTab();

    MainCardHost m_host;
};
