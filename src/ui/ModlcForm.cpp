// Dialog 修改楼层.
#include "ModlcForm.h"

#include "ElevatorSlots.h"
#include "ErrorGuard.h"
#include "FloorItemList.h"
#include "Forms.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The slot CurDevIndex names, or -1 before the modify-owner dialog has chosen one.
int currentSlot() { return CurDevIndex >= 1 && CurDevIndex <= Tlsdev::Slots ? CurDevIndex - 1 : -1; }

} // namespace

TModlcForm::TModlcForm(QWidget* parent)
    : QDialog(parent),
      spSkinStdLabel1(named(new QLabel(QStringLiteral("请勾选所要修改的楼层，并单击设置按钮！")), "spSkinStdLabel1")),
      spSkinExPanel1(named(new QGroupBox(QStringLiteral("楼层设置")), "spSkinExPanel1")),
      lc(named(new QListWidget, "lc")), spSkinCheckBox1(named(new QCheckBox(QStringLiteral("全选")), "spSkinCheckBox1")),
      spSkinButton1(namedButton("spSkinButton1", QStringLiteral("设置"))),
      spSkinButton2(namedButton("spSkinButton2", QStringLiteral("取消")))
{
    setObjectName(QStringLiteral("ModlcForm"));
    setWindowTitle(QStringLiteral("修改楼层"));
    FloorItemList::setUp(*lc);
    (new QVBoxLayout(spSkinExPanel1))->addWidget(lc);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spSkinStdLabel1);
    layout->addWidget(spSkinExPanel1, 1);
    layout->addLayout(FloorItemList::buttonRow(*this));
}

void TModlcForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // As in the owner dialog, only a showing the program asked for reloads the floors. A
    // spontaneous one keeps the operator's ticks.
    if (!event->spontaneous())
        ErrorGuard::run([this] { FormShow(); });
}

void TModlcForm::FormShow()
{
    // 全选 keeps the state of the last use; the ticks are the slot's own.
    lc->clear();
    // The list is cleared first, so a showing without a slot leaves it empty rather than showing
    // the floors of the slot edited before.
    const int slot = currentSlot();
    if (slot < 0)
        return;
    const auto s = size_t(slot);
    const int top = lsdev.devtop[s], under = lsdev.devunder[s];
    FloorItemList::fill(*lc, top, under);
    const QString& bits = lsdev.devlc[s];
    // The list holds top plus under items, but no more than the mask can carry. For example, with
    // top 30 and under 3, 33 floors are read, unless FloorMaskItems is smaller.
    const int shown = std::min(top + under, FloorMaskItems);
    for (int k = 0; k < shown && k < lc->count(); ++k)
        if (bits.mid(floorMaskChar(k) - 1, 1) == u"1")
            lc->item(k)->setCheckState(Qt::Checked);
}

void TModlcForm::spSkinCheckBox1Click() { FloorItemList::tickAll(*lc, spSkinCheckBox1->isChecked()); }

void TModlcForm::spSkinButton1Click()
{
    const int slot = currentSlot();
    if (slot >= 0) {
        const auto s = size_t(slot);
        // This uses the same cap as FormShow, so only the floors FormShow could have ticked are
        // read back.
        const int shown = std::min(lsdev.devtop[s] + lsdev.devunder[s], FloorMaskItems);
        std::vector<int> ticked;
        for (int k = 0; k < shown && k < lc->count(); ++k)
            if (lc->item(k)->checkState() == Qt::Checked)
                ticked.push_back(k);
        // No tick is required: an elevator without a permitted floor is stored as such.
        lsdev.devlc[s] = FloorMaskText(ticked);
    }
    // Without a slot, lsdev is left untouched and the dialog still closes as accepted.
    accept();
}

void TModlcForm::spSkinButton2Click() { reject(); }
