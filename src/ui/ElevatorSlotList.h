// The elevator list of the owner dialogs (kzqListView): it shows the names of the lsdev slots in
// use, and its 添加电梯 and 删除电梯 buttons change those slots.
#pragma once

#include "ElevatorSlots.h"

#include <QString>

class QListWidget;
class TMainForm;

namespace ElevatorSlotList {

// Empties list and adds one item per slot in use, in slot order.
void fill(QListWidget& list, const Tlsdev& owner);

// 添加电梯: with eight or more elevators listed shows limitMessage (warning, the standard caption)
// and stops; otherwise offers floorsetForm every elevator not listed yet, shows it and refills the
// list from lsdev.
void addElevator(TMainForm& main, QListWidget& list, const QString& limitMessage);

// Frees every slot of lsdev named as the selected item and removes the item; false when no item
// is selected (nothing changed).
bool removeSelected(QListWidget& list);

} // namespace ElevatorSlotList
