#include "PropertyPage.h"

#include "ReportList.h"
#include "RollPanel.h"
#include "Widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TPropertyPage::TPropertyPage(QWidget* parent)
    : QWidget(parent), spSkinExPanel21(new RollPanel(QStringLiteral("spSkinExPanel21"), QStringLiteral("搜索"))),
      wuyelv(new ReportList(QStringLiteral("wuyelv"),
                            {QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("电话"),
                             QStringLiteral("所属部门"), QStringLiteral("注销"), QStringLiteral("截止日期"),
                             QStringLiteral("备注")})),
      spSkinButtonDELwy(namedButton("spSkinButtonDELwy", QStringLiteral("删除物业卡信息"))),
      spSkinButton44(namedButton("spSkinButton44", QStringLiteral("制作物业卡"))),
      spSkinButtonMakeWY(namedButton("spSkinButtonMakeWY", QStringLiteral("注销撤销物业卡")))
{
    setObjectName(QStringLiteral("spSkinTabSheet3"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(spSkinButtonDELwy);
    buttons->addWidget(spSkinButton44);
    buttons->addWidget(spSkinButtonMakeWY);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spSkinExPanel21);
    layout->addLayout(buttons);
    layout->addWidget(wuyelv, 1);
}
