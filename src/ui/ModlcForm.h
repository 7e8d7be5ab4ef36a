// Dialog 修改楼层: changes the permitted floors of slot CurDevIndex of the owner being edited
// (lsdev); the owner row changes only when the modify-owner dialog saves.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TModlcForm : public QDialog {
    Q_OBJECT
public:
    explicit TModlcForm(QWidget* parent = nullptr);

    void FormShow();             // lists the slot's floors with their ticks
    void spSkinCheckBox1Click(); // 全选
    void spSkinButton1Click();   // 设置
    void spSkinButton2Click();   // 取消

    QLabel* spSkinStdLabel1;
    QGroupBox* spSkinExPanel1; // 楼层设置
    QListWidget* lc;
    QCheckBox* spSkinCheckBox1;
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton2;

protected:
    void showEvent(QShowEvent* event) override;
};
