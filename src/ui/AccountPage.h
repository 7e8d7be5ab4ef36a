// Page 帐户管理 of 本地配置: change the signed-in account's password; administrators create and
// delete accounts. Three links switch the inner pages.
#pragma once

#include "MessageService.h"

#include <QWidget>

class HintEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ReportList;

class TAccountPage : public QWidget {
    Q_OBJECT
public:
    explicit TAccountPage(QWidget* parent = nullptr);

    // The main window's message components; set once before the page is used.
    void attach(MessageBoxes& spsm1, MessageBoxes& spSkinMessage1);

    void spSkinButtonLabel5Click(); // 更改帐户密码
    void spSkinButtonLabel6Click(); // 管理其他帐户
    void spSkinButtonLabel7Click(); // 创建一个新帐户
    void spSkinButton3Click();      // 更改密码
    void spSkinButton10Click();     // 创建帐户
    void spSkinButton11Click();     // 删除帐户

    QPushButton* spSkinButtonLabel5;
    QPushButton* spSkinButtonLabel6;
    QPushButton* spSkinButtonLabel7;
    QTabWidget* spSkinPC1; // 0 更改密码, 1 创建新帐户, 2 修改其他帐户

    // 更改密码
    QLabel* dlyhname;
    QLineEdit* spSkinEdit2; // 当前密码
    QLineEdit* spSkinEdit4; // 新密码
    QLineEdit* spSkinEdit5; // 确认新密码
    QPushButton* spSkinButton3;
    // 创建新帐户
    QRadioButton* czy; // 操作员
    QRadioButton* gly; // 管理员
    HintEdit* spSkinEdit7; // 新帐户名
    QLineEdit* spSkinEdit8; // 密码
    QPushButton* spSkinButton10;
    // 修改其他帐户
    ReportList* zhlist;
    QPushButton* spSkinButton11;

private:
    // True when the signed-in account's row says administrator; "没有权限!" otherwise.
    bool signedInIsAdministrator();
    void connectControls();

    MessageBoxes* m_spsm1 = nullptr;
    MessageBoxes* m_spSkinMessage1 = nullptr;
};
