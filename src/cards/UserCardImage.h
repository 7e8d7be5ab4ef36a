// The owner card image: header and controller numbers, use count, expiry date, weekday and time
// window, ride PIN, floor masks of the eight elevator slots, counter template and the card's
// storage address in each elevator (table 用户发卡).
#pragma once

#include "CardCheck.h"
#include "CardIO.h"
#include "OwnerRecords.h"

#include <QString>
#include <array>
#include <optional>

class OperationView;

// The pause before the builder opens the port to ask for the card's serial number.
inline constexpr int SerialSettleMs = 1000;

// Controller digits of each slot: two hexadecimal digits, or nothing when the slot's elevator
// name finds no elevator (or its number is empty).
using SlotControllers = std::array<std::optional<QString>, 8>;

// Texts 0 to 12 of the owner card image from the settings and the owner. Looks up each slot's
// controller number in controlinfo; raises ConvertError on a text that does not convert or a
// number that does not fit its field (card number, use count; a controller number keeps its low
// byte, as the cards in use carry it, but a negative one or one that would read as a free slot is
// refused: CardControllerByte), and on a stored storage address of a slot's elevator that is not
// four hexadecimal digits (CardStorageAddress; any card's row, since the card is not known yet).
// Writes nothing to the database.
SlotControllers BuildUserCardTexts(const Tiniinfo& settings, const Tuserinfo& info, TCinfo& image,
                                   const CardCheckConstants& check);

// The 卡ID text of a card serial: its 4 bytes, the first most significant, as a signed 32-bit
// decimal number.
QString CardIdText(const CardSerial& serial);

// The storage address digits of a card in one elevator (low byte first, upper case): its stored
// address when the card has one there, else the next sequence number, stored as a new 用户发卡
// row. Raises ConvertError (storing nothing) when the stored address is not four hexadecimal
// digits or the next number no longer fits two bytes.
QString StorageAddress(const QString& elevatorName, const QString& cardId);

// Text 13: the storage address of each slot with a controller, "FFFF" for the others. All rows
// of one card are written in one transaction.
QString BuildStorageBlock(const Tuserinfo& info, const SlotControllers& controllers, const QString& cardId);

// Converts and checks everything the owner card of info needs, as MakeUserCardData does before
// it opens the port: the card settings (GetIniInfo, CheckCardSettings), then every value of the
// image, the numbers of the slots' elevators included. Raises ConvertError naming the first wrong
// one; opens no port and writes no row. The owner dialogs run it before they store an owner whose
// card they are about to write, so that a card that cannot be made leaves no row behind.
void CheckUserCardValues(const Tuserinfo& info);

// Builds the whole owner card image: texts 0 to 12, then (after the settling pause) asks the
// reader for the card's serial number and fills text 13. Returns crOk, or crPortError / crNoCard
// when the serial number could not be learnt: then nothing is added to 用户发卡 and the card must
// not be written. Begins with CheckCardSettings and BuildUserCardTexts: a wrong setting or value
// raises ConvertError before the port opens and before any row is written.
int MakeUserCardData(const Tiniinfo& settings, const Tuserinfo& info, TCinfo& image, OperationView& view);
