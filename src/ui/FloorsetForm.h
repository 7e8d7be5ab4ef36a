// Dialog 选择电梯及设置楼层: the operator picks one of the elevators the caller listed and ticks its
// floors; 添加 stores the choice into the first free slot of lsdev.
#pragma once

#include "ElevatorSlots.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TMainForm;

class TfloorsetForm : public QDialog {
    Q_OBJECT
public:
    explicit TfloorsetForm(TMainForm& main, QWidget* parent = nullptr);

    // The caller's elevator list: emptied and filled before the dialog is shown.
    void setElevators(const std::vector<ElevatorChoice>& elevators);

    void FormShow();
    void devinfolistClick();     // the floors follow the selected elevator
    void spSkinCheckBox1Click(); // 全选
    void spSkinButton1Click();   // 添加
    void spSkinButton2Click();   // 取消

    QLabel* spSkinStdLabel1;
    QLabel* spSkinStdLabel2;
    QTreeWidget* devinfolist; // caption ControlName; hidden columns ControlNo, 地下楼层, 顶层楼层
    QListWidget* lc;          // floor items
    QCheckBox* spSkinCheckBox1;
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills lc with the floors of the selected elevator (all unticked).
    void showFloorsOfSelected();

    TMainForm& m_main;
};
