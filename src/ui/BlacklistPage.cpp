#include "BlacklistPage.h"

#include "ReportList.h"
#include "RollPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TBlacklistPage::TBlacklistPage(QWidget* parent)
    : QWidget(parent), spSkinExPanel11(new RollPanel(QStringLiteral("spSkinExPanel11"), QStringLiteral("搜索"))),
      spSkinExPanel9(new RollPanel(QStringLiteral("spSkinExPanel9"), QStringLiteral("电梯列表"))),
      KZQYZlist(new ReportList(QStringLiteral("KZQYZlist"), {QStringLiteral("卡号"), QStringLiteral("姓名")})),
      KZQHMDlist(new ReportList(QStringLiteral("KZQHMDlist"), {QStringLiteral("卡号"), QStringLiteral("姓名")}))
{
    setObjectName(QStringLiteral("spSkinTabSheet2"));
    auto* left = new QVBoxLayout;
    left->addWidget(spSkinExPanel11);
    left->addWidget(spSkinExPanel9, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(KZQYZlist, 1);
    layout->addWidget(KZQHMDlist, 1);
}
