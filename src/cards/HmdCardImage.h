// The two blacklist card images: the owner blacklist of one elevator (type 06) and the
// property-staff blacklist (type 07, also as a CPU-card image), and the read-back of the owner
// blacklist card.
#pragma once

#include "CardIO.h"

#include <QString>
#include <QStringList>

class OperationView;

// Card numbers one blacklist card carries when the sector range reaches all of its 11 blocks of 8.
inline constexpr int HmdCardCapacity = 88;

// The three blacklist card images. They differ in where their header stands and so in how much
// of them a sector range reaches.
enum class BlacklistCard {
    Owner,    // type 06, block card: header in text 0, numbers in texts 1-11
    Staff,    // type 07, block card: the same places
    StaffCpu, // type 07, CPU card: header in text 3 (the first record stays empty), numbers in 4-14
};

// How many card numbers a blacklist card of this kind carries on the given sector range: eight
// for every number block the writer puts on the card (three image texts a sector or CPU record),
// at most HmdCardCapacity. -1 when the range does not even reach the header: no card of this kind
// can be made on it, not even one without numbers.
int BlacklistCardCapacity(BlacklistCard kind, const SectorRange& sectors);

// Texts 0-11 of the owner blacklist card: the header with the elevator's number (controlNo, low 8
// bits kept) and the card numbers in list order (the first 88; places without a number FF FF, an
// empty list leaves blocks 1-11 empty). Raises ConvertError before anything is written when the
// community number or a card number is not a decimal number, a card number lies outside 0-65534
// (65535 would be written as FF FF, the mark of an empty place, and vanish), or controlNo is not a
// controller number the cards can carry (CardControllerByte; elevatorName names it in the message).
void MakeHmdCardData(const Tiniinfo& settings, const QString& controlNo, const QString& elevatorName,
                     const QStringList& cardNos, TCinfo& image);
// The whitelist flow's name for the same image.
inline void MakeHmdCardData2(const Tiniinfo& settings, const QString& controlNo, const QString& elevatorName,
                             const QStringList& cardNos, TCinfo& image)
{
    MakeHmdCardData(settings, controlNo, elevatorName, cardNos, image);
}

// Texts 0-11 of the property-staff blacklist card for WriteICCard.
void MakeWyHmdCardData(const Tiniinfo& settings, const QStringList& cardNos, TCinfo& image);
// The CPU-card image for WriteICCardEx: the same texts moved on by one record (texts 3-14);
// texts 0-2 stay empty.
void MakeWyHmdCardDataEx(const Tiniinfo& settings, const QStringList& cardNos, TCinfo& image);

// The lines of an owner blacklist card: the card kind, then one line per number block.
void ShowHmdCard(const TCinfo& card, OperationView& view);
