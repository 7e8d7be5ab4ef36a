// The floor check lists of the floor dialogs: floor items five to a row, the first 64 tickable
// (the floors a card can hold), the rest shown but not tickable.
#pragma once

class QListWidget;

namespace FloorItemList {

// Lays the list out five items to a row.
void setUp(QListWidget& list);

// Replaces the items with "1层" .. "<top>层", then "-1层" .. "-<under>层", all unticked.
void fill(QListWidget& list, int top, int under);

// Ticks (on) or unticks every tickable item.
void tickAll(QListWidget& list, bool on);

} // namespace FloorItemList
