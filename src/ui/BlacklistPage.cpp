// Page 黑名单.
#include "BlacklistPage.h"
#include "PictureButton.h"

#include "CardLists.h"
#include "ErrorGuard.h"
#include "HmdCardImage.h"
#include "MainUnit.h"
#include "ReportList.h"
#include "RollPanel.h"
#include "Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

const QString Hint = QStringLiteral("提示");

// Paints the tick box but leaves toggling to the page: a click on a row, box included, toggles
// the tick exactly once, through the selection change.
class RowTickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        return false;
    }
};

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
      HMDSearchtj(named(new QComboBox, "HMDSearchtj")), HMDSearchCon(named(new QLineEdit, "HMDSearchCon")),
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
    connect(spSkinListViewKZQ, &ReportList::rowClicked, this,
            ErrorGuard::guarded([this] { spSkinListViewKZQClick(); }));
    for (ReportList* list : {KZQYZlist, KZQHMDlist})
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                ErrorGuard::guarded([this] { KZQ(); }));
}

void TBlacklistPage::LoadHmdDevList()
{
    KZQYZlist->items().clear();
    KZQHMDlist->items().clear();
    fillList(spSkinListViewKZQ, ::LoadHmdDevList());
}

std::optional<HmdElevator> TBlacklistPage::selectedElevator() const
{
    const int row = spSkinListViewKZQ->selectedRow();
    if (row < 0)
        return std::nullopt;
    return HmdElevator{spSkinListViewKZQ->items().cell(row, 0), spSkinListViewKZQ->items().cell(row, 1)};
}

void TBlacklistPage::spSkinListViewKZQClick()
{
    const auto elevator = selectedElevator();
    if (!elevator)
        return;
    ElevatorOwners owners = LoadElevatorOwners(elevator->controlName);
    fillList(KZQYZlist, std::move(owners.valid));
    fillList(KZQHMDlist, std::move(owners.blacklisted));
}

void TBlacklistPage::KZQ()
{
    for (ReportList* list : {KZQYZlist, KZQHMDlist}) {
        const int row = list->selectedRow();
        if (row < 0)
            continue;
        list->items().setChecked(row, !list->items().isChecked(row));
        list->clearSelectionAll();
    }
}

void TBlacklistPage::refreshhmdKZQClick()
{
    KZQYZlist->items().clear();
    const auto elevator = selectedElevator();
    if (!elevator)
        return;
    fillList(KZQYZlist, std::move(LoadElevatorOwners(elevator->controlName).valid));
}

void TBlacklistPage::spSkinButton17Click()
{
    const QString text = HMDSearchCon->text();
    if (text.isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选输入") + HMDSearchtj->currentText() + u'!', Hint,
                                MsgType::Information, mbOK);
        return;
    }
    const auto elevator = selectedElevator();
    if (!elevator) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选选择一部电梯!"), Hint, MsgType::Information, mbOK);
        return;
    }
    fillList(KZQYZlist, SearchElevatorOwners(elevator->controlName, HMDSearchtj->currentIndex(), text));
}

void TBlacklistPage::spSkinButton40Click()
{
    ReportModel& owners = KZQYZlist->items();
    ReportModel& blacklist = KZQHMDlist->items();
    std::vector<int> ticked;
    for (int r = 0; r < owners.rowCount(); ++r)
        if (owners.isChecked(r))
            ticked.push_back(r);
    // One card carries 88 numbers: the blacklist may not grow past them.
    if (int(ticked.size()) + blacklist.rowCount() > HmdCardCapacity) {
        m_main.spsm1.MessageDlg(QStringLiteral("黑名单数量超出上限!"), Hint, MsgType::Information, mbOK);
        return;
    }
    if (owners.rowCount() == 0) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选中一部电梯!"), Hint, MsgType::Information, mbOK);
        return;
    }
    // Last ticked first: the new rows stand in the blacklist in reverse list order.
    for (auto it = ticked.rbegin(); it != ticked.rend(); ++it)
        appendCopy(owners, *it, blacklist);

    const auto undo = [&] {
        for (size_t i = 0; i < ticked.size(); ++i)
            blacklist.removeRowAt(blacklist.rowCount() - 1);
        for (int r : ticked)
            owners.setChecked(r, false);
    };
    const auto elevator = selectedElevator();
    int result = -1;
    try {
        result = MakeHmdCard(m_host, elevator ? &*elevator : nullptr, cardListRows(blacklist));
    } catch (...) {
        undo();
        m_main.operationView().setProgress(0);
        throw;
    }
    if (result != crOk) {
        undo();
        return;
    }
    for (auto it = ticked.rbegin(); it != ticked.rend(); ++it)
        owners.removeRowAt(*it);
}

void TBlacklistPage::spSkinButton41Click()
{
    WhiteListMoveCount = 0;
    ReportModel& owners = KZQYZlist->items();
    ReportModel& blacklist = KZQHMDlist->items();
    if (blacklist.rowCount() == 0) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选中一部电梯!"), Hint, MsgType::Information, mbOK);
        return;
    }
    for (int r = blacklist.rowCount() - 1; r >= 0; --r) {
        if (!blacklist.isChecked(r))
            continue;
        ++WhiteListMoveCount;
        appendCopy(blacklist, r, owners);
        blacklist.removeRowAt(r);
    }

    // Back to the end of the blacklist, in their old order, unticked.
    const auto undo = [&] {
        for (int i = 0; i < WhiteListMoveCount; ++i) {
            const int last = owners.rowCount() - 1;
            appendCopy(owners, last, blacklist);
            owners.removeRowAt(last);
        }
    };
    const auto elevator = selectedElevator();
    int result = -1;
    try {
        result = MakeHmdCardRestore(m_host, elevator ? &*elevator : nullptr, cardListRows(blacklist), cardListRows(owners));
    } catch (...) {
        undo();
        m_main.operationView().setProgress(0);
        throw;
    }
    if (result != crOk)
        undo();
}
