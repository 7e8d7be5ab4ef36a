// The eight elevator slots of the owner being added or edited (Tlsdev, lsdev), and the floor
// items and FloorMaskText that a slot's permitted floors are kept in.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The elevator slots of one owner. Element N - 1 of every array is slot N (1..8), which belongs to
// the owner columns kzqnameN, kzqnoN, lcN, autoN, 地下楼层N and 顶层楼层N. A slot is in use when its
// devname is not empty; the other fields of a free slot carry no meaning.
struct Tlsdev {
    static constexpr int Slots = 8;
    std::array<QString, Slots> devname; // ControlName of the elevator; empty: free slot
    std::array<QString, Slots> devno;   // its ControlNo
    std::array<QString, Slots> devlc;   // permitted floors as a FloorMaskText
    std::array<QString, Slots> devauto; // carried to and from autoN
    std::array<int, Slots> devtop{};    // 顶层楼层: floors from "1层" upwards
    std::array<int, Slots> devunder{};  // 地下楼层: underground floors
};

// The slots of the owner the add-owner wizard or the modify-owner dialog works on.
extern Tlsdev lsdev;

// Positions a FloorMaskText holds: floor items 0..63.
inline constexpr int FloorMaskItems = 64;

// Slot index (0-based) of the first free slot, or -1 when all eight are in use.
int firstFreeSlot(const Tlsdev& owner);

// The names of the slots in use, in slot order.
QStringList usedSlotNames(const Tlsdev& owner);

// Frees every slot whose devname is name (devname and devlc emptied).
void freeSlotsNamed(Tlsdev& owner, const QString& name);

// An elevator's floor counts (地下楼层, 顶层楼层) are card bytes. A stored count outside 0..255
// (only rows written elsewhere hold one) is taken as no number, which floor texts read as 0: a
// count of -5 or -2147483648 must not turn into floors "-6层" or an overflow.
inline constexpr int MaxFloorCount = 255;
inline int floorCountOf(int value) { return value >= 0 && value <= MaxFloorCount ? value : 0; }

// A stored floor count: nothing for a text that is not a whole number from 0 to 255.
std::optional<int> storedFloorCount(const QString& text);

// The floor items of an elevator: "1层" .. "<top>层", then "-1层" .. "-<under>层"; a count
// outside 0..255 gives no items.
QStringList floorItemTexts(int top, int under);

// The 1-based character of a FloorMaskText that stands for floor item k (0..63): each group of
// eight characters holds eight items, the highest first.
inline int floorMaskChar(int item) { return 8 * (item / 8) + 8 - item % 8; }

// The FloorMaskText of the given floor items (0-based item indexes); items from 64 on are not
// storable and must not be passed.
QString FloorMaskText(const std::vector<int>& items);

// One elevator as the floor selection offers it: name, number and the two floor counts as stored.
struct ElevatorChoice {
    QString name;  // ControlName
    QString no;    // ControlNo
    QString under; // 地下楼层
    QString top;   // 顶层楼层
};

// Stores an elevator with its floors into the first free slot (devauto untouched). Returns the
// slot index, or -1 when all eight slots are in use (nothing stored).
int storeInFreeSlot(Tlsdev& owner, const ElevatorChoice& elevator, int top, int under, const QString& floorMask);
