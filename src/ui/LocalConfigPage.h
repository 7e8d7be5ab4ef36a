// Page 本地配置: account management, system settings (the reader's port) and function settings,
// switched by the three buttons on its left.
#pragma once

#include <QWidget>

class TAccountPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class TLocalConfigPage : public QWidget {
    Q_OBJECT
public:
    explicit TLocalConfigPage(QWidget* parent = nullptr);

    QPushButton* spSkinButton34; // 登录帐户管理
    QPushButton* spSkinButton35; // 系统参数设置
    QPushButton* FUNCard;        // 控制器功能设置
    QTabWidget* spSkinPC6;       // 0 帐户管理, 1 系统配置, 2 功能配置
    TAccountPage* accountPage;   // 帐户管理
    // Controls of 帐户管理 the main window reaches.
    QTabWidget* spSkinPC1; // 0 更改密码, 1 创建新帐户, 2 修改其他帐户
    QLabel* dlyhname;

    // 系统配置
    QComboBox* COMEdit2;
    QLabel* dxqcom;
    QPushButton* spSkinButton9;   // 保存
    QPushButton* spSkinButtonEx1; // 扫描串口,检查读写器是否已连接

    // 功能配置
    QCheckBox* sx1;
    QCheckBox* sx2;
    QPushButton* makefunCard;

    void spSkinButton34Click();
    void spSkinButton35Click();
    void FUNCardClick();
};
