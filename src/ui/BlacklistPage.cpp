// Page 黑名单.
#include "BlacklistPage.h"
#include "PictureButton.h"

#include "CardLists.h"
#include "ErrorGuard.h"
#include "HmdCardImage.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "ReportList.h"
#include "RollPanel.h"
#include "Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString Hint = QStringLiteral("提示");

// Paints the tick box but never toggles it itself: OperatorTicks does, once per click.
class RowTickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        return false;
    }
};

// Turns the operator's own actions on a ticked list into tick toggles: a left click pressed and
// released on the same row (tick box or text) toggles that row once, Space toggles the current
// row. Selection and the current row follow the usual rules (arrow keys, clicks) and never touch
// a tick, so the rows the page itself moves, removes, reloads or finds keep the ticks they had.
class OperatorTicks : public QObject {
public:
    OperatorTicks(ReportList* list, std::function<void(int row)> toggle)
        : QObject(list), m_list(list), m_viewport(list->viewport()), m_toggle(std::move(toggle))
    {
        list->installEventFilter(this);
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared by address only: events still arrive while the list is being destroyed, when it
        // can no longer be asked for its viewport.
        if (watched == m_viewport)
            mouse(event);
        else if (watched == m_list && event->type() == QEvent::KeyPress)
            return key(static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    void mouse(QEvent* event)
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return;
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton)
            return;
        const QModelIndex at = m_list->indexAt(m->position().toPoint());
        if (type != QEvent::MouseButtonRelease) {
            // The second press of a double click is a click of its own.
            m_pressed = at.siblingAtColumn(0);
            return;
        }
        const bool sameRow = m_pressed.isValid() && at.isValid() && at.row() == m_pressed.row();
        m_pressed = QPersistentModelIndex();
        if (sameRow)
            m_toggle(at.row());
    }

    bool key(const QKeyEvent* event)
    {
        if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Select)
            return false;
        // A held key toggles once, not back and forth.
        const QModelIndex current = m_list->currentIndex();
        if (!event->isAutoRepeat() && current.isValid())
            m_toggle(current.row());
        return true;
    }

    ReportList* m_list;
    QObject* m_viewport;
    std::function<void(int)> m_toggle;
    QPersistentModelIndex m_pressed; // follows its row when rows before it go
};

// The database rows behind the ticked rows of a list.
QSet<qint64> tickedRowIds(const ReportModel& list)
{
    QSet<qint64> ids;
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.isChecked(r) && list.rowId(r) >= 0)
            ids.insert(list.rowId(r));
    return ids;
}

// Refills a list; a row that shows one of the database rows ticked before is ticked again.
void refill(ReportList* list, ListRows&& rows, const QSet<qint64>& ticked)
{
    fillList(list, std::move(rows));
    if (ticked.isEmpty())
        return;
    ReportModel& items = list->items();
    for (int r = 0; r < items.rowCount(); ++r)
        if (ticked.contains(items.rowId(r)))
            items.setChecked(r, true);
}

ReportList* ownerList(const char* name)
{
    auto* list = new ReportList(QString::fromLatin1(name), {QStringLiteral("卡号"), QStringLiteral("姓名")});
    list->items().setCheckable(true);
    list->setItemDelegate(new RowTickDelegate(list));
    return list;
}

} // namespace

TBlacklistPage::TBlacklistPage(TMainForm& main, QWidget* parent)
    : QWidget(parent), spSkinExPanel11(new RollPanel(QStringLiteral("spSkinExPanel11"), QStringLiteral("搜索"))),
      HMDSearchtj(named(new QComboBox, "HMDSearchtj")), HMDSearchCon(namedEdit("HMDSearchCon")),
      spSkinButton17(makePictureButton("spSkinButton17", QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView,
                                   QStringLiteral("搜索"))),
      refreshhmdKZQ(makePictureButton("refreshhmdKZQ", QStringLiteral("view-refresh"), QStyle::SP_BrowserReload, QStringLiteral("刷新"))),
      spSkinExPanel9(new RollPanel(QStringLiteral("spSkinExPanel9"), QStringLiteral("电梯列表"))),
      spSkinListViewKZQ(new ReportList(QStringLiteral("spSkinListViewKZQ"),
                                       {QStringLiteral("电梯编号"), QStringLiteral("电梯名称")})),
      KZQYZlist(ownerList("KZQYZlist")), KZQHMDlist(ownerList("KZQHMDlist")),
      spSkinButton40(namedButton("spSkinButton40", QStringLiteral("加入黑名单"))),
      spSkinButton41(namedButton("spSkinButton41", QStringLiteral("加入白名单"))),
      hintLabel(named(new QLabel(QStringLiteral(
                          "    若制作黑名单，请在电梯列表中选择一部所需电梯，然后在业主列表中选择所要加入黑名单的业主，"
                          "最后单击制作黑名单按钮即可；若制作白名单请先在电梯列表中选择一部所需电梯，然后在业主列表中"
                          "选择所要移出黑名单的业主，最后单击制作白名单按钮即可！")),
                      "spSkinStdLabel")),
      m_main(main), m_host(main)
{
    setObjectName(QStringLiteral("spSkinTabSheet2"));

    // The condition list is fixed; "姓名" is chosen from the start so a search works at once.
    HMDSearchtj->addItems({QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("住址")});
    HMDSearchtj->setEditable(false);
    HMDSearchtj->setCurrentIndex(1);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("搜索条件")));
    search->addWidget(HMDSearchtj);
    search->addWidget(new QLabel(QStringLiteral("搜索内容")));
    search->addWidget(HMDSearchCon, 1);
    search->addWidget(spSkinButton17);
    search->addWidget(refreshhmdKZQ);
    spSkinExPanel11->bodyLayout()->addLayout(search);
    spSkinExPanel9->bodyLayout()->addWidget(spSkinListViewKZQ, 1);

    auto* owners = new QGroupBox(QStringLiteral("业主列表"));
    (new QVBoxLayout(owners))->addWidget(KZQYZlist);
    auto* blacklist = new QGroupBox(QStringLiteral("黑名单"));
    (new QVBoxLayout(blacklist))->addWidget(KZQHMDlist);
    auto* lists = new QHBoxLayout;
    lists->addWidget(owners, 1);
    lists->addWidget(blacklist, 1);

    hintLabel->setWordWrap(true);
    auto* actions = new QHBoxLayout;
    actions->addWidget(spSkinButton40);
    actions->addWidget(spSkinButton41);
    actions->addWidget(hintLabel, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(spSkinExPanel11);
    right->addLayout(lists, 1);
    right->addLayout(actions);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(spSkinExPanel9, 1);
    layout->addLayout(right, 2);

    connectControls();
}

void TBlacklistPage::connectControls()
{
    onClick(spSkinButton17, this, &TBlacklistPage::spSkinButton17Click);
    onClick(refreshhmdKZQ, this, &TBlacklistPage::refreshhmdKZQClick);
    onClick(spSkinButton40, this, &TBlacklistPage::spSkinButton40Click);
    onClick(spSkinButton41, this, &TBlacklistPage::spSkinButton41Click);
    // The owner lists follow the selected elevator however the selection moved (click, keys,
    // drag, the program); a click on the elevator already selected lists its owners again.
    for (auto signal : {&ReportList::selectionMoved, &ReportList::selectedRowClicked})
        connect(spSkinListViewKZQ, signal, this, ErrorGuard::guarded([this] { spSkinListViewKZQClick(); }));
    for (ReportList* list : {KZQYZlist, KZQHMDlist})
        new OperatorTicks(list, [this, list](int row) { KZQ(list, row); });
}

void TBlacklistPage::LoadHmdDevList()
{
    m_listed.reset();
    KZQYZlist->items().clear();
    KZQHMDlist->items().clear();
    fillList(spSkinListViewKZQ, ::LoadHmdDevList());
}

std::optional<TBlacklistPage::ListedElevator> TBlacklistPage::selectedElevator() const
{
    const int row = spSkinListViewKZQ->selectedRow();
    if (row < 0)
        return std::nullopt;
    const ReportModel& items = spSkinListViewKZQ->items();
    return ListedElevator{items.rowId(row), {items.cell(row, 0), items.cell(row, 1)}};
}

const HmdElevator* TBlacklistPage::listedElevator() const
{
    const auto selected = selectedElevator();
    return selected && selected == m_listed ? &m_listed->elevator : nullptr;
}

void TBlacklistPage::spSkinListViewKZQClick()
{
    if (const auto elevator = selectedElevator())
        listOwnersOf(*elevator);
}

void TBlacklistPage::listOwnersOf(const ListedElevator& elevator)
{
    QSet<qint64> ownersTicked, blacklistTicked;
    if (m_listed == elevator) {
        ownersTicked = tickedRowIds(KZQYZlist->items());
        blacklistTicked = tickedRowIds(KZQHMDlist->items());
    } else {
        // Cleared first: should reading the owners fail, the lists show no elevator rather than
        // the one left behind.
        m_listed.reset();
        KZQYZlist->items().clear();
        KZQHMDlist->items().clear();
    }
    ElevatorOwners owners = LoadElevatorOwners(elevator.elevator.controlName);
    refill(KZQYZlist, std::move(owners.valid), ownersTicked);
    refill(KZQHMDlist, std::move(owners.blacklisted), blacklistTicked);
    m_listed = elevator;
}

void TBlacklistPage::KZQ(ReportList* list, int row)
{
    ReportModel& items = list->items();
    if (row >= 0 && row < items.rowCount())
        items.setChecked(row, !items.isChecked(row));
}

void TBlacklistPage::refreshhmdKZQClick()
{
    const HmdElevator* elevator = listedElevator();
    if (!elevator) {
        KZQYZlist->items().clear();
        return;
    }
    // Owners still listed after the reload keep their ticks.
    refill(KZQYZlist, std::move(LoadElevatorOwners(elevator->controlName).valid),
           tickedRowIds(KZQYZlist->items()));
}

void TBlacklistPage::spSkinButton17Click()
{
    const QString text = limitedText(*HMDSearchCon);
    if (text.isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选输入") + HMDSearchtj->currentText() + u'!', Hint,
                                MsgType::Information, mbOK);
        return;
    }
    const HmdElevator* elevator = listedElevator();
    if (!elevator) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选选择一部电梯!"), Hint, MsgType::Information, mbOK);
        return;
    }
    refill(KZQYZlist, SearchElevatorOwners(elevator->controlName, HMDSearchtj->currentIndex(), text),
           tickedRowIds(KZQYZlist->items()));
}

void TBlacklistPage::spSkinButton40Click()
{
    ReportModel& owners = KZQYZlist->items();
    ReportModel& blacklist = KZQHMDlist->items();
    // The card carries the blacklist and after it the ticked owners, last ticked first. No row
    // moves before the card is written and the flags are stored: however else the click ends (a
    // refusal, a busy database, a failed write, a value that does not convert), both lists keep
    // their rows, their order and the operator's ticks.
    const TickedMove move = planTickedMove(owners, blacklist);
    // The blacklist may not grow past what the card carries on the configured sectors.
    if (!BlacklistFitsCard(m_host, BlacklistCard::Owner, qsizetype(move.to.size())))
        return;
    if (owners.rowCount() == 0) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选中一部电梯!"), Hint, MsgType::Information, mbOK);
        return;
    }
    MakeHmdCard(m_host, listedElevator(), move.to, [&] { moveTicked(move, owners, blacklist); });
}

void TBlacklistPage::spSkinButton41Click()
{
    ReportModel& owners = KZQYZlist->items();
    ReportModel& blacklist = KZQHMDlist->items();
    if (blacklist.rowCount() == 0) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选中一部电梯!"), Hint, MsgType::Information, mbOK);
        return;
    }
    // The card carries what stays on the blacklist; the owners valid afterwards are the listed
    // ones and the ticked blacklist rows, last ticked first. As with 加入黑名单, the rows move
    // only once the card is written and the flags are stored.
    const TickedMove move = planTickedMove(blacklist, owners);
    // What stays must fit the card too (the list shrinks, but may have been longer than the card
    // carries to begin with).
    if (!BlacklistFitsCard(m_host, BlacklistCard::Owner, qsizetype(move.from.size())))
        return;
    MakeHmdCardRestore(m_host, listedElevator(), move.from, move.to,
                       [&] { moveTicked(move, blacklist, owners); });
}
