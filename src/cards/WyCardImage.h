// The property-staff card image (type 03): the header and the last valid day, for the Mifare
// writer and for the CPU-card writer, and the read-back of a property card.
#pragma once

#include "CardCheck.h"
#include "CardIO.h"
#include "WyCardRecords.h"

class OperationView;

// Where the two images put their blocks.
namespace WyCard {
inline constexpr int HeaderBlock = 0;      // Mifare image
inline constexpr int DateBlock = 3;        // Mifare image
inline constexpr int CpuHeaderBlock = 3;   // CPU image: record 2
inline constexpr int CpuDateBlock = 6;     // CPU image: record 3
inline constexpr int FilledBlocks = 12;    // texts 0..11 are built; 12..14 stay to the writer
inline constexpr int DateCheckByte1 = 14;
inline constexpr int DateCheckByte2 = 15;
// Both writers move three image texts per sector (Mifare) or record (CPU card), from the first
// configured sector on: text k reaches the card only when the range has k / 3 + 1 sectors or more.
inline constexpr int TextsPerSector = 3;
constexpr int sectorsToCarry(int text)
{
    return text / TextsPerSector + 1;
}
} // namespace WyCard

// The fewest sectors a range must have to carry a property card: its header, and its date block
// when the card has a valid-until date. A card written on a shorter range would lack what the
// database records.
int WyCardSectorsNeeded(bool cpu, bool withDate);

// The 32 digits of the date block: day, month and two-digit year (FB FB FB without a date),
// eleven FF and the CardDateCheck pair over those three bytes. Raises ConvertError when date is
// neither empty nor a yyyy/MM/dd date.
QString WyCardDateBlock(const QString& date, const CardCheckConstants& check);

// Texts 0..11 of the Mifare image. Raises ConvertError, before anything else happens, when the
// community number or the card number is not a decimal number of 0 to 65535, the valid-until
// date is not a date, or the sector range of the settings (sSec, eSec) is not valid or is too
// short for the card (WyCardSectorsNeeded).
void MakeWyCardData(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image,
                    const CardCheckConstants& check = CardCheckConstants::load());

// Texts 0..11 of the CPU-card image: the same blocks moved on by one record of three blocks, with
// the same refusals.
void MakeWyCardDataEx(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image,
                      const CardCheckConstants& check = CardCheckConstants::load());

// What ShowWyCard needs from the window: the modify dialog and the property-card list.
class WyCardEditHost {
public:
    virtual ~WyCardEditHost() = default;
    // Shows the modify dialog modally for the wuyecard row rowId, read before it is shown: a row
    // that cannot be read raises the read's error, and one that is not there (-1: no row) is
    // named in a box; the dialog is not shown then.
    virtual void showModifyWyCard(qint64 rowId) = 0;
    // Refills the property-card list.
    virtual void reloadWyCardList() = 0;
};

// Shows a property card read back from a card: two memo lines, then the modify dialog for the row
// its number names (FindWyCardRow; EditWyCardNo is set to the number), then the reloaded list. A
// header block that was not read shows nothing.
void ShowWyCard(const TCinfo& card, OperationView& view, WyCardEditHost& host);
