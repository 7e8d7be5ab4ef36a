// Elevator slots and floor masks.
#include "ElevatorSlots.h"

#include "Conversions.h"

// The one set of slots shared by the add-owner wizard and the modify-owner dialog; the helpers
// below take any Tlsdev, this one included.
Tlsdev lsdev;

int firstFreeSlot(const Tlsdev& owner)
{
    // Scans in slot order, so slot 0 is filled before slot 1; only devname decides whether a slot
    // is free, whatever its other fields hold.
    for (int i = 0; i < Tlsdev::Slots; ++i)
        if (owner.devname[size_t(i)].isEmpty())
            return i;
    return -1;
}

QStringList usedSlotNames(const Tlsdev& owner)
{
    QStringList names;
    for (const QString& name : owner.devname)
        if (!name.isEmpty())
            names << name;
    return names;
}

void freeSlotsNamed(Tlsdev& owner, const QString& name)
{
    for (int i = 0; i < Tlsdev::Slots; ++i) {
        // Every slot carrying this name is freed, so a name stored twice leaves none behind;
        // devno, devtop, devunder and devauto keep their old values, which a free slot never uses.
        if (owner.devname[size_t(i)] == name) {
            owner.devname[size_t(i)].clear();
            owner.devlc[size_t(i)].clear();
        }
    }
}

std::optional<int> storedFloorCount(const QString& text)
{
    int value = 0;
    // "300" converts, but floorCountOf(300) is 0, so the comparison fails and nothing is returned;
    // "-5" fails the same way, while "0" passes.
    if (!tryStrToInt(text, value) || value != floorCountOf(value))
        return std::nullopt;
    return value;
}

QStringList floorItemTexts(int top, int under)
{
    // Clamped before reserve, whose size would otherwise be negative or overflow; top 3, under 2
    // gives "1层","2层","3层","-1层","-2层".
    top = floorCountOf(top);
    under = floorCountOf(under);
    QStringList items;
    items.reserve(top + under);
    for (int n = 1; n <= top; ++n)
        items << QString::number(n) + QStringLiteral("层");
    for (int n = 1; n <= under; ++n)
        items << QStringLiteral("-") + QString::number(n) + QStringLiteral("层");
    return items;
}

QString FloorMaskText(const std::vector<int>& items)
{
    QString text(FloorMaskItems, u'0');
    for (int k : items)
        if (k >= 0 && k < FloorMaskItems)
            text[floorMaskChar(k) - 1] = u'1';
    return text;
}

int storeInFreeSlot(Tlsdev& owner, const ElevatorChoice& elevator, int top, int under, const QString& floorMask)
{
    const int i = firstFreeSlot(owner);
    if (i < 0)
        return -1;
    const auto s = size_t(i);
    owner.devname[s] = elevator.name;
    owner.devno[s] = elevator.no;
    owner.devtop[s] = top;
    owner.devunder[s] = under;
    owner.devlc[s] = floorMask;
    return i;
}
