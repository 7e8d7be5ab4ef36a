/*
 * Builds the 本地配置 page: a column of three buttons on the left selects one of three pages in a tab
 * widget whose tab bar is hidden, so those buttons are the only way to switch. The account page
 * comes ready-made from TAccountPage, and two of its controls are exposed again as members. The
 * save, scan, card and checkbox controls get no handlers here; this code only lays them out.
 */
#include "LocalConfigPage.h"

#include "AccountPage.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A tab widget used as a page stack: the bar is hidden and document mode drops the frame, so a
// page changes only through setCurrentIndex.
QTabWidget* hiddenTabs(const char* name)
{
    auto* tabs = named(new QTabWidget, name);
    tabs->tabBar()->hide();
    tabs->setDocumentMode(true);
    return tabs;
}

} // namespace

// spSkinPC1 and dlyhname are read from accountPage in this list, which works because accountPage
// is declared before them and members are initialized in declaration order.
TLocalConfigPage::TLocalConfigPage(QWidget* parent)
    : QWidget(parent), spSkinButton34(namedButton("spSkinButton34", QStringLiteral("登录帐户管理"))),
      spSkinButton35(namedButton("spSkinButton35", QStringLiteral("系统参数设置"))),
      FUNCard(namedButton("FUNCard", QStringLiteral("控制器功能设置"))), spSkinPC6(hiddenTabs("spSkinPC6")),
      accountPage(new TAccountPage), spSkinPC1(accountPage->spSkinPC1), dlyhname(accountPage->dlyhname),
      COMEdit2(named(new QComboBox, "COMEdit2")), dxqcom(named(new QLabel, "dxqcom")),
      spSkinButton9(namedButton("spSkinButton9", QStringLiteral("保存"))),
      spSkinButtonEx1(namedButton("spSkinButtonEx1", QStringLiteral("扫描串口,检查读写器是否已连接"))),
      sx1(named(new QCheckBox(QStringLiteral("物业使用CPU卡")), "sx1")),
      sx2(named(new QCheckBox(QStringLiteral("业主使用动态码")), "sx2")),
      makefunCard(namedButton("makefunCard", QStringLiteral("制卡")))
{
    setObjectName(QStringLiteral("spSkinTabSheet8"));

    // 系统配置
    COMEdit2->setEditable(false);
    auto* system = new QWidget;
    auto* sl = new QVBoxLayout(system);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(QStringLiteral("串口编号：")));
    portRow->addWidget(COMEdit2, 1);
    portRow->addWidget(spSkinButton9);
    sl->addLayout(portRow);
    sl->addWidget(dxqcom);
    // The notes point to the scan button "on the right", so it stands beside them.
    auto* notes = new QVBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("关于串口扫描的几点说明")));
    notes->addWidget(new QLabel(QStringLiteral("1.如果您使用的是windows 7 操作系统，请以管理员身份运行本软件。")));
    notes->addWidget(new QLabel(QStringLiteral("2.请确认读取器驱动已安装正确的情况下，点击右边扫描按钮。")));
    auto* scanRow = new QHBoxLayout;
    scanRow->addLayout(notes);
    scanRow->addStretch();
    scanRow->addWidget(spSkinButtonEx1, 0, Qt::AlignVCenter);
    sl->addLayout(scanRow);
    sl->addStretch();

    // 功能配置
    auto* functions = new QWidget;
    auto* fl = new QVBoxLayout(functions);
    fl->addWidget(sx1);
    fl->addWidget(sx2);
    fl->addWidget(makefunCard, 0, Qt::AlignLeft);
    fl->addStretch();

    // The order of these addTab calls fixes the indexes 0, 1 and 2 that the three buttons use.
    spSkinPC6->addTab(accountPage, QStringLiteral("帐户管理"));
    spSkinPC6->addTab(system, QStringLiteral("系统配置"));
    spSkinPC6->addTab(functions, QStringLiteral("功能配置"));
    // The page opens on 功能配置 (index 2), the same page FUNCard selects.
    spSkinPC6->setCurrentIndex(2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(spSkinButton34);
    buttons->addWidget(spSkinButton35);
    buttons->addWidget(FUNCard);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    // Stretch factor 1 gives the tab widget all spare width; the button column keeps its own size.
    layout->addWidget(spSkinPC6, 1);

    // Each button only switches the hidden tab widget's page.
    connect(spSkinButton34, &QPushButton::clicked, this, [this] { spSkinButton34Click(); });
    connect(spSkinButton35, &QPushButton::clicked, this, [this] { spSkinButton35Click(); });
    connect(FUNCard, &QPushButton::clicked, this, [this] { FUNCardClick(); });
}

void TLocalConfigPage::spSkinButton34Click() { spSkinPC6->setCurrentIndex(0); }
void TLocalConfigPage::spSkinButton35Click() { spSkinPC6->setCurrentIndex(1); }
void TLocalConfigPage::FUNCardClick() { spSkinPC6->setCurrentIndex(2); }
