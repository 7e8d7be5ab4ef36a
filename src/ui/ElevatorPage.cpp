// Page 电梯编号.
#include "ElevatorPage.h"
#include "PictureButton.h"

#include "AdevForm.h"
#include "DeviceRecords.h"
#include "ErrorGuard.h"
#include "Forms.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "ModifdevForm.h"
#include "RollPanel.h"
#include "Widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Caption shared by this page's information and confirmation boxes.
const QString Hint = QStringLiteral("提示");

} // namespace

// Every member widget is created in the initializer list, so all pointers are valid before the
// layout code below places them. Once the layouts are installed, Qt reparents the widgets to this
// page.
TElevatorPage::TElevatorPage(TMainForm& main, QWidget* parent)
    : QWidget(parent), devinfolist(named(new QListWidget, "devinfolist")), devseacbb(named(new QComboBox, "devseacbb")),
      devseacon(namedEdit("devseacon")), spSkinButton14(namedButton("spSkinButton14", QString())),
      spSkinButton15(namedButton("spSkinButton15", QString())),
      spSkinButton22(namedButton("spSkinButton22", QStringLiteral("添加电梯"))),
      spSkinButton23(namedButton("spSkinButton23", QStringLiteral("修改电梯"))),
      spSkinButton24(namedButton("spSkinButton24", QStringLiteral("删除电梯"))),
      spSkinButton25(namedButton("spSkinButton25", QStringLiteral("制作电梯编号卡"))), m_main(main)
{
    setObjectName(QStringLiteral("spSkinTabSheet5"));

    // Icon mode with static movement and Adjust resizing shows the elevators as a grid that
    // reflows when the page resizes and cannot be dragged. The 110x76 grid cell leaves room for a
    // wrapped name under the 40x40 icon.
    devinfolist->setViewMode(QListView::IconMode);
    devinfolist->setMovement(QListView::Static);
    devinfolist->setResizeMode(QListView::Adjust);
    devinfolist->setWordWrap(true);
    devinfolist->setGridSize(QSize(110, 76));
    devinfolist->setIconSize(QSize(40, 40));
    devinfolist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    devinfolist->setSelectionMode(QAbstractItemView::SingleSelection);
    // With sorting on, items appear in text order however they are added, so search results and a
    // reload are sorted as well.
    devinfolist->setSortingEnabled(true);

    devseacbb->addItems({QStringLiteral("楼宇名称"), QStringLiteral("设备编号")});
    devseacbb->setPlaceholderText(QStringLiteral("设置卡编号"));
    // No criterion is chosen at first, so the placeholder shows. A search does nothing until the
    // user picks one, because spSkinButton14Click returns on index -1.
    devseacbb->setCurrentIndex(-1);
    setPicture(*spSkinButton14, QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView, QStringLiteral("搜索"));
    setPicture(*spSkinButton15, QStringLiteral("view-refresh"), QStyle::SP_BrowserReload, QStringLiteral("刷新"));

    auto* search = new RollPanel(QStringLiteral("spSkinExPanel4"), QStringLiteral("搜索"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("搜索条件")));
    searchRow->addWidget(devseacbb);
    searchRow->addWidget(new QLabel(QStringLiteral("搜索内容")));
    searchRow->addWidget(devseacon, 1);
    searchRow->addWidget(spSkinButton14);
    searchRow->addWidget(spSkinButton15);
    search->bodyLayout()->addLayout(searchRow);

    auto* lifts = new RollPanel(QStringLiteral("spSkinExPanel6"), QStringLiteral("设备列表"));
    lifts->bodyLayout()->addWidget(devinfolist);

    auto* actions = new RollPanel(QStringLiteral("spSkinExPanel7"), QStringLiteral("操作面板"));
    for (QPushButton* b : {spSkinButton22, spSkinButton23, spSkinButton24, spSkinButton25})
        actions->bodyLayout()->addWidget(b);
    actions->bodyLayout()->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(search);
    left->addWidget(lifts, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 4);
    layout->addWidget(actions, 1);

    // Binds a button to a member handler through a pointer-to-member, so each click runs that
    // handler inside ErrorGuard::guarded.
    const auto on = [this](QPushButton* button, void (TElevatorPage::*handler)()) {
        connect(button, &QPushButton::clicked, this, ErrorGuard::guarded([this, handler] { (this->*handler)(); }));
    };
    on(spSkinButton14, &TElevatorPage::spSkinButton14Click);
    on(spSkinButton15, &TElevatorPage::spSkinButton15Click);
    on(spSkinButton22, &TElevatorPage::spSkinButton22Click);
    on(spSkinButton23, &TElevatorPage::spSkinButton23Click);
    on(spSkinButton24, &TElevatorPage::spSkinButton24Click);
    on(spSkinButton25, &TElevatorPage::spSkinButton25Click);
}

// Each item stores its row id under Qt::UserRole. Modify and delete read the id back from there,
// not from the shown name, so two elevators with the same name stay apart.
void TElevatorPage::addElevatorItem(const QString& name, qint64 rowId)
{
    auto* item = new QListWidgetItem(pictureIcon(QStringLiteral("go-up"), QStyle::SP_ArrowUp), name);
    item->setData(Qt::UserRole, rowId);
    devinfolist->addItem(item);
}

void TElevatorPage::LoadDevList()
{
    // This calls the free function ::LoadDevList, not this member. It only appends, so a caller
    // clears the list first, as refresh does; otherwise items would be doubled.
    for (const DeviceListRow& lift : ::LoadDevList())
        addElevatorItem(lift.name, lift.rowId);
}

qint64 TElevatorPage::selectedRowId() const
{
    const QList<QListWidgetItem*> selected = devinfolist->selectedItems();
    // Single selection means at most one item is selected, so first() is the selection. Its row id
    // comes back from UserRole.
    return selected.isEmpty() ? -1 : selected.first()->data(Qt::UserRole).toLongLong();
}

QString TElevatorPage::selectedName() const
{
    const QList<QListWidgetItem*> selected = devinfolist->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// Shared guard for the modify and delete handlers.
bool TElevatorPage::requireSelection()
{
    if (!devinfolist->selectedItems().isEmpty())
        return true;
    m_main.spsm1.MessageDlg(QStringLiteral("请选择一部电梯"), Hint, MsgType::Information, mbOK);
    return false;
}

void TElevatorPage::spSkinButton14Click()
{
    // Index 0 searches column ControlName and index 1 searches ControlNo. An index of -1 or empty
    // text ends the search with the list untouched.
    const int criterion = devseacbb->currentIndex();
    const QString text = limitedText(*devseacon);
    if (criterion < 0 || text.isEmpty())
        return;
    const QString column = criterion == 0 ? QStringLiteral("ControlName") : QStringLiteral("ControlNo");
    // Whole-text equality; every elevator that shares a number is listed.
    const std::vector<DeviceListRow> found = findDevices(column, text);
    // When nothing matches, the list keeps what it showed instead of going empty.
    if (found.empty())
        return;
    devinfolist->clear();
    for (const DeviceListRow& lift : found)
        addElevatorItem(lift.name, lift.rowId);
}

// Refresh clears the list and reloads every elevator, which also drops a search filter.
void TElevatorPage::spSkinButton15Click()
{
    devinfolist->clear();
    LoadDevList();
}

// The add dialog opens only when AdevForm is a TAdevForm; otherwise the click does nothing. The
// list is not reloaded here.
void TElevatorPage::spSkinButton22Click()
{
    if (auto* dialog = qobject_cast<TAdevForm*>(AdevForm))
        dialog->showProposed();
}

// requireSelection has already passed, so the id handed to the modify dialog is never -1.
void TElevatorPage::spSkinButton23Click()
{
    if (!requireSelection())
        return;
    if (auto* dialog = qobject_cast<TModifdevForm*>(ModifdevForm))
        dialog->editRow(selectedRowId());
}

void TElevatorPage::spSkinButton24Click()
{
    if (!requireSelection())
        return;
    // Answering no, or anything other than mrYes, leaves both the record and the list item as they
    // were.
    if (m_main.spSkinMessage1.MessageDlg(QStringLiteral("确认要删除选中的电梯吗?"), Hint, MsgType::Information,
                                         mbYesNo) != mrYes)
        return;
    // Only the elevator row goes; owners naming it keep the name.
    QListWidgetItem* item = devinfolist->selectedItems().first();
    // The item is removed only when DeleteDevice reports success. A failed delete keeps the
    // elevator shown.
    if (DeleteDevice(item->data(Qt::UserRole).toLongLong()))
        delete item;
}

void TElevatorPage::spSkinButton25Click()
{
    // A selection with an empty name, or tishiform being null, shows nothing at all.
    if (devinfolist->selectedItems().isEmpty())
        m_main.spsm1.MessageDlg(QStringLiteral("请选中一部电梯！"), QStringLiteral("制卡提示"), MsgType::Information,
                                mbOK);
    else if (!selectedName().isEmpty() && tishiform)
        m_main.dialogs().showModal(*tishiform);
    // The progress bar is reset on every path, after any modal dialog has closed.
    m_main.ProgressBar1->setValue(0);
}
