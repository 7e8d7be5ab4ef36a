// Dialog 修改用户信息, opened from the owner list or after an owner card was read. Every showing
// loads the one owner row it was pointed at (by row id, else by card number) into two tabs: the
// contact data with the limits, then the elevators with their floors and the PIN. 保存 writes the
// edits back into that same row, so a correction never creates a second owner; 写卡 saves first
// and then makes the card from the saved row.
#pragma once

#include "MainCardHost.h"
#include "NewOwner.h"
#include "OwnerDialogSupport.h"
#include "OwnerEdit.h"
#include "StoredTexts.h"
#include "UnreadableFields.h"

#include <QDialog>
#include <optional>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TMainForm;

class TModifyzinfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TModifyzinfoForm(TMainForm& main, QWidget* parent = nullptr);

    // Reads the owner that EditCardNo and EditRowId name, then shows the dialog on it; true once
    // it has closed. The dialog is not shown when the owner cannot be read (the error goes on to
    // the caller's guard, which tells it once) or is not there (false, after "未找到此用户信息!").
    bool editOwner();

    void FormShow();           // puts the owner editOwner read into the controls and lsdev
    void NextPageClick();      // 下一页
    void CancelClick();        // 取消 on page 1
    void spSkinButton6Click(); // 取消 on page 2
    void spSkinButton7Click(); // 添加电梯
    void spSkinButton8Click(); // 修改楼层
    void ClearFloorClick();    // 删除电梯
    void spSkinButton1Click(); // 保存
    void spSkinButton3Click(); // 写卡
    // Stores the controls and lsdev into the owner row and closes; false when it refused (a limit
    // no card can carry, or no owner row to store into) and nothing was stored.
    // forCard: a value the owner's card cannot carry raises ConvertError before anything is stored.
    bool SaveM(bool forCard = false);

    QTabWidget* spSkinPageControl3;
    // Page 1 用户信息
    QLineEdit* Yzicno;
    QLineEdit* YzName;
    QLineEdit* YzAddress;
    QLineEdit* YzTel;
    QGroupBox* csxz; // 次数限制
    QLineEdit* yxcount;
    QGroupBox* yxqxz; // 截止日期
    QDateEdit* yxdate;
    QGroupBox* weekGB; // 星期和时段设置
    QTimeEdit* Yzstime;
    QTimeEdit* Yzetime;
    QListWidget* Yzweek;
    QPlainTextEdit* Yzbzinfo;
    QPushButton* NextPage; // 下一页
    QPushButton* Cancel;   // 取消
    // Page 2 楼层设置
    QListWidget* kzqListView;
    QPushButton* spSkinButton7;
    QPushButton* spSkinButton8;
    QPushButton* ClearFloor;
    QGroupBox* devpassctr; // 密码乘梯
    QLineEdit* spSkinEditpass;
    QPushButton* spSkinButton1;
    QPushButton* spSkinButton3;
    QPushButton* spSkinButton2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    OwnerDialogSupport::OwnerFields ownerFields() const;
    QWidget* userPage();
    QWidget* floorPage();
    void connectControls();
    void showOwner(const EditedOwner& owner);
    NewOwner shownOwner() const;
    // 保存 and 写卡 need an elevator; false (after the message) without one.
    bool hasElevator();

    TMainForm& m_main;
    MainCardHost m_host;
    std::optional<EditedOwner> m_read; // read by editOwner for the showing it starts
    qint64 m_rowId = -1; // the owner row loaded at the last showing
    UnreadableFields m_unreadable; // the limits of that row the fields cannot show
    StoredTexts m_texts;           // the texts of that row, kept while their fields are left alone
};
