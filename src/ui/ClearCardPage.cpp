// Page 清零卡.
#include "ClearCardPage.h"

#include "ClearCard.h"
#include "ErrorGuard.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The five option boxes start unticked; m_host, made over main, is what the clear-card flow
// reports its progress and results through.
TClearCardPage::TClearCardPage(TMainForm& main, QWidget* parent)
    : QWidget(parent), Crb1(named(new QCheckBox(QStringLiteral("清除定时管控卡1信息")), "Crb1")),
      Crb2(named(new QCheckBox(QStringLiteral("清除定时管控卡2信息")), "Crb2")),
      Crb3(named(new QCheckBox(QStringLiteral("清除业主黑名单信息")), "Crb3")),
      Crb4(named(new QCheckBox(QStringLiteral("清除物业黑名单信息")), "Crb4")),
      Crb5(named(new QCheckBox(QStringLiteral("所有楼层取消开放")), "Crb5")),
      spSkinButton21(namedButton("spSkinButton21", QStringLiteral("制作清零卡"))), m_host(main)
{
    setObjectName(QStringLiteral("spSkinTabSheet4"));
    auto* panel = new QGroupBox(QStringLiteral("功能项"));
    auto* options = new QVBoxLayout(panel);
    // The boxes are stacked top to bottom in the order Crb1 to Crb5, with the make button below
    // them.
    for (QCheckBox* box : {Crb1, Crb2, Crb3, Crb4, Crb5})
        options->addWidget(box);
    options->addSpacing(12);
    options->addWidget(spSkinButton21, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->addWidget(panel);
    // The stretch keeps the group box at its own width at the left instead of widening it to the
    // page.
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    // Keeps the panel at the top of the page when the page is taller.
    layout->addStretch();
    connect(spSkinButton21, &QPushButton::clicked, this, ErrorGuard::guarded([this] { spSkinButton21Click(); }));
}

void TClearCardPage::spSkinButton21Click()
{
    // The five ticks are passed in box order, Crb1 first; the options are independent, so any mix
    // is passed, no ticks at all included.
    MakeClearCard(m_host, {Crb1->isChecked(), Crb2->isChecked(), Crb3->isChecked(), Crb4->isChecked(),
                           Crb5->isChecked()});
}
