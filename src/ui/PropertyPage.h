// Page 物业卡: the property-staff card list with its search panel and the buttons that add, edit,
// delete, write, cancel and restore cards.
#pragma once

#include "MainCardHost.h"
#include "WyCardImage.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class ReportList;
class RollPanel;
class TMainForm;

class TPropertyPage : public QWidget, public WyCardEditHost {
    Q_OBJECT
public:
    explicit TPropertyPage(TMainForm& main, QWidget* parent = nullptr);

    // Refills wuyelv from every wuyecard row.
    void LoadWyCardList();

    // Handlers, named after their controls.
    void spSkinButton8Click();         // search
    void spSkinButton36Click();        // refresh
    void spSkinButtonAddwyClick();     // 添加物业卡信息
    void spSkinButtonReEditwyClick();  // 修改物业卡信息
    void spSkinButtonDELwyClick();     // 删除物业卡信息
    void spSkinButton44Click();        // 制作物业卡
    void spSkinButtonMakeWYClick();    // 注销撤销物业卡

    // What a property card read back needs (ShowWyCard).
    void showModifyWyCard(qint64 rowId) override;
    void reloadWyCardList() override { LoadWyCardList(); }

    // Where the card of a property card that a dialog stored is made later, as a stopped card flow
    // says it: this page, the card chosen in the list, the button 制作物业卡.
    QString cardMadeLater() const;

    // The host through which this page's card flows reach the window.
    CardFlowHost& cardHost() { return m_host; }

    RollPanel* spSkinExPanel21; // 搜索
    QComboBox* wysearchtj;      // 搜索条件
    QLineEdit* wysearchcon;     // 搜索内容
    QPushButton* spSkinButton8;  // search (picture only)
    QPushButton* spSkinButton36; // refresh (picture only)
    RollPanel* operationPanel;   // 操作面板
    QPushButton* spSkinButtonAddwy;    // 添加物业卡信息
    QPushButton* spSkinButtonReEditwy; // 修改物业卡信息
    QPushButton* spSkinButtonDELwy;    // 删除物业卡信息
    QPushButton* spSkinButton44;       // 制作物业卡
    QPushButton* spSkinButtonMakeWY;   // 注销撤销物业卡
    RollPanel* listPanel;        // 物业卡列表
    ReportList* wuyelv;

private:
    // The selected list row, or -1 after showing text.
    int selectedRow(const QString& text);
    void connectControls();

    TMainForm& m_main;
    MainCardHost m_host;
};
