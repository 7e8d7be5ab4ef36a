// Page 楼层管控.
#include "FloorControlPage.h"

#include "CheckListBox.h"
#include "ErrorGuard.h"
#include "FloorControlCards.h"
#include "OwnerDialogSupport.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

using OwnerDialogSupport::timeEdit;

// A range box ticks or unticks its items with its own state; nothing else in the list changes.
void bindRange(QCheckBox* box, CheckListBox* list, int first, int last)
{
    // The slot is connected to clicked, which setChecked does not emit. A range is ticked or
    // unticked only when the user clicks the box.
    QObject::connect(box, &QCheckBox::clicked, list, [list, first, last](bool on) {
        list->setRangeChecked(first, last, on);
    });
}

// Wraps a floor list in a 楼层选择 group box; each tab uses one.
QGroupBox* floorPanel(CheckListBox* list)
{
    auto* panel = new QGroupBox(QStringLiteral("楼层选择"));
    (new QVBoxLayout(panel))->addWidget(list);
    return panel;
}

} // namespace

// The timed tab's hours default to 1:00 through 23:59. Each tab has its own floor list and its own
// range and 公共层 boxes.
TFloorControlPage::TFloorControlPage(TMainForm& main, QWidget* parent)
    : QWidget(parent), tabs(named(new QTabWidget, "spSkinPageControl3")),
      ljlc(new CheckListBox(QStringLiteral("ljlc"), floorItemTexts(), 10)),
      spSkinCheckRadioBox1(named(new QCheckBox(QStringLiteral("1-40层")), "spSkinCheckRadioBox1")),
      spSkinCheckRadioBox2(named(new QCheckBox(QStringLiteral("41-80层")), "spSkinCheckRadioBox2")),
      mainfloor(named(new QCheckBox(QStringLiteral("公共层")), "mainfloor")),
      tishitest(named(new QLabel(QStringLiteral("注：勾选的楼层为开放楼层，用户无需刷卡即可使用，未勾选的楼层为受控楼层，"
                                                "用户刷卡才能使用该楼层")),
                      "tishitest")),
      spSkinButton27(namedButton("spSkinButton27", QStringLiteral("制作管控卡"))),
      weekGB(named(new QGroupBox(QStringLiteral("星期和时段设置")), "weekGB")),
      Yzstime(timeEdit("Yzstime", QTime(1, 0))), Yzetime(timeEdit("Yzetime", QTime(23, 59))),
      Yzweek(new CheckListBox(QStringLiteral("Yzweek"), weekdayItemTexts(), 7)),
      lc(new CheckListBox(QStringLiteral("lc"), floorItemTexts(), 10)),
      allselect(named(new QCheckBox(QStringLiteral("1-40层")), "allselect")),
      sel41(named(new QCheckBox(QStringLiteral("41-80层")), "sel41")),
      Tmainfloor(named(new QCheckBox(QStringLiteral("公共层")), "Tmainfloor")),
      spSkinButton39(namedButton("spSkinButton39", QStringLiteral("制作定时管控卡"))), m_host(main)
{
    setObjectName(QStringLiteral("spSkinTabSheet24"));
    tabs->addTab(buildImmediateTab(), QStringLiteral("立即管控卡"));
    tabs->addTab(buildTimedTab(), QStringLiteral("定时管控卡"));
    (new QVBoxLayout(this))->addWidget(tabs);

    // Indexes 0–39 and 40–79 are the list positions under the 1-40层 and 41-80层 labels. Each tab's
    // boxes change only that tab's list.
    bindRange(spSkinCheckRadioBox1, ljlc, 0, 39);
    bindRange(spSkinCheckRadioBox2, ljlc, 40, 79);
    bindRange(allselect, lc, 0, 39);
    bindRange(sel41, lc, 40, 79);
    connect(spSkinButton27, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton27Click(); }));
    connect(spSkinButton39, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton39Click(); }));
}

QWidget* TFloorControlPage::buildImmediateTab()
{
    auto* tab = named(new QWidget, "spSkinTabSheet25");
    // The note is drawn in red and wraps to the tab's width.
    tishitest->setStyleSheet(QStringLiteral("color: red;"));
    tishitest->setWordWrap(true);
    auto* options = new QHBoxLayout;
    // The casts give the initializer list a single element type, QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(spSkinCheckRadioBox1), static_cast<QWidget*>(spSkinCheckRadioBox2),
                       static_cast<QWidget*>(mainfloor)})
        options->addWidget(w);
    options->addStretch();
    options->addWidget(spSkinButton27);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(floorPanel(ljlc));
    layout->addLayout(options);
    layout->addWidget(tishitest);
    layout->addStretch();
    return tab;
}

// The 星期和时段设置 group sits above the floor list, so times and weekdays are read from weekGB's
// children.
QWidget* TFloorControlPage::buildTimedTab()
{
    auto* tab = named(new QWidget, "spSkinTabSheet26");
    auto* times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("起始时间：")));
    times->addWidget(Yzstime);
    times->addSpacing(24);
    times->addWidget(new QLabel(QStringLiteral("截止时间：")));
    times->addWidget(Yzetime);
    times->addStretch();
    auto* week = new QHBoxLayout;
    week->addWidget(new QLabel(QStringLiteral("星期限制：")));
    week->addWidget(Yzweek);
    week->addStretch();
    auto* weekLayout = new QVBoxLayout(weekGB);
    weekLayout->addLayout(times);
    weekLayout->addLayout(week);

    auto* options = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(allselect), static_cast<QWidget*>(sel41),
                       static_cast<QWidget*>(Tmainfloor)})
        options->addWidget(w);
    options->addStretch();
    options->addWidget(spSkinButton39);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(weekGB);
    layout->addWidget(floorPanel(lc));
    layout->addLayout(options);
    layout->addStretch();
    return tab;
}

void TFloorControlPage::spSkinButton27Click()
{
    // The immediate card takes the ticked (open) floors and whether 公共层 is ticked.
    MakeImmediateCard(m_host, ljlc->ticks<FloorTicks>(), mainfloor->isChecked());
}

void TFloorControlPage::spSkinButton39Click()
{
    // The timed card is built from the ticked weekdays, the start and end times, and the ticked
    // floors of lc.
    TimedCardChoice choice;
    choice.weekdays = Yzweek->ticks<WeekdayTicks>();
    choice.start = Yzstime->time();
    choice.end = Yzetime->time();
    choice.floors = lc->ticks<FloorTicks>();
    MakeTimedCard(m_host, choice);
}
