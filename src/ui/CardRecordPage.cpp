#include "CardRecordPage.h"

#include "ReportList.h"
#include "Widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TCardRecordPage::TCardRecordPage(QWidget* parent)
    : QWidget(parent),
      spSkinListView1(new ReportList(
          QStringLiteral("spSkinListView1"),
          {QStringLiteral("发卡日期"), QStringLiteral("发卡时间"), QStringLiteral("用户卡号"),
           QStringLiteral("持卡人姓名"), QStringLiteral("持卡人住址"), QStringLiteral("注销状态"),
           QStringLiteral("次数限制"), QStringLiteral("日期限制"), QStringLiteral("创建时间"),
           QStringLiteral("操作员")})),
      spSkinButton4(namedButton("spSkinButton4", QStringLiteral("删除记录")))
{
    setObjectName(QStringLiteral("spSkinTabSheet10"));
    spSkinListView1->items().setCheckable(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(spSkinButton4);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(spSkinListView1, 1);
}
