// Floor check lists.
#include "FloorItemList.h"

#include "ElevatorSlots.h"

#include <QListWidget>

namespace FloorItemList {

void setUp(QListWidget& list)
{
    list.setFlow(QListView::LeftToRight);
    list.setWrapping(true);
    list.setResizeMode(QListView::Adjust);
    list.setGridSize(QSize(76, 24));
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setMinimumSize(5 * 76 + 24, 300);
}

void fill(QListWidget& list, int top, int under)
{
    list.clear();
    const QStringList texts = floorItemTexts(top, under);
    for (int k = 0; k < texts.size(); ++k) {
        auto* item = new QListWidgetItem(texts[k], &list);
        // The item fills its grid cell, so its tick box sits in the middle of the cell: at the
        // top of a bare item, the first row's boxes would touch the list's frame and look cut off.
        item->setSizeHint(list.gridSize());
        // A card holds 64 floor positions: the floors past them are shown but cannot be chosen.
        if (k < FloorMaskItems) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setFlags(Qt::NoItemFlags);
        }
    }
}

void tickAll(QListWidget& list, bool on)
{
    const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
    for (int k = 0; k < list.count(); ++k)
        if (list.item(k)->flags() & Qt::ItemIsUserCheckable)
            list.item(k)->setCheckState(state);
}

} // namespace FloorItemList
