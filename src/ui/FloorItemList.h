// The floor check lists of the floor dialogs: floor items five to a row, the first 64 tickable
// (the floors a card can hold), the rest shown but not tickable.
#pragma once

#include "ErrorGuard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

class QListWidget;

namespace FloorItemList {

// Lays the list out five items to a row.
void setUp(QListWidget& list);

// Replaces the items with "1层" .. "<top>层", then "-1层" .. "-<under>层", all unticked.
void fill(QListWidget& list, int top, int under);

// Ticks (on) or unticks every tickable item.
void tickAll(QListWidget& list, bool on);

// The bottom row of a floor dialog: its 全选 tick on the left, its confirm and cancel buttons on the
// right, each connected to the dialog's handler inside the error guard.
template <typename Dialog>
QHBoxLayout* buttonRow(Dialog& d)
{
    auto* row = new QHBoxLayout;
    row->addWidget(d.spSkinCheckBox1);
    row->addStretch();
    row->addWidget(d.spSkinButton1);
    row->addWidget(d.spSkinButton2);
    const auto on = [&d](auto* control, auto signal, void (Dialog::*handler)()) {
        QObject::connect(control, signal, &d, ErrorGuard::guarded([&d, handler] { (d.*handler)(); }));
    };
    on(d.spSkinCheckBox1, &QCheckBox::clicked, &Dialog::spSkinCheckBox1Click);
    on(d.spSkinButton1, &QPushButton::clicked, &Dialog::spSkinButton1Click);
    on(d.spSkinButton2, &QPushButton::clicked, &Dialog::spSkinButton2Click);
    return row;
}

} // namespace FloorItemList
