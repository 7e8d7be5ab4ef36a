// Page 用户卡.
#include "OwnerPage.h"

#include "DataModule.h"
#include "ErrorGuard.h"
#include "Forms.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "ModifyzinfoForm.h"
#include "PictureButton.h"
#include "ReportList.h"
#include "Rights.h"
#include "RollPanel.h"
#include "UserCardFlow.h"
#include "Widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Hint = QStringLiteral("提示");

// The search conditions, in item order, and the column each compares.
const char* const SearchColumns[] = {"卡号", "姓名", "住址"};

} // namespace

TOwnerPage::TOwnerPage(TMainForm& main, QWidget* parent)
    : QWidget(parent), spSkinExPanel5(new RollPanel(QStringLiteral("spSkinExPanel5"), QStringLiteral("搜索"))),
      searchtj(named(new QComboBox, "searchtj")), searchcon(namedEdit("searchcon")),
      spSkinButton1(makePictureButton("spSkinButton1", QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView,
                                      QStringLiteral("搜索"))),
      spSkinButton2(makePictureButton("spSkinButton2", QStringLiteral("view-refresh"), QStyle::SP_BrowserReload,
                                      QStringLiteral("刷新"))),
      spSkinExPanel2(new RollPanel(QStringLiteral("spSkinExPanel2"), QStringLiteral("用户卡列表"))),
      spSkinButtonAddyz(namedButton("spSkinButtonAddyz", QStringLiteral("添加"))),
      spSkinButtonReEdityz(namedButton("spSkinButtonReEdityz", QStringLiteral("修改"))),
      spSkinButtonDELyz(namedButton("spSkinButtonDELyz", QStringLiteral("删除"))),
      spSkinButtonMakeyz(namedButton("spSkinButtonMakeyz", QStringLiteral("制卡"))),
      spSkinButton26(namedButton("spSkinButton26", QStringLiteral("快速制卡"))),
      spSkinListViewYZ(new ReportList(QStringLiteral("spSkinListViewYZ"),
                                      {QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("住址")})),
      spSkinExPanel3(new RollPanel(QStringLiteral("spSkinExPanel3"), QStringLiteral("用户信息"))),
      yzbasicinfo(named(new QTextEdit, "yzbasicinfo")), yzkzqinfo(named(new QListWidget, "yzkzqinfo")),
      lclb(named(new QListWidget, "lclb")), m_main(main), m_host(main)
{
    setObjectName(QStringLiteral("spSkinTabSheet7"));

    // The condition list is fixed; "姓名" is chosen from the start so a search works at once.
    for (const char* item : SearchColumns)
        searchtj->addItem(QString::fromUtf8(item));
    searchtj->setEditable(false);
    searchtj->setCurrentIndex(1);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("搜索条件")));
    search->addWidget(searchtj);
    search->addWidget(new QLabel(QStringLiteral("搜索内容")));
    search->addWidget(searchcon, 1);
    search->addWidget(spSkinButton1);
    search->addWidget(spSkinButton2);
    spSkinExPanel5->bodyLayout()->addLayout(search);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {spSkinButtonAddyz, spSkinButtonReEdityz, spSkinButtonDELyz, spSkinButtonMakeyz, spSkinButton26})
        buttons->addWidget(b);
    buttons->addStretch();
    spSkinExPanel2->bodyLayout()->addLayout(buttons);
    spSkinListViewYZ->setGridLines(true);
    spSkinExPanel2->bodyLayout()->addWidget(spSkinListViewYZ, 1);

    yzbasicinfo->setReadOnly(true);
    yzkzqinfo->setSelectionMode(QAbstractItemView::SingleSelection);
    lclb->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* basic = new QGroupBox(QStringLiteral("基本信息"));
    (new QVBoxLayout(basic))->addWidget(yzbasicinfo);
    auto* lifts = new QGroupBox(QStringLiteral("可用电梯及楼层"));
    auto* liftLayout = new QVBoxLayout(lifts);
    liftLayout->addWidget(new QLabel(QStringLiteral("可用电梯：")));
    liftLayout->addWidget(yzkzqinfo);
    liftLayout->addWidget(new QLabel(QStringLiteral("可用楼层：")));
    liftLayout->addWidget(lclb);
    spSkinExPanel3->bodyLayout()->addWidget(basic);
    spSkinExPanel3->bodyLayout()->addWidget(lifts);

    auto* left = new QVBoxLayout;
    left->addWidget(spSkinExPanel5);
    left->addWidget(spSkinExPanel2, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addWidget(spSkinExPanel3, 1);

    connectControls();
}

void TOwnerPage::connectControls()
{
    const auto on = [this](QPushButton* button, void (TOwnerPage::*handler)()) {
        connect(button, &QPushButton::clicked, this, ErrorGuard::guarded([this, handler] { (this->*handler)(); }));
    };
    on(spSkinButton1, &TOwnerPage::spSkinButton1Click);
    on(spSkinButton2, &TOwnerPage::spSkinButton2Click);
    on(spSkinButtonAddyz, &TOwnerPage::spSkinButtonAddyzClick);
    on(spSkinButtonReEdityz, &TOwnerPage::spSkinButtonReEdityzClick);
    on(spSkinButtonDELyz, &TOwnerPage::spSkinButtonDELyzClick);
    on(spSkinButtonMakeyz, &TOwnerPage::spSkinButtonMakeyzClick);
    on(spSkinButton26, &TOwnerPage::spSkinButton26Click);
    // The detail pane follows the selected owner however the selection moved (click, keys, drag,
    // the program), so 修改, 删除 and 制卡 act on the owner it shows; a click on the owner already
    // selected shows the stored data again.
    for (auto signal : {&ReportList::selectionMoved, &ReportList::selectedRowClicked})
        connect(spSkinListViewYZ, signal, this, ErrorGuard::guarded([this] { spSkinListView1OnClick(); }));
    // The floors follow the elevator chosen by mouse or keyboard.
    connect(yzkzqinfo, &QListWidget::itemClicked, this, ErrorGuard::guarded([this] { yzkzqinfoListBoxClick(); }));
    connect(yzkzqinfo, &QListWidget::currentRowChanged, this, ErrorGuard::guarded([this] { yzkzqinfoListBoxClick(); }));
}

void TOwnerPage::clearDetails()
{
    m_details = {};
    yzbasicinfo->clear();
    yzkzqinfo->clear();
    lclb->clear();
}

void TOwnerPage::LoadUserList()
{
    OwnerList list = ::LoadUserList();
    spSkinListViewYZ->items().setRows(std::move(list.rows), std::move(list.rowIds));
    clearDetails();
}

void TOwnerPage::refreshOwner(const QString& cardNo)
{
    clearDetails();
    const auto owner = DM4->yuserADO.findFirst({{QStringLiteral("卡号"), cardNo}});
    ReportModel& rows = spSkinListViewYZ->items();
    // A list row of that number whose owner row was deleted elsewhere leaves the list, as a full
    // reload would drop it.
    std::vector<bool> gone(size_t(rows.rowCount()), false);
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.cell(r, 0) == cardNo)
            gone[size_t(r)] = rows.rowId(r) >= 0 ? !DM4->yuserADO.findByRowId(rows.rowId(r)) : !owner;
    if (std::find(gone.begin(), gone.end(), true) != gone.end())
        rows.removeRows(gone);
    if (!owner)
        return;
    int row = rows.findRowId(owner->rowId());
    for (int r = 0; row < 0 && r < rows.rowCount(); ++r)
        if (rows.rowId(r) < 0 && rows.cell(r, 0) == cardNo)
            row = r;
    if (row >= 0)
        rows.setRow(row, {owner->value(u"卡号"), owner->value(u"姓名"), owner->value(u"住址")});
}

void TOwnerPage::showDetails(const OwnerDetails& details)
{
    m_details = details;
    yzbasicinfo->setPlainText(details.basicLines.join(u'\n'));
    yzkzqinfo->clear();
    yzkzqinfo->addItems(details.elevators);
    lclb->clear();
    lclb->addItems(details.floors);
}

void TOwnerPage::ShowUserInfo()
{
    const int row = spSkinListViewYZ->selectedRow();
    if (row < 0)
        return;
    // A database that cannot be read leaves the pane empty, never showing the owner before.
    clearDetails();
    showDetails(ShowUserInfoOfRow(spSkinListViewYZ->items().rowId(row)));
    if (m_details.failed)
        m_main.spsm1.MessageDlg(QStringLiteral("用户信息有误,请更改！"), QStringLiteral("制卡提示"),
                                MsgType::Information, mbOK);
}

int TOwnerPage::selectedOwnerRow()
{
    const int row = spSkinListViewYZ->selectedRow();
    if (row < 0)
        m_main.spSkinMessage1.MessageDlg(QStringLiteral("请选中一条用户信息!"), Hint, MsgType::Information, mbOK);
    return row;
}

void TOwnerPage::spSkinButton1Click()
{
    const QString condition = searchtj->currentText();
    const QString text = limitedText(*searchcon);
    if (text.isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("请先输入") + condition + u'!', Hint, MsgType::Information, mbOK);
        return;
    }
    spSkinListViewYZ->items().clear();
    const int item = searchtj->currentIndex();
    if (item < 0 || item >= int(std::size(SearchColumns)))
        return; // no condition chosen: nothing matches
    // Whole-text equality, as typed: no partial match, no trimming, letters as they are.
    std::vector<QStringList> rows;
    std::vector<qint64> rowIds;
    DM4->yuserADO.forEach({{QString::fromUtf8(SearchColumns[item]), text}},
                          {QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("住址")},
                          [&](const Record& r) {
                              rows.push_back(r.values());
                              rowIds.push_back(r.rowId());
                          });
    spSkinListViewYZ->items().setRows(std::move(rows), std::move(rowIds));
}

void TOwnerPage::spSkinButton2Click() { LoadUserList(); }

void TOwnerPage::spSkinButtonAddyzClick()
{
    if (AyzinfoForm)
        m_main.dialogs().showModal(*AyzinfoForm);
    refreshAfterDialog([this] { ShowUserInfo(); });
}

void TOwnerPage::spSkinButtonReEdityzClick()
{
    const int row = selectedOwnerRow();
    if (row < 0)
        return;
    const qint64 rowId = spSkinListViewYZ->items().rowId(row);
    EditCardNo = spSkinListViewYZ->items().cell(row, 0);
    EditRowId = rowId;
    auto* dialog = qobject_cast<TModifyzinfoForm*>(ModifyzinfoForm);
    // An owner that is not there was not shown (the dialog said so): nothing to refresh.
    if (!dialog || !dialog->editOwner())
        return;
    const bool shown = refreshAfterDialog([&] {
        if (const auto owner = DM4->yuserADO.findByRowId(rowId))
            spSkinListViewYZ->items().setRow(
                row, {owner->value(u"卡号"), owner->value(u"姓名"), owner->value(u"住址")});
        ShowUserInfo();
    });
    if (!shown)
        clearDetails(); // not the owner as it was before the dialog
}

void TOwnerPage::spSkinButtonDELyzClick()
{
    if (refuseOperator(m_main.spsm1))
        return;
    const int row = selectedOwnerRow();
    if (row < 0)
        return;
    // Exactly the selected row: never the first row found again by its card-number text, which
    // may be another owner's ("007" beside "7", numbers with control characters, NULL).
    const auto owner = DM4->yuserADO.findByRowId(spSkinListViewYZ->items().rowId(row));
    const bool blacklisted = owner && owner->value(u"注销") == u"0";
    const QString question = blacklisted ? QStringLiteral("此用户已加入黑名单，确认删除此用户信息吗？")
                                         : QStringLiteral("确认要删除选中的用户信息吗?");
    if (m_main.spSkinMessage1.MessageDlg(question, Hint, MsgType::Information, mbYesNo) != mrYes)
        return;
    // Only the owner row goes: its card-issue records and storage addresses stay.
    if (owner)
        DM4->yuserADO.remove(*owner);
    // Nothing stays selected, as the cleared pane says: without a current row the list does not
    // select a neighbour of the removed row on its own.
    spSkinListViewYZ->selectionModel()->clear();
    clearDetails();
    spSkinListViewYZ->items().removeRowAt(row);
}

QString TOwnerPage::cardMadeLater() const
{
    return cardMadeLaterOn(m_main, this, QStringLiteral("选中该用户"), spSkinButtonMakeyz);
}

void TOwnerPage::spSkinButtonMakeyzClick()
{
    const int row = selectedOwnerRow();
    if (row >= 0)
        MakeUserCardOfRow(m_host, spSkinListViewYZ->items().rowId(row));
    m_main.operationView().setProgress(0);
}

void TOwnerPage::spSkinButton26Click()
{
    if (fastForm)
        m_main.dialogs().showModal(*fastForm);
    refreshAfterDialog([this] { ShowUserInfo(); });
}

void TOwnerPage::spSkinListView1OnClick()
{
    if (spSkinListViewYZ->selectedRow() >= 0)
        ShowUserInfo();
}

void TOwnerPage::yzkzqinfoListBoxClick()
{
    if (yzkzqinfo->count() == 0)
        return;
    const int entry = yzkzqinfo->currentRow();
    lclb->clear();
    if (entry < 0 || size_t(entry) >= m_details.entrySlots.size())
        return;
    const int slot = m_details.entrySlots[size_t(entry)];
    const QString& bits = m_details.UserFloorBits[size_t(slot - 1)];
    if (!bits.isEmpty())
        lclb->addItems(floorListing(bits, m_details.UserTopFloor[size_t(slot - 1)]));
}
