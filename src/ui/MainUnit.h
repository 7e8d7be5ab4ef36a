// The main window: the page control with its nine pages, the status bar with the progress bar,
// the card-content memo, the two message components, the column-click sorting and Alt+F8.
#pragma once

#include "DialogRunner.h"
#include "MessageService.h"
#include "OperationView.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QShortcut;
class QTabWidget;
class ReportList;
class RollPanel;
class TOwnerPage;
class TReadCardPage;
class TLocalConfigPage;
class TElevatorPage;
class TPropertyPage;
class TBlacklistPage;
class TFloorControlPage;
class TClearCardPage;
class TCardRecordPage;
class TTreeUtils;

class TMainForm : public QMainWindow, private OperationView {
    Q_OBJECT
public:
    // messages answers every box of the window; dialogs runs its modal dialogs.
    TMainForm(MessageService& messages, DialogRunner& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Creation steps: schema upgrade, local settings, the lists, the hot key. A failing step
    // is reported through the error box and skips the remaining steps; the window still opens.
    void FormCreate();

    // Progress bar and memo as the card routines see them.
    OperationView& operationView() { return *this; }
    MessageService& messageService() { return m_messages; }
    DialogRunner& dialogs() { return m_dialogs; }

    // Pages (index order) and shared controls.
    QTabWidget* mpc = nullptr;
    TReadCardPage* readCardPage = nullptr;     // 0 读卡信息
    TLocalConfigPage* localConfigPage = nullptr; // 1 本地配置
    TElevatorPage* elevatorPage = nullptr;     // 2 电梯编号
    TOwnerPage* ownerPage = nullptr;           // 3 用户卡
    TPropertyPage* propertyPage = nullptr;     // 4 物业卡
    TBlacklistPage* blacklistPage = nullptr;   // 5 黑名单
    TFloorControlPage* floorControlPage = nullptr; // 6 楼层管控
    TClearCardPage* clearCardPage = nullptr;   // 7 清零卡
    TCardRecordPage* cardRecordPage = nullptr; // 8 发卡记录

    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* iccontent = nullptr;
    MessageBoxes spsm1;
    MessageBoxes spSkinMessage1;
    QLabel* loginuserp1 = nullptr;
    QLabel* comstrp2 = nullptr;
    QLabel* spSkinStatusPanel3 = nullptr;

    // Lists that sort on a column click (they live on their pages).
    ReportList* spSkinListViewYZ = nullptr;
    ReportList* wuyelv = nullptr;
    ReportList* KZQYZlist = nullptr;
    ReportList* KZQHMDlist = nullptr;
    ReportList* RecordListView = nullptr;
    ReportList* spSkinListView1 = nullptr;

    // Card-issue log list (page 发卡记录): reload from the table, or add one row.
    void LoadCardRecordList();

    // The factory-settings dialog behind Alt+F8.
    void openFactorySettings();

    // Registers the database as the ODBC user data source "CardDbase"; nothing calls it.
    void ConfigPrsdb();
    // A tree over a table, for a page that wants one; nothing assigns it.
    TTreeUtils* TreeUtil1 = nullptr;

    // Handlers (public so tests and pages can call them as the controls do).
    void mpcChange(int index);
    void spSkinButton9Click();   // 系统配置: 保存
    void spSkinButtonEx1Click(); // 系统配置: 扫描串口
    void spSkinButton30Click();  // 读卡信息: 读取IC卡信息
    void spSkinButton32Click();  // 读卡信息: 清空内容
    void sx1Click();
    void sx2Click();
    void makefunCardClick(); // 功能配置: 制卡
    void Testallserial();

    // Handlers no control invokes, kept with the window.
    void BMDThread1Execute() { Value1 = 0; }
    void BMDThread1Start() {}
    void ClientSocket1Error(int& errorCode) { errorCode = 0; }
    void ServerSocket1ClientError(int& errorCode) { errorCode = 0; }
    void spSkinButton31Click();       // changes the card key of the sector range's first sector
    void spSkinButtonTESTyzClick();   // appends 10,000 bare owner rows numbered 1 to 10000
    void spSkinButton33Click();       // shows 帐户管理
    void spSkinButtonLabel1Click();   // shows 帐户管理
    void spSkinButtonLabel13Click();  // asks for a page 本地配置 does not have
    // Standard Base64 of the first count bytes, CR LF after every 76 characters.
    static QString PBytesToBase64Str(const QByteArray& bytes, int count);
    void sortListByColumn(ReportList* list, int column);
    static void spSkinExPanel5DblClick(RollPanel& panel);

    // One long port operation (the usage-record reading) at a time: while a scope lives, the page
    // tabs, the other pages, the read-card page's buttons except 清空内容 and Alt+F8 are disabled;
    // the scope restores them whichever way the operation ends.
    class PortOperationScope {
    public:
        explicit PortOperationScope(TMainForm& main);
        ~PortOperationScope();
        PortOperationScope(const PortOperationScope&) = delete;
        PortOperationScope& operator=(const PortOperationScope&) = delete;

    private:
        TMainForm& m_main;
        std::vector<QPointer<QWidget>> m_disabled;
        bool m_hotKeyWasEnabled = false;
    };
    // True once the window was closed while a port operation ran: it stops after its current step.
    bool portOperationStopRequested() const { return m_stopPortOperation; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setProgress(int position) override;
    void appendMemo(const QString& line) override;
    void processEvents() override;
    void FormShow();
    void buildStatusBar();
    void connectSorting();
    void connectSettingsPage();
    void connectReadCardPage();
    void LoadLocalSet();
    void storeSwitch(const QString& column, const QString& value);

    MessageService& m_messages;
    DialogRunner& m_dialogs;
    QShortcut* m_hotKey = nullptr;
    QElapsedTimer m_eventTurn; // when processEvents last let the window run
    bool m_portOperation = false;
    bool m_stopPortOperation = false;
    int Value1 = 0;
};

extern TMainForm* MainForm;
