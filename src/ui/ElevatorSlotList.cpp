// The owner dialogs' elevator list.
#include "ElevatorSlotList.h"

#include "DeviceRecords.h"
#include "FloorsetForm.h"
#include "Forms.h"
#include "MainUnit.h"

#include <QListWidget>

namespace ElevatorSlotList {

// The list is cleared before refilling, so items from an earlier owner never stay behind.
void fill(QListWidget& list, const Tlsdev& owner)
{
    list.clear();
    list.addItems(usedSlotNames(owner));
}

void addElevator(TMainForm& main, QListWidget& list, const QString& limitMessage)
{
    // The cap counts listed items against Tlsdev::Slots, so a full list warns before the chooser
    // opens.
    if (list.count() >= Tlsdev::Slots) {
        main.spsm1.MessageDlg(limitMessage, MsgType::Warning, mbOK);
        return;
    }
    auto* chooser = qobject_cast<TfloorsetForm*>(floorsetForm);
    if (!chooser)
        return;
    // Names already listed go to LoadDevChoices, which builds the chooser's offers from them.
    QStringList listed;
    for (int i = 0; i < list.count(); ++i)
        listed << list.item(i)->text();
    chooser->setElevators(LoadDevChoices(listed));
    main.dialogs().showModal(*chooser);
    // The list is refilled from lsdev, where the chooser stores its choice. This also runs after
    // the chooser is cancelled, which redraws the same slots.
    fill(list, lsdev);
}

bool removeSelected(QListWidget& list)
{
    // A current item can exist without being selected, so both conditions are needed before a slot
    // is freed.
    QListWidgetItem* item = list.currentItem();
    if (!item || !item->isSelected())
        return false;
    freeSlotsNamed(lsdev, item->text());
    delete item;
    return true;
}

} // namespace ElevatorSlotList
