// Dialog 添加用户信息: the add-owner wizard. Page 1 takes the owner's data and limits, page 2 the
// elevators with their floors (lsdev); 保存 stores the owner, 写卡 also writes the card.
#pragma once

#include "OwnerDialogSupport.h"

#include <QDialog>

class HintEdit;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QDateEdit;
class QTimeEdit;
class TMainForm;

class TAyzinfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TAyzinfoForm(TMainForm& main, QWidget* parent = nullptr);

    void FormShow();
    void spSkinButton2Click(); // 下一页
    void spSkinButton3Click(); // 上一页
    void spSkinButton6Click(); // 取消 (both pages)
    void spSkinButton7Click(); // 添加电梯
    void spSkinButton9Click(); // 删除电梯
    void spSkinButton5Click(); // 保存
    void spSkinButton4Click(); // 写卡
    // Stores the new owner; false when a check refused it (nothing stored, the message shown).
    // forCard: a value its card cannot carry raises ConvertError before anything is stored.
    bool SaveUser(bool forCard = false);
    void yxcountMouseDown(); // a press in yxcount clears the hint of Yzicno
    // Bound to no control: for the elevator selected in kzqListView it would preset the floor
    // ticks from a table nothing fills (so none) and show the floor selection.
    void spSkinButton8Click();

    QStackedWidget* PControl3;
    // Page 1 用户信息
    HintEdit* Yzicno;
    QLineEdit* YzName;
    QLineEdit* YzAddress;
    QLineEdit* YzTel;
    QGroupBox* csxz;
    QLineEdit* yxcount;
    QGroupBox* yxqxz;
    QDateEdit* yxdate;
    QGroupBox* weekGB;
    QTimeEdit* Yzstime;
    QTimeEdit* Yzetime;
    QListWidget* Yzweek;
    QPlainTextEdit* Yzbzinfo;
    QPushButton* spSkinButton2;
    QPushButton* spSkinButton1;
    // Page 2 楼层设置
    QListWidget* kzqListView;
    QPushButton* spSkinButton7;
    QPushButton* spSkinButton9;
    QGroupBox* devpassctr;
    QLineEdit* spSkinEditPass;
    QPushButton* spSkinButton3;
    QPushButton* spSkinButton5;
    QPushButton* spSkinButton4;
    QPushButton* spSkinButton6;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The card number as checked, stored and written to the card: Yzicno's text within its limit.
    QString cardNo() const;
    OwnerDialogSupport::OwnerFields ownerFields() const;
    QWidget* buildOwnerPage();
    QWidget* buildFloorPage();
    void connectControls();

    TMainForm& m_main;
};
