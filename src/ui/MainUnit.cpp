/*
 * Builds the main window and wires it together. Nine pages are added to the page control in a
 * fixed order, and mpcChange and FormShow refer to them by index. The constructor also builds the
 * status bar and connects the lists, buttons and switches, with each handler run under ErrorGuard.
 * FormCreate then upgrades the schema and loads the settings and lists. The window is also the
 * OperationView through which card routines move the progress bar, append to the memo and let
 * events run. PortOperationScope disables the rest of the window around a long port operation, and
 * closeEvent asks a running operation to stop.
 */
#include "MainUnit.h"

#include "AccountPage.h"
#include "BlacklistPage.h"
#include "CardRecordPage.h"
#include "CardIO.h"
#include "CardRecords.h"
#include "ClearCard.h"
#include "ClearCardPage.h"
#include "DataModule.h"
#include "ElevatorPage.h"
#include "ErrorGuard.h"
#include "FloorControlPage.h"
#include "Forms.h"
#include "LocalConfigPage.h"
#include "LocalSettings.h"
#include "LoginSession.h"
#include "MainDecoderHost.h"
#include "OdbcSource.h"
#include "MainCardHost.h"
#include "PortSearch.h"
#include "OwnerPage.h"
#include "PageControl.h"
#include "PropertyPage.h"
#include "ReaderCommands.h"
#include "ReadCardPage.h"
#include "ReportList.h"
#include "RollPanel.h"
#include "SchemaUpgrade.h"
#include "SupperSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(MessageService& messages, DialogRunner& dialogs, QWidget* parent)
    : QMainWindow(parent), spsm1(messages), spSkinMessage1(messages), m_messages(messages), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Corvenna   V1.33E"));
    resize(1024, 700);

    // The control is kept typed as PageControl so that its pageChosen signal can be connected
    // below; mpc holds it as a plain QTabWidget.
    auto* pages = new PageControl(this);
    mpc = pages;
    mpc->setObjectName(QStringLiteral("mpc"));
    readCardPage = new TReadCardPage(*this);
    localConfigPage = new TLocalConfigPage;
    elevatorPage = new TElevatorPage(*this);
    ownerPage = new TOwnerPage(*this);
    propertyPage = new TPropertyPage(*this);
    blacklistPage = new TBlacklistPage(*this);
    floorControlPage = new TFloorControlPage(*this);
    clearCardPage = new TClearCardPage(*this);
    cardRecordPage = new TCardRecordPage(*this);
    // The tab order fixes the page indexes. mpcChange switches on 3, 4 and 5, and FormShow opens
    // 3, so inserting a tab earlier would shift all of them.
    mpc->addTab(readCardPage, QStringLiteral("读卡信息"));
    mpc->addTab(localConfigPage, QStringLiteral("本地配置"));
    mpc->addTab(elevatorPage, QStringLiteral("电梯编号"));
    mpc->addTab(ownerPage, QStringLiteral("用户卡"));
    mpc->addTab(propertyPage, QStringLiteral("物业卡"));
    mpc->addTab(blacklistPage, QStringLiteral("黑名单"));
    mpc->addTab(floorControlPage, QStringLiteral("楼层管控"));
    mpc->addTab(clearCardPage, QStringLiteral("清零卡"));
    mpc->addTab(cardRecordPage, QStringLiteral("发卡记录"));
    setCentralWidget(mpc);

    // These are aliases to controls the pages own, so the window's sorting and the card routines
    // can reach them directly.
    iccontent = readCardPage->iccontent;
    spSkinListViewYZ = ownerPage->spSkinListViewYZ;
    wuyelv = propertyPage->wuyelv;
    KZQYZlist = blacklistPage->KZQYZlist;
    KZQHMDlist = blacklistPage->KZQHMDlist;
    RecordListView = readCardPage->RecordListView;
    spSkinListView1 = cardRecordPage->spSkinListView1;

    buildStatusBar();
    connectSorting();
    connectSettingsPage();
    connectReadCardPage();
    localConfigPage->accountPage->attach(spsm1, spSkinMessage1);

    // The page change runs when the operator turns the page (by mouse or keyboard), never when
    // code sets the page.
    connect(pages, &PageControl::pageChosen, this, [this](int index) { ErrorGuard::run([this, index] { mpcChange(index); }); });

    // The four search and elevator panels roll up on a double click of their title; each panel
    // rolls itself.
    for (RollPanel* panel : {ownerPage->spSkinExPanel5, propertyPage->spSkinExPanel21, blacklistPage->spSkinExPanel11,
                             blacklistPage->spSkinExPanel9})
        connect(panel, &RollPanel::doubleClicked, this, [panel] { spSkinExPanel5DblClick(*panel); });
}

TMainForm::~TMainForm()
{
    // The global is cleared only while it still points at this window, so destroying another
    // TMainForm leaves the live handle alone.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::spSkinExPanel5DblClick(RollPanel& panel) { panel.toggle(); }

void TMainForm::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("spSkinStatusBar1"));
    loginuserp1 = new QLabel;
    loginuserp1->setObjectName(QStringLiteral("loginuserp1"));
    comstrp2 = new QLabel;
    comstrp2->setObjectName(QStringLiteral("comstrp2"));
    spSkinStatusPanel3 = new QLabel;
    spSkinStatusPanel3->setObjectName(QStringLiteral("spSkinStatusPanel3"));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // On this 0 to 100 scale, QProgressBar ignores a value outside the range.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    for (QLabel* panel : {loginuserp1, comstrp2, spSkinStatusPanel3}) {
        // Each of the three text panels keeps at least 140 pixels; the progress bar, added with
        // stretch 1, takes the remaining width.
        panel->setMinimumWidth(140);
        statusBar()->addWidget(panel);
    }
    statusBar()->addWidget(ProgressBar1, 1);
}

void TMainForm::connectSorting()
{
    // Every sortable list goes through the same handler, which tells the lists apart by pointer.
    for (ReportList* list : {spSkinListViewYZ, wuyelv, KZQYZlist, KZQHMDlist, RecordListView, spSkinListView1})
        connect(list, &ReportList::columnClicked, this,
                [this, list](int column) { ErrorGuard::run([&] { sortListByColumn(list, column); }); });
}

void TMainForm::sortListByColumn(ReportList* list, int column)
{
    // The card-number column sorts by number, every other column as text.
    const int numberColumn = (list == RecordListView || list == spSkinListView1) ? 2 : 0;
    // For example, column 2 of RecordListView sorts with SortByNumber and column 1 with
    // SortByText; on the owner list, column 0 is the numeric one.
    list->items().sortBy(column == numberColumn ? &SortByNumber : &SortByText, column);
    // SortAscending is a single global shared by all lists and flips after every sort, whichever
    // list was clicked. mpcChange sets it back to true on pages 3 and 4.
    SortAscending = !SortAscending;
}

void TMainForm::FormCreate()
{
    ErrorGuard::run([this] {
        // The schema is brought up to date before any step reads a table.
        UpdateTableFields(*DM4);
        LoadLocalSet();
        LoadCardRecordList();
        elevatorPage->LoadDevList();
        ownerPage->LoadUserList();
        propertyPage->LoadWyCardList();
        blacklistPage->LoadHmdDevList();

        // The hot key is created last, so an earlier failing step leaves Alt+F8 unbound.
        // ApplicationShortcut lets it fire while any window of the application is active.
        m_hotKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F8), this);
        m_hotKey->setObjectName(QStringLiteral("MyHotKey"));
        m_hotKey->setContext(Qt::ApplicationShortcut);
        connect(m_hotKey, &QShortcut::activated, this, [this] { ErrorGuard::run([this] { openFactorySettings(); }); });
    });
}

void TMainForm::connectSettingsPage()
{
    TLocalConfigPage* page = localConfigPage;
    connect(page->spSkinButton9, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton9Click(); }));
    connect(page->spSkinButtonEx1, &QPushButton::clicked, this,
            ErrorGuard::guarded([this] { spSkinButtonEx1Click(); }));
    // The switches store their state on every change of the tick, the program's own included.
    connect(page->sx1, &QCheckBox::toggled, this, ErrorGuard::guarded([this] { sx1Click(); }));
    connect(page->sx2, &QCheckBox::toggled, this, ErrorGuard::guarded([this] { sx2Click(); }));
    connect(page->makefunCard, &QPushButton::clicked, this, ErrorGuard::guarded([this] { makefunCardClick(); }));
}

void TMainForm::makefunCardClick()
{
    MainCardHost host(*this);
    // The flow gets both ticks as they are now; through the host it can read sx1 again later.
    MakeFunctionCard(host, localConfigPage->sx1->isChecked(), localConfigPage->sx2->isChecked());
}

TMainForm::PortOperationScope::PortOperationScope(TMainForm& main) : m_main(main)
{
    // Any stop request left over from an earlier operation is cleared, so a new operation does not
    // stop at its first step.
    m_main.m_portOperation = true;
    m_main.m_stopPortOperation = false;
    // The tab bar is disabled as well, so the operator cannot leave the read-card page while the
    // operation runs.
    std::vector<QWidget*> off{m_main.mpc->tabBar()};
    for (int i = 0; i < m_main.mpc->count(); ++i)
        if (m_main.mpc->widget(i) != m_main.readCardPage)
            off.push_back(m_main.mpc->widget(i));
    // 清空内容 is recognised by its object name and stays enabled, so the memo can still be cleared.
    for (QPushButton* b : m_main.readCardPage->findChildren<QPushButton*>())
        if (b->objectName() != u"spSkinButton32") // 清空内容 stays live
            off.push_back(b);
    // Only widgets that are enabled now are recorded, so the destructor re-enables exactly these
    // and leaves widgets that were already disabled off.
    for (QWidget* w : off)
        if (w->isEnabled()) {
            w->setEnabled(false);
            // QPointer turns into null if the widget is deleted during the operation, and the
            // destructor then skips it.
            m_disabled.emplace_back(w);
        }
    // The hot key is null when FormCreate did not reach it or after closeEvent deleted it.
    if (m_main.m_hotKey) {
        // Its earlier state is remembered so that the destructor restores it instead of forcing it
        // on.
        m_hotKeyWasEnabled = m_main.m_hotKey->isEnabled();
        m_main.m_hotKey->setEnabled(false);
    }
}

TMainForm::PortOperationScope::~PortOperationScope()
{
    for (const QPointer<QWidget>& w : m_disabled)
        if (w)
            w->setEnabled(true);
    // closeEvent may have deleted the hot key while the scope lived; the null check skips it then.
    if (m_main.m_hotKey)
        m_main.m_hotKey->setEnabled(m_hotKeyWasEnabled);
    // m_stopPortOperation is left as it is, so portOperationStopRequested still reports a close
    // that happened during the operation.
    m_main.m_portOperation = false;
}

void TMainForm::connectReadCardPage()
{
    connect(readCardPage->spSkinButton30, &QPushButton::clicked, this,
            ErrorGuard::guarded([this] { spSkinButton30Click(); }));
    connect(readCardPage->spSkinButton32, &QPushButton::clicked, this,
            ErrorGuard::guarded([this] { spSkinButton32Click(); }));
}

void TMainForm::spSkinButton30Click()
{
    MainDecoderHost host(*this);
    ReadAndShowCard(host);
}

void TMainForm::spSkinButton32Click() { iccontent->clear(); }

void TMainForm::LoadLocalSet()
{
    // The free function reads the stored settings; an empty result leaves the page's defaults
    // untouched.
    const auto settings = ::LoadLocalSet();
    if (!settings)
        return;
    TLocalConfigPage* page = localConfigPage;
    // The stored port is appended and item 0 is selected, which is the same item when the combo
    // box starts empty. An empty port adds nothing.
    if (!settings->comPort.isEmpty()) {
        page->COMEdit2->addItem(settings->comPort);
        page->COMEdit2->setCurrentIndex(0);
    }
    // The caption follows whatever the combo box now shows, whether that is a stored port or none.
    comstrp2->setText(ComStatusCaption(page->COMEdit2->currentText()));
    // A false setting leaves the tick as it is. Ticking emits toggled, and sx1Click then writes
    // the value into table charge.
    if (settings->sx1)
        page->sx1->setChecked(true);
    if (settings->sx2)
        page->sx2->setChecked(true);
}

void TMainForm::spSkinButton9Click()
{
    const QString port = localConfigPage->COMEdit2->currentText();
    // Only the port comes from the page; both switch fields are saved as false.
    SaveLocalSet(LocalSet{port, false, false}, spsm1);
    comstrp2->setText(ComStatusCaption(port));
}

void TMainForm::spSkinButtonEx1Click() { Testallserial(); }

void TMainForm::Testallserial()
{
    // A scan may yield a list, a caption, both or neither, and each part is applied only when
    // present.
    const PortSearchResult found = ::Testallserial();
    TLocalConfigPage* page = localConfigPage;
    if (found.listed) {
        // Replacing the items drops the port that LoadLocalSet added; selectedIndex then picks the
        // new current item.
        page->COMEdit2->clear();
        page->COMEdit2->addItems(found.items);
        page->COMEdit2->setCurrentIndex(found.selectedIndex);
    }
    if (found.caption)
        page->dxqcom->setText(*found.caption);
}

void TMainForm::storeSwitch(const QString& column, const QString& value)
{
    // Nothing reads table charge back; a failure to store is not worth interrupting the operator.
    try {
        // Only the first row of charge is written; with no row nothing is stored.
        if (auto row = DM4->chargeADO.findFirst()) {
            row->setValue(column, value);
            DM4->chargeADO.post(*row);
        }
    } catch (const std::exception&) {
    }
}

void TMainForm::sx1Click()
{
    // A ticked box stores CPU, an unticked one IC.
    storeSwitch(QStringLiteral("限制类型"),
                localConfigPage->sx1->isChecked() ? QStringLiteral("CPU") : QStringLiteral("IC"));
}

void TMainForm::sx2Click()
{
    // A ticked box stores 1, an unticked one 0.
    storeSwitch(QStringLiteral("收费标准"),
                localConfigPage->sx2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMainForm::LoadCardRecordList()
{
    std::vector<qint64> rowIds;
    // rowIds is filled alongside rows, and both are moved into the list so that each row keeps its
    // record id.
    std::vector<TextRow> rows = ::LoadCardRecordList({}, &rowIds);
    spSkinListView1->items().setRows(std::move(rows), std::move(rowIds));
}

void TMainForm::openFactorySettings()
{
    // With SupperSet null, Alt+F8 does nothing.
    if (SupperSet)
        SupperSet->showStored(m_dialogs);
}

void TMainForm::ConfigPrsdb()
{
    // A write that fails ends the registration without a message, as nothing depends on it.
    registerOdbcSource();
}

void TMainForm::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, for example restoring from minimised. Only a
    // show the program makes runs FormShow, so the page and the copied-card flag are not reset
    // each time the window reappears.
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        ErrorGuard::run([this] { FormShow(); });
}

void TMainForm::FormShow()
{
    loginuserp1->setText(QStringLiteral("登录用户: ") + LoginUserName);
    localConfigPage->dlyhname->setText(LoginUserName);
    CopiedCardFlag = 0;
    ownerPage->yzkzqinfo->setFixedHeight(152);
    ownerPage->lclb->setFixedHeight(152);
    // The window opens on page 3, 用户卡. Setting the index from code does not emit pageChosen, so
    // mpcChange does not run for this page here.
    mpc->setCurrentIndex(3);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A running port operation ends after its current step and closes the port.
    if (m_portOperation)
        m_stopPortOperation = true;
    // The hot key is given up with the window.
    delete m_hotKey;
    m_hotKey = nullptr;
    QMainWindow::closeEvent(event);
}

void TMainForm::mpcChange(int index)
{
    switch (index) {
    // On 用户卡, the selection and details are cleared so that no owner stays chosen from the last
    // visit.
    case 3:
        SortAscending = true;
        spSkinListViewYZ->clearSelectionAll();
        ownerPage->clearDetails();
        break;
    case 4:
        SortAscending = true;
        // On 物业卡, once SortAscending is true again, the list is sorted numerically on column 0 on
        // every visit.
        wuyelv->items().sortBy(&SortByNumber, 0);
        wuyelv->clearSelectionAll();
        break;
    case 5:
        // 黑名单 reloads its device list each time the page is turned to.
        blacklistPage->LoadHmdDevList();
        break;
    default:
        // Page 1 opened the charge table for the switches; rows are read when needed here.
        break;
    }
}

void TMainForm::setProgress(int position)
{
    // Long loops report every step; the bar is painted only when its value changes.
    if (ProgressBar1->value() == position)
        return;
    // Repeated positions such as 42, 42, 42 reach this point only once.
    ProgressBar1->setValue(position);
    // repaint paints at once without the event loop, which a busy card loop is not running.
    ProgressBar1->repaint();
}

void TMainForm::appendMemo(const QString& line) { iccontent->appendPlainText(line); }

void TMainForm::processEvents()
{
    // The window gets a turn at most about sixty times a second: enough to repaint and to answer
    // the operator, without laying out and painting the list again after every record.
    if (m_eventTurn.isValid() && m_eventTurn.elapsed() < 16)
        return;
    QApplication::processEvents();
    m_eventTurn.start();
}

void TMainForm::spSkinButton31Click() { ChangeCardKeyOperation(spsm1, operationView()); }

void TMainForm::spSkinButtonTESTyzClick()
{
    DM4->transaction([] {
        // All 10,000 appends run inside a single DM4 transaction call.
        for (int i = 1; i <= 10000; ++i) {
            Record row = DM4->yuserADO.newRecord();
            row.setValue(u"卡号", QString::number(i));
            DM4->yuserADO.append(row);
        }
    });
}

void TMainForm::spSkinButton33Click() { localConfigPage->spSkinPC6->setCurrentIndex(0); }

void TMainForm::spSkinButtonLabel1Click() { localConfigPage->spSkinPC6->setCurrentIndex(0); }

void TMainForm::spSkinButtonLabel13Click()
{
    // The page control has three pages; an index past them changes nothing.
    localConfigPage->spSkinPC6->setCurrentIndex(3);
}

QString TMainForm::PBytesToBase64Str(const QByteArray& bytes, int count)
{
    // A negative count takes no bytes, and a count past the end takes all of them. For example,
    // 100 bytes encode to 136 characters, which come out as 76, CR LF, then 60.
    const QByteArray encoded = bytes.left(std::max(0, count)).toBase64();
    QString out;
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        // There is no CR LF before the first line or after the last one.
        if (i)
            out += QStringLiteral("\r\n");
        out += QString::fromLatin1(encoded.mid(i, 76));
    }
    return out;
}
