// Dialog 选择电梯及设置楼层.
#include "FloorsetForm.h"

#include "Conversions.h"
#include "ErrorGuard.h"
#include "FloorItemList.h"
#include "MainUnit.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The column order matches the fields of ElevatorChoice in setElevators and the strings passed to
// storeInFreeSlot.
enum DevColumn { ColName, ColNo, ColUnder, ColTop };

} // namespace

TfloorsetForm::TfloorsetForm(TMainForm& main, QWidget* parent)
    : QDialog(parent),
      spSkinStdLabel1(named(new QLabel(QStringLiteral("请先在左侧选择一部电梯，然后在右侧")), "spSkinStdLabel1")),
      spSkinStdLabel2(named(new QLabel(QStringLiteral("选择所要勾选的楼层，最后单击添加按钮！")), "spSkinStdLabel2")),
      devinfolist(named(new QTreeWidget, "devinfolist")), lc(named(new QListWidget, "lc")),
      spSkinCheckBox1(named(new QCheckBox(QStringLiteral("全选")), "spSkinCheckBox1")),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("添加"))),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("取消"))), m_main(main)
{
    setObjectName(QStringLiteral("floorsetForm"));
    setWindowTitle(QStringLiteral("选择电梯及设置楼层"));

    devinfolist->setColumnCount(4);
    devinfolist->setHeaderLabels({QStringLiteral("电梯名称"), QStringLiteral("电梯编号"), QStringLiteral("地下楼层"),
                                  QStringLiteral("顶层楼层")});
    // Only the name column is visible. The hidden columns keep the number and floor counts so they
    // can be read back on selection and on 添加.
    for (int c : {ColNo, ColUnder, ColTop})
        devinfolist->setColumnHidden(c, true);
    devinfolist->setHeaderHidden(true);
    devinfolist->setRootIsDecorated(false);
    devinfolist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    devinfolist->setSelectionBehavior(QAbstractItemView::SelectRows);
    devinfolist->setSelectionMode(QAbstractItemView::SingleSelection);
    devinfolist->setFixedWidth(180);

    FloorItemList::setUp(*lc);

    auto* lifts = named(new QGroupBox(QStringLiteral("电梯列表")), "spSkinGroupBox2");
    (new QVBoxLayout(lifts))->addWidget(devinfolist);
    auto* floors = named(new QGroupBox(QStringLiteral("楼层设置")), "spSkinGroupBox1");
    (new QVBoxLayout(floors))->addWidget(lc);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lifts);
    lists->addWidget(floors, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spSkinStdLabel1);
    layout->addWidget(spSkinStdLabel2);
    layout->addLayout(lists, 1);
    layout->addLayout(FloorItemList::buttonRow(*this));

    // itemSelectionChanged also fires for keyboard selection, so the floors follow any change of
    // elevator.
    connect(devinfolist, &QTreeWidget::itemSelectionChanged, this, ErrorGuard::guarded([this] { devinfolistClick(); }));
}

void TfloorsetForm::setElevators(const std::vector<ElevatorChoice>& elevators)
{
    // With signals blocked, clearing and refilling do not fire devinfolistClick. The floor list
    // keeps its items until FormShow redraws them.
    const QSignalBlocker quiet(devinfolist);
    devinfolist->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(elevators.size()));
    for (const ElevatorChoice& e : elevators)
        items << new QTreeWidgetItem(QStringList{e.name, e.no, e.under, e.top});
    devinfolist->addTopLevelItems(items);
}

void TfloorsetForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ErrorGuard::run([this] { FormShow(); });
}

void TfloorsetForm::FormShow()
{
    spSkinCheckBox1->setChecked(false);
    // The 全选 box is unticked even when no elevator is offered.
    if (devinfolist->topLevelItemCount() == 0)
        return; // the floor list keeps what it showed
    {
        // The first elevator is selected with signals blocked, and its floors are drawn once by
        // the explicit call that follows.
        const QSignalBlocker quiet(devinfolist);
        devinfolist->setCurrentItem(devinfolist->topLevelItem(0));
    }
    showFloorsOfSelected();
}

void TfloorsetForm::showFloorsOfSelected()
{
    const QList<QTreeWidgetItem*> selected = devinfolist->selectedItems();
    if (selected.isEmpty())
        return;
    // The counts are stored as text in the hidden columns and turned into numbers with strToInt,
    // then floorCountOf.
    const int under = floorCountOf(strToInt(selected.first()->text(ColUnder)));
    const int top = floorCountOf(strToInt(selected.first()->text(ColTop)));
    FloorItemList::fill(*lc, top, under);
}

void TfloorsetForm::devinfolistClick()
{
    // The 全选 box is cleared even when the floors cannot be shown.
    const auto untick = qScopeGuard([this] { spSkinCheckBox1->setChecked(false); });
    showFloorsOfSelected();
}

void TfloorsetForm::spSkinCheckBox1Click()
{
    // tickAll skips items that are not tickable, so floors past the card's 64 positions stay
    // unticked.
    FloorItemList::tickAll(*lc, spSkinCheckBox1->isChecked());
}

void TfloorsetForm::spSkinButton1Click()
{
    const QList<QTreeWidgetItem*> selected = devinfolist->selectedItems();
    if (selected.isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选中对应楼宇!"), QStringLiteral("警告"), MsgType::Warning, mbOK);
        return;
    }
    const QTreeWidgetItem& lift = *selected.first();
    const int top = floorCountOf(strToInt(lift.text(ColTop)));
    const int under = floorCountOf(strToInt(lift.text(ColUnder)));
    std::vector<int> ticked;
    // Only the first min(top+under, item count, FloorMaskItems) items are scanned, and positions
    // become the ticked indexes. For example, with top 10 and under 2, items 0–9 are 1层 to 10层 and
    // 10–11 are -1层 and -2层. Ticking 1层 and -1层 gives {0, 10}.
    const int listed = std::min({top + under, int(lc->count()), FloorMaskItems});
    for (int k = 0; k < listed; ++k)
        if (lc->item(k)->checkState() == Qt::Checked)
            ticked.push_back(k);
    // An elevator with no name ends the add silently and leaves the dialog open.
    if (lift.text(ColName).isEmpty())
        return;
    if (ticked.empty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("楼层不能为空,请添加!"), QStringLiteral("警告"), MsgType::Warning, mbOK);
        return;
    }
    // The choice goes into a free slot of lsdev, and accept() closes the dialog.
    // ElevatorSlotList::addElevator then refills its list from lsdev.
    storeInFreeSlot(lsdev, {lift.text(ColName), lift.text(ColNo), lift.text(ColUnder), lift.text(ColTop)}, top, under,
                    FloorMaskText(ticked));
    accept();
}

void TfloorsetForm::spSkinButton2Click() { reject(); }
