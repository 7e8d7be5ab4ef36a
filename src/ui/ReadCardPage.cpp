/*
 * Builds the 读卡信息 page: a read-only memo for card content beside the usage-record list and its
 * buttons. Reading records passes this page to ReadUseRecords as its UsageRecordList. That reader
 * appends rows through addUsageRow and polls stopRequested, which is answered by the main form's
 * port-operation stop flag.
 */
#include "ReadCardPage.h"

#include "ErrorGuard.h"
#include "MainUnit.h"
#include "ReportList.h"
#include "Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TReadCardPage::TReadCardPage(TMainForm& main, QWidget* parent)
    : QWidget(parent), iccontent(named(new QPlainTextEdit, "iccontent")),
      spSkinButton30(namedButton("spSkinButton30", QStringLiteral("读取IC卡信息"))),
      spSkinButton32(namedButton("spSkinButton32", QStringLiteral("清空内容"))),
      RecordListView(new ReportList(QStringLiteral("RecordListView"),
                                    {QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("卡号"),
                                     QStringLiteral("姓名")})),
      spSkinButton19(namedButton("spSkinButton19", QStringLiteral("读取使用记录"))),
      spSkinButton16(namedButton("spSkinButton16", QStringLiteral("保存使用记录"))),
      spSkinButton18(namedButton("spSkinButton18", QStringLiteral("清空使用记录"))), m_main(main)
{
    setObjectName(QStringLiteral("spSkinTabSheet1"));
    // The memo only displays card content; the operator cannot edit it.
    iccontent->setReadOnly(true);
    iccontent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* cardBox = new QGroupBox(QStringLiteral("卡信息"));
    auto* cardLayout = new QVBoxLayout(cardBox);
    cardLayout->addWidget(iccontent);
    auto* cardButtons = new QHBoxLayout;
    cardButtons->addWidget(spSkinButton30);
    cardButtons->addWidget(spSkinButton32);
    cardButtons->addStretch();
    cardLayout->addLayout(cardButtons);
    auto* recordBox = new QGroupBox(QStringLiteral("使用记录"));
    auto* recordLayout = new QVBoxLayout(recordBox);
    auto* recordButtons = new QHBoxLayout;
    for (QPushButton* b : {spSkinButton19, spSkinButton16, spSkinButton18})
        recordButtons->addWidget(b);
    recordButtons->addStretch();
    recordLayout->addLayout(recordButtons);
    recordLayout->addWidget(RecordListView);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cardBox, 1);
    layout->addWidget(recordBox, 1);

    connect(spSkinButton19, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton19Click(); }));
    connect(spSkinButton16, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton16Click(); }));
    connect(spSkinButton18, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton18Click(); }));
}

void TReadCardPage::spSkinButton19Click()
{
    // Settings are read fresh on each click, so a changed setting applies to the next read.
    Tiniinfo settings;
    GetIniInfo(settings);
    // About half a minute on the line: the window stays live, but no other port operation starts.
    const TMainForm::PortOperationScope busy(m_main);
    // Rows are appended to whatever the list already holds; nothing is cleared first.
    ReadUseRecords(settings, m_main.operationView(), *this);
}

void TReadCardPage::spSkinButton16Click()
{
    const ReportModel& items = RecordListView->items();
    std::vector<QStringList> rows;
    // Every row is copied out of the model, so the export sees the rows as they stood at the
    // click.
    rows.reserve(size_t(items.rowCount()));
    for (int r = 0; r < items.rowCount(); ++r)
        rows.push_back(items.row(r));
    UsageRecordExport(rows, m_main.spsm1);
}

void TReadCardPage::spSkinButton18Click()
{
    // Only mrYes clears; the cleared rows cannot be restored from this page.
    if (m_main.spSkinMessage1.MessageDlg(QStringLiteral("请确定使用记录已经保存,点击确认清空?"), QStringLiteral("提示"),
                                         MsgType::Information, mbYesNo) == mrYes)
        RecordListView->items().clear();
}

// Each record the reader delivers becomes one list row at the end.
void TReadCardPage::addUsageRow(const QStringList& row) { RecordListView->items().addRow(row); }

// True once the main form has been asked to stop its port operation, which ends the read early.
bool TReadCardPage::stopRequested() const { return m_main.portOperationStopRequested(); }
