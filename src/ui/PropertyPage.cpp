// Page 物业卡.
#include "PropertyPage.h"
#include "PictureButton.h"

#include "ErrorGuard.h"
#include "Forms.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "ModifywyForm.h"
#include "ReportList.h"
#include "Rights.h"
#include "RollPanel.h"
#include "Widgets.h"
#include "WyCardFlow.h"
#include "ZxwuyeForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Title of every message box this page shows.
const QString Hint = QStringLiteral("提示");

// The search conditions, in item order; each compares the wuyecard column of the same name
// except the name, which compares 持卡人姓名.
const char* const SearchItems[] = {"卡号", "持卡人姓名", "所属部门"};
// Indexed by the combo's currentIndex in spSkinButton8Click, so it must keep the length and order
// of SearchItems.
const char* const SearchColumns[] = {"卡号", "持卡人姓名", "所属部门"};

} // namespace

TPropertyPage::TPropertyPage(TMainForm& main, QWidget* parent)
    : QWidget(parent), spSkinExPanel21(new RollPanel(QStringLiteral("spSkinExPanel21"), QStringLiteral("搜索"))),
      wysearchtj(named(new QComboBox, "wysearchtj")), wysearchcon(namedEdit("wysearchcon")),
      spSkinButton8(namedButton("spSkinButton8", QString())), spSkinButton36(namedButton("spSkinButton36", QString())),
      operationPanel(new RollPanel(QStringLiteral("operationPanel"), QStringLiteral("操作面板"))),
      spSkinButtonAddwy(namedButton("spSkinButtonAddwy", QStringLiteral("添加物业卡信息"))),
      spSkinButtonReEditwy(namedButton("spSkinButtonReEditwy", QStringLiteral("修改物业卡信息"))),
      spSkinButtonDELwy(namedButton("spSkinButtonDELwy", QStringLiteral("删除物业卡信息"))),
      spSkinButton44(namedButton("spSkinButton44", QStringLiteral("制作物业卡"))),
      spSkinButtonMakeWY(namedButton("spSkinButtonMakeWY", QStringLiteral("注销撤销物业卡"))),
      listPanel(new RollPanel(QStringLiteral("listPanel"), QStringLiteral("物业卡列表"))),
      wuyelv(new ReportList(QStringLiteral("wuyelv"), wyCardListColumns())), m_main(main), m_host(main)
{
    setObjectName(QStringLiteral("spSkinTabSheet3"));

    for (const char* item : SearchItems)
        wysearchtj->addItem(QString::fromUtf8(item));
    wysearchtj->setEditable(false);
    // If SearchItems is reordered, this index no longer selects the name condition.
    wysearchtj->setCurrentIndex(1); // "持卡人姓名"
    // Search and refresh get empty captions, so the picture and tooltip are their only labels.
    setPicture(*spSkinButton8, QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView, QStringLiteral("搜索"));
    setPicture(*spSkinButton36, QStringLiteral("view-refresh"), QStyle::SP_BrowserReload, QStringLiteral("刷新"));
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("搜索条件")));
    search->addWidget(wysearchtj);
    search->addWidget(new QLabel(QStringLiteral("搜索内容")));
    search->addWidget(wysearchcon, 1);
    search->addWidget(spSkinButton8);
    search->addWidget(spSkinButton36);
    spSkinExPanel21->bodyLayout()->addLayout(search);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {spSkinButtonAddwy, spSkinButtonReEditwy, spSkinButtonDELwy, spSkinButton44, spSkinButtonMakeWY})
        buttons->addWidget(b);
    buttons->addStretch();
    operationPanel->bodyLayout()->addLayout(buttons);
    wuyelv->setGridLines(true);
    listPanel->bodyLayout()->addWidget(wuyelv, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spSkinExPanel21);
    layout->addWidget(operationPanel);
    layout->addWidget(listPanel, 1);

    // Connected last, once every button in the initializer list exists.
    connectControls();
}

void TPropertyPage::connectControls()
{
    // One helper serves all seven buttons: the member pointer is captured, and each click runs
    // inside ErrorGuard::guarded rather than being connected to the handler directly.
    const auto on = [this](QPushButton* button, void (TPropertyPage::*handler)()) {
        connect(button, &QPushButton::clicked, this, ErrorGuard::guarded([this, handler] { (this->*handler)(); }));
    };
    on(spSkinButton8, &TPropertyPage::spSkinButton8Click);
    on(spSkinButton36, &TPropertyPage::spSkinButton36Click);
    on(spSkinButtonAddwy, &TPropertyPage::spSkinButtonAddwyClick);
    on(spSkinButtonReEditwy, &TPropertyPage::spSkinButtonReEditwyClick);
    on(spSkinButtonDELwy, &TPropertyPage::spSkinButtonDELwyClick);
    on(spSkinButton44, &TPropertyPage::spSkinButton44Click);
    on(spSkinButtonMakeWY, &TPropertyPage::spSkinButtonMakeWYClick);
}

void TPropertyPage::LoadWyCardList()
{
    // The leading :: calls the free loader; the unqualified name would call this member again.
    WyCardList list = ::LoadWyCardList();
    // The list keeps each row's id; edit, delete and make read it back with rowId(row).
    wuyelv->items().setRows(std::move(list.rows), std::move(list.rowIds));
}

int TPropertyPage::selectedRow(const QString& text)
{
    // A negative row means nothing is selected; only then is text shown, and every caller returns
    // on it.
    const int row = wuyelv->selectedRow();
    if (row < 0)
        m_main.spsm1.MessageDlg(text, Hint, MsgType::Information, mbOK);
    return row;
}

void TPropertyPage::spSkinButton8Click()
{
    const QString text = limitedText(*wysearchcon);
    // An empty search text only prompts and leaves the current list untouched.
    if (text.isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选输入") + wysearchtj->currentText() + u'!', Hint,
                                MsgType::Information, mbOK);
        return;
    }
    // Cleared before the index check, so an invalid condition leaves an empty list rather than
    // stale rows.
    wuyelv->items().clear();
    const int item = wysearchtj->currentIndex();
    if (item < 0 || item >= int(std::size(SearchColumns)))
        return; // no condition chosen: nothing matches
    // Whole-text equality, as typed: no partial match, no trimming.
    WyCardList list = SearchWyCardList(QString::fromUtf8(SearchColumns[item]), text);
    wuyelv->items().setRows(std::move(list.rows), std::move(list.rowIds));
}

void TPropertyPage::spSkinButton36Click() { LoadWyCardList(); }

void TPropertyPage::spSkinButtonAddwyClick()
{
    // With no add dialog nothing happens, and the list is not reloaded here.
    if (AddwycardForm)
        m_main.dialogs().showModal(*AddwycardForm);
}

void TPropertyPage::showModifyWyCard(qint64 rowId)
{
    // qobject_cast gives null when ModifywyForm is null or of another type; then no dialog opens.
    if (auto* dialog = qobject_cast<TModifywyForm*>(ModifywyForm))
        dialog->editRow(rowId);
}

void TPropertyPage::spSkinButtonReEditwyClick()
{
    const int row = selectedRow(QStringLiteral("请选中一条用户信息!"));
    if (row < 0)
        return;
    const qint64 rowId = wuyelv->items().rowId(row);
    // Column 0, the card number, is stored in EditWyCardNo before the dialog opens.
    EditWyCardNo = wuyelv->items().cell(row, 0);
    showModifyWyCard(rowId);
    // Saved or not, the row shows what the table holds now; its 注销 cell stays as it was.
    std::optional<QStringList> stored;
    // The stored row is read inside refreshAfterDialog's callback, after the dialog has closed.
    refreshAfterDialog([&] { stored = wyCardListRowOf(rowId); });
    // The row is found again by its id because its index may have changed while the dialog was
    // open; a missing row or stored record leaves the list as it is.
    const int shown = wuyelv->items().findRowId(rowId);
    if (shown < 0 || !stored)
        return;
    QStringList cells = *stored;
    // Column 4 keeps the text it showed before the edit; the other cells take the stored values.
    constexpr int CancelledCell = 4;
    cells[CancelledCell] = wuyelv->items().cell(shown, CancelledCell);
    wuyelv->items().setRow(shown, cells);
}

void TPropertyPage::spSkinButtonDELwyClick()
{
    // refuseOperator returning true stops the delete before any selection check.
    if (refuseOperator(m_main.spsm1))
        return;
    const int row = selectedRow(QStringLiteral("请选中一条记录!"));
    if (row < 0)
        return;
    // Only mrYes deletes; the list row is removed only when DeleteWyCard reports success.
    if (m_main.spSkinMessage1.MessageDlg(QStringLiteral("确认要删除选中的物业卡信息吗?"), Hint, MsgType::Information,
                                         mbYesNo) != mrYes)
        return;
    // Only the card's row goes: its card-issue records and the cards themselves stay.
    if (DeleteWyCard(wuyelv->items().rowId(row)))
        wuyelv->items().removeRowAt(row);
}

QString TPropertyPage::cardMadeLater() const
{
    // Names this page, the phrase for choosing the card and the 制作物业卡 button for the stopped-flow
    // message.
    return cardMadeLaterOn(m_main, this, QStringLiteral("选中这张卡"), spSkinButton44);
}

void TPropertyPage::spSkinButton44Click()
{
    if (refuseOperator(m_main.spsm1))
        return;
    const int row = selectedRow(QStringLiteral("请选中一条记录!"));
    // MakeWyCard gets the card number from column 0 and the row id, through this page's host.
    if (row >= 0)
        MakeWyCard(m_host, wuyelv->items().cell(row, 0), wuyelv->items().rowId(row));
    // The progress bar is reset even when no row was selected.
    m_main.operationView().setProgress(0);
}

void TPropertyPage::spSkinButtonMakeWYClick()
{
    if (refuseOperator(m_main.spsm1))
        return;
    // A null zxwuyeForm skips the dialog, but the list is reloaded either way.
    if (zxwuyeForm)
        zxwuyeForm->showCards();
    LoadWyCardList();
}
