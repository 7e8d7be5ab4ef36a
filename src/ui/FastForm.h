// Dialog 快速制卡: one owner with one elevator and up to three floors, stored and (写卡) issued in
// one step.
#pragma once

#include "ElevatorSlots.h"

#include <QDialog>

class HintEdit;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TMainForm;

// The fast issue's own elevator slots: slot 1 holds the last elevator and floors it stored.
extern Tlsdev fastlsdev;

class TfastForm : public QDialog {
    Q_OBJECT
public:
    explicit TfastForm(TMainForm& main, QWidget* parent = nullptr);

    void FormShow();
    void spSkinButton12Click(); // 写卡
    void spSkinButton10Click(); // 保存
    void spSkinButton1Click();  // 取消
    // Stores the new owner; false when a check refused it (nothing stored, the message shown).
    // forCard: the owner's card is made next, so a value the card cannot carry raises
    // ConvertError before anything is stored.
    bool SaveUser(bool forCard = false);
    // Bound to no control: would empty Yzicno while it shows its hint.
    void yxcountMouseDown();

    HintEdit* Yzicno;
    QLineEdit* YzName;
    QComboBox* spSkinComboBox1; // elevator names
    QLineEdit* spSkinEdit2;     // floors, left to right
    QLineEdit* spSkinEdit3;
    QLineEdit* spSkinEdit1;
    QGroupBox* yxqxz;
    QDateEdit* yxdate;
    QPushButton* spSkinButton12;
    QPushButton* spSkinButton10;
    QPushButton* spSkinButton1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The card number as checked, stored and written to the card: Yzicno's text within its limit.
    QString cardNo() const;

    TMainForm& m_main;
};

// Dialog 制作业主卡: created at start-up and never shown.
class TyezicForm : public QDialog {
    Q_OBJECT
public:
    explicit TyezicForm(QWidget* parent = nullptr);

    // Would copy the first owner's 卡号, 姓名, 住址 and 电话 into the boxes.
    void FormShow();
    // Would make a card; it reads the settings and stops, since its card number is never set.
    void spSkinButton1Click();

    QLineEdit* Yzicno;
    QLineEdit* YzTel;
    QLineEdit* YzName;
    QLineEdit* YzAddress;
    QPushButton* spSkinButton1; // 制作
    QPushButton* spSkinButton2; // 取消
};
