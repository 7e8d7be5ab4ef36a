#include "CardRecordPage.h"
#include "PictureButton.h"

#include "CardRecords.h"
#include "ErrorGuard.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "ReportList.h"
#include "Rights.h"
#include "Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

TCardRecordPage::TCardRecordPage(TMainForm& main, QWidget* parent)
    : QWidget(parent), spSkinListView1(new ReportList(QStringLiteral("spSkinListView1"), cardRecordColumns())),
      spSkinButton4(namedButton("spSkinButton4", QStringLiteral("删除记录"))),
      spSkinComboBox1(named(new QComboBox, "spSkinComboBox1")), spSkinEdit3(namedEdit("spSkinEdit3")),
      spSkinButton5(makePictureButton("spSkinButton5", QStringLiteral("view-refresh"), QStyle::SP_BrowserReload, QStringLiteral("刷新"))),
      spSkinButton6(makePictureButton("spSkinButton6", QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView,
                                  QStringLiteral("搜索"))),
      m_main(main)
{
    setObjectName(QStringLiteral("spSkinTabSheet10"));
    spSkinListView1->items().setCheckable(true);
    spSkinListView1->setGridLines(true);
    spSkinComboBox1->addItems({QStringLiteral("用户卡号"), QStringLiteral("缴费日期"), QStringLiteral("持卡人姓名")});
    spSkinComboBox1->setEditable(false);
    spSkinComboBox1->setCurrentIndex(0);

    auto* bar = new QHBoxLayout;
    bar->addWidget(spSkinButton4);
    bar->addSpacing(24);
    bar->addWidget(new QLabel(QStringLiteral("搜索条件")));
    bar->addWidget(spSkinComboBox1);
    bar->addWidget(new QLabel(QStringLiteral("搜索内容")));
    bar->addWidget(spSkinEdit3, 1);
    bar->addWidget(spSkinButton5);
    bar->addWidget(spSkinButton6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(spSkinListView1, 1);
    // The creation stamp holds a date and a time; the short columns give it the room, so that
    // every column fits the window's default width.
    const QStringList columns = cardRecordColumns();
    for (const auto& [name, width] : {std::pair{"发卡时间", 80}, {"用户卡号", 80}, {"注销状态", 70}, {"创建时间", 150}})
        spSkinListView1->setColumnWidth(int(columns.indexOf(QString::fromUtf8(name))), width);

    connect(spSkinButton4, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton4Click(); }));
    connect(spSkinButton5, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton5Click(); }));
    connect(spSkinButton6, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton6Click(); }));
}

void TCardRecordPage::spSkinButton4Click()
{
    if (refuseOperator(m_main.spsm1))
        return;
    ReportModel& items = spSkinListView1->items();
    // From the last row to the first, as the list shows them; no question is asked.
    // Each ticked row deletes its own record (by its database row where the list knows it).
    std::vector<CardRecordTarget> targets;
    std::vector<bool> ticked(size_t(items.rowCount()), false);
    for (int r = items.rowCount() - 1; r >= 0; --r)
        if (items.isChecked(r)) {
            targets.push_back({items.rowId(r), cardRecordKey(items.row(r))});
            ticked[size_t(r)] = true;
        }
    if (targets.empty())
        return;
    // All or nothing: a failure raises before the list changes, so rows and ticks stay.
    DeleteCardRecords(targets);
    items.removeRows(ticked);
}

void TCardRecordPage::spSkinButton5Click()
{
    spSkinListView1->items().clear();
    m_main.LoadCardRecordList();
}

void TCardRecordPage::spSkinButton6Click()
{
    const QString condition = spSkinComboBox1->currentText();
    const QString text = limitedText(*spSkinEdit3);
    if (text.isEmpty()) {
        m_main.spsm1.MessageDlg(QStringLiteral("请选输入") + condition + u'!', QStringLiteral("提示"),
                                MsgType::Information, mbOK);
        return;
    }
    spSkinListView1->items().clear();
    const QString column = cardRecordSearchColumn(condition);
    if (column.isEmpty())
        return; // no condition chosen: nothing matches
    std::vector<qint64> rowIds;
    std::vector<TextRow> rows = LoadCardRecordList({{column, text}}, &rowIds);
    spSkinListView1->items().setRows(std::move(rows), std::move(rowIds));
}
