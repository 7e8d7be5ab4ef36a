#include "ReadCardPage.h"

#include "ReportList.h"
#include "Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TReadCardPage::TReadCardPage(QWidget* parent)
    : QWidget(parent), iccontent(named(new QPlainTextEdit, "iccontent")),
      spSkinButton30(namedButton("spSkinButton30", QStringLiteral("读取IC卡信息"))),
      spSkinButton32(namedButton("spSkinButton32", QStringLiteral("清空内容"))),
      RecordListView(new ReportList(QStringLiteral("RecordListView"),
                                    {QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("卡号"),
                                     QStringLiteral("姓名")}))
{
    setObjectName(QStringLiteral("spSkinTabSheet1"));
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
    auto* recordBox = new QGroupBox;
    (new QVBoxLayout(recordBox))->addWidget(RecordListView);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cardBox, 1);
    layout->addWidget(recordBox, 1);
}
