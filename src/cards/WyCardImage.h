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
} // namespace WyCard

// The 32 digits of the date block: day, month and two-digit year (FB FB FB without a date),
// eleven FF and the CardDateCheck pair over those three bytes. Raises ConvertError when date is
// neither empty nor a yyyy/MM/dd date.
QString WyCardDateBlock(const QString& date, const CardCheckConstants& check);

// Texts 0..11 of the Mifare image. Raises ConvertError, before anything else happens, when the
// community number or the card number is not a decimal number of 0 to 65535, or the valid-until
// date is not a date.
void MakeWyCardData(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image,
                    const CardCheckConstants& check = CardCheckConstants::load());

// Texts 0..11 of the CPU-card image: the same blocks moved on by one record of three blocks.
void MakeWyCardDataEx(const Tiniinfo& settings, const Twycardinfo& card, TCinfo& image,
                      const CardCheckConstants& check = CardCheckConstants::load());

// What ShowWyCard needs from the window: the modify dialog and the property-card list.
class WyCardEditHost {
public:
    virtual ~WyCardEditHost() = default;
    // Shows the modify dialog for EditWyCardNo modally.
    virtual void showModifyWyCard() = 0;
    // Refills the property-card list.
    virtual void reloadWyCardList() = 0;
};

// Shows a property card read back from a card: two memo lines, then the modify dialog for its
// number, then the reloaded list. A header block that was not read shows nothing.
void ShowWyCard(const TCinfo& card, OperationView& view, WyCardEditHost& host);
