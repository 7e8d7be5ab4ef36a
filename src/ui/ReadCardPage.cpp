#include "ReadCardPage.h"

#include "ReportList.h"
#include "Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TReadCardPage::TReadCardPage(QWidget* parent)
    : QWidget(parent), iccontent(named(new QPlainTextEdit, "iccontent")),
      RecordListView(new ReportList(QStringLiteral("RecordListView"),
                                    {QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("卡号"),
                                     QStringLiteral("姓名")}))
{
    setObjectName(QStringLiteral("spSkinTabSheet1"));
    iccontent->setReadOnly(true);
    iccontent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* cardBox = new QGroupBox(QStringLiteral("卡信息"));
    (new QVBoxLayout(cardBox))->addWidget(iccontent);
    auto* recordBox = new QGroupBox;
    (new QVBoxLayout(recordBox))->addWidget(RecordListView);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cardBox, 1);
    layout->addWidget(recordBox, 1);
}
