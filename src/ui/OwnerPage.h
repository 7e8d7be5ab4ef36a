// Page 用户卡: search, the owner list, its buttons (add, modify, delete, make card, fast issue)
// and the detail pane with the owner's data, elevators and floors.
#pragma once

#include "MainCardHost.h"
#include "OwnerRecords.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class ReportList;
class RollPanel;
class TMainForm;

class TOwnerPage : public QWidget {
    Q_OBJECT
public:
    explicit TOwnerPage(TMainForm& main, QWidget* parent = nullptr);

    // Reloads the owner list, sets NextCardNo and clears the detail pane.
    void LoadUserList();
    void clearDetails();
    // Shows the stored texts of the owner with this card number in its list row (after an edit
    // elsewhere) and clears the detail pane.
    void refreshOwner(const QString& cardNo);
    // Fills the detail pane from the selected owner row.
    void ShowUserInfo();

    // Handlers, named after their controls.
    void spSkinButton1Click();        // search
    void spSkinButton2Click();        // refresh
    void spSkinButtonAddyzClick();    // 添加
    void spSkinButtonReEdityzClick(); // 修改
    void spSkinButtonDELyzClick();    // 删除
    void spSkinButtonMakeyzClick();   // 制卡
    void spSkinButton26Click();       // 快速制卡
    void spSkinListView1OnClick();    // the selected owner changed or was clicked: show it
    void yzkzqinfoListBoxClick();     // click in the elevator list

    // Where the card of an owner that a dialog stored is made later, as a stopped card flow says
    // it: this page, the owner chosen in the list, the button 制卡.
    QString cardMadeLater() const;

    // The owner shown in the detail pane (its slots' floor masks and top floors).
    const OwnerDetails& shownOwner() const { return m_details; }

    RollPanel* spSkinExPanel5; // 搜索
    QComboBox* searchtj;       // 搜索条件
    QLineEdit* searchcon;      // 搜索内容
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton2;
    RollPanel* spSkinExPanel2; // 用户卡列表
    QPushButton* spSkinButtonAddyz;
    QPushButton* spSkinButtonReEdityz;
    QPushButton* spSkinButtonDELyz;
    QPushButton* spSkinButtonMakeyz;
    QPushButton* spSkinButton26;
    ReportList* spSkinListViewYZ;
    RollPanel* spSkinExPanel3; // 用户信息
    QTextEdit* yzbasicinfo;
    QListWidget* yzkzqinfo;
    QListWidget* lclb;

private:
    // "请选中一条用户信息!" when no owner is selected; the selected row otherwise.
    int selectedOwnerRow();
    void showDetails(const OwnerDetails& details);
    void connectControls();

    TMainForm& m_main;
    MainCardHost m_host;
    OwnerDetails m_details;
};
