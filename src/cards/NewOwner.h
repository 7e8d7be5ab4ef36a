// A new owner row as the add-owner wizard and the fast-issue dialog store it: the check of the
// typed card number, the weekday mask, the fast issue's floor numbers and the rows themselves.
#pragma once

#include "ElevatorSlots.h"

class Record;

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The hint an empty card-number edit shows.
inline const QString CardNoHint = QStringLiteral("1-65000");

// Owner card numbers lie below this.
inline constexpr int CardNoLimit = 65000;

enum class CardNoCheck { Ok, Empty, Taken, Invalid, TooLarge };

// Checks a typed owner card number in this order: empty, the hint or anything but digits, taken
// (by value: "007" is taken when "7" exists), 0 (refused as not a valid number), 65000 or more.
CardNoCheck checkNewCardNo(const QString& text);

// The warning text of a failed check (empty for Ok).
QString cardNoMessage(CardNoCheck check);

// True when an owner row holds this card number, with or without leading zeros.
bool ownerCardNoTaken(int value);

// The stored form of an accepted card number: its value without leading zeros.
QString plainCardNo(const QString& text);

// WeekdayMaskText from the day ticks Monday .. Sunday: each day is put in front of the days
// before it, so character 1 is Sunday and character 7 is Monday.
QString WeekdayMaskText(const std::array<bool, 7>& mondayToSunday);

// What the add-owner wizard stores.
struct NewOwner {
    QString cardNo; // checked, plain
    QString name, address, tel;
    bool countLimit = false;
    QString count;
    bool dateLimit = false;
    QString date;
    bool weekLimit = false;
    std::array<bool, 7> days{}; // Monday .. Sunday
    QString startTime, endTime;
    QString memo;
    bool pinOn = false;
    QString pin;
};

// A stored owner: its row id and the cells of its owner-list row.
struct StoredOwner {
    qint64 rowId = -1;
    QStringList listCells;
};

// Sets every column the owner dialogs edit (all but 注销, PassDev, PassNo and PassCount) from the
// owner and the eight slots; the creation date and time become the current ones.
void writeOwnerColumns(Record& row, const NewOwner& owner, const Tlsdev& lifts);

// The warning (caption "警告") for limits no card can carry, or nothing: a weekday limit without
// a day, a use count that is not 1 to 4 digits, a ride PIN that is not exactly 4 digits.
std::optional<QString> checkOwnerLimits(const NewOwner& owner);

// Appends the wizard's owner with the eight slots. A failing write raises DataError.
StoredOwner SaveNewOwner(const NewOwner& owner, const Tlsdev& lifts);

// Raises ConvertError (CheckUserCardValues) when the card of the owner SaveNewOwner would store
// cannot be made; stores nothing.
void CheckNewOwnerCard(const NewOwner& owner, const Tlsdev& lifts);

// What the fast-issue dialog stores: one elevator with its floors in slot 1.
struct FastOwner {
    QString cardNo; // checked, plain
    QString name;
    bool dateLimit = false;
    QString date;
    ElevatorChoice elevator; // name empty when there is none to choose
    QString floorMask;
};

// Appends the fast issue's owner: slot 1 the elevator with its number and floor counts, slots 2
// to 8 empty with the fixed counts 5 and 75.
StoredOwner SaveFastOwner(const FastOwner& owner);

// Raises ConvertError (CheckUserCardValues) when the card of the owner SaveFastOwner would store
// cannot be made; stores nothing.
void CheckFastOwnerCard(const FastOwner& owner);

// The fast issue's floor text from the three floor boxes (empty boxes skipped): every box a whole
// number from 1 to 64 and not above top, else nothing.
std::optional<QString> fastFloorMask(const QStringList& boxes, int top);
