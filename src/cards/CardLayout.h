// Byte layouts shared by the card builders and decoders: the header, the card types with their
// fixed card numbers, the fill bytes, and the owner card's block and byte positions.
#pragma once

#include <cstdint>

// Byte 4 of image block 0.
enum CardType : std::uint8_t {
    ctDevNo = 0x01,      // elevator-number card
    ctUser = 0x02,       // owner card
    ctWy = 0x03,         // property-staff card
    ctImmediate = 0x04,  // immediate floor-control card
    ctTimed = 0x05,      // timed floor-control card
    ctHmd = 0x06,        // owner blacklist card
    ctWyHmd = 0x07,      // property-staff blacklist card
    ctClear = 0x08,      // clear card
    ctFunction = 0x09,   // function card
};

// Card numbers: owner cards stay below OwnerLimit, property cards lie in WyFirst..WyLast, and the
// single-purpose cards carry fixed numbers (the type byte tells 65500 apart).
namespace CardNumbers {
inline constexpr int OwnerLimit = 65000;
inline constexpr int WyFirst = 65001;
inline constexpr int WyLast = 65500;
inline constexpr int HmdCard = 65444;
inline constexpr int WyHmdCard = 65445;
inline constexpr int ImmediateCard = 65446;
inline constexpr int TimedCard = 65447;
inline constexpr int ClearCard = 65500;
inline constexpr int FunctionCard = 65500;
inline constexpr int DevNoCard = 65534;
} // namespace CardNumbers

// Header of image block 0: community number (high byte first in the image; the writer swaps it
// to low byte first on the card), card number (high byte first), type.
namespace CardHeaderLayout {
inline constexpr int CommunityByte = 0; // 2 bytes
inline constexpr int CardNoByte = 2;    // 2 bytes
inline constexpr int TypeByte = 4;
inline constexpr int Size = 5;
inline constexpr int Digits = 2 * Size;
} // namespace CardHeaderLayout

// Bytes that mean "nothing here" on every card layout.
namespace CardFill {
inline constexpr std::uint8_t Unassigned = 0xFF; // unassigned byte, rest of a block, unknown elevator
inline constexpr std::uint8_t NoLimit = 0xFB;    // use count (2 bytes) or expiry date (3 bytes) without limit
inline constexpr std::uint8_t Empty = 0x00;      // empty floor slot, time window without limit
} // namespace CardFill

inline constexpr int BlockBytes = 16;
inline constexpr int BlockDigits = 2 * BlockBytes;
inline constexpr int ImageBlocks = 15;

// Floor masks: 10 bytes, 80 positions; an owner's FloorMaskText fills the first 64.
inline constexpr int FloorMaskBytes = 10;
inline constexpr int FloorMaskTextLength = 64;

// The owner card (type 02).
namespace OwnerCard {
inline constexpr int Slots = 8;

// Block 0: header, controller number of slot i (1..8) at byte ControllerByte + i - 1, two FF, then
// the count check byte when the use count is limited.
inline constexpr int HeaderBlock = 0;
inline constexpr int ControllerByte = 5;
inline constexpr int CountCheckByte = 15;

// Blocks 1 and 2: the use count, high byte first, or FB FB; the rest FF.
inline constexpr int CountBlockA = 1;
inline constexpr int CountBlockB = 2;

// Block 3: expiry date, weekday mask, time window, ride PIN, date check pair.
inline constexpr int LimitBlock = 3;
inline constexpr int DayByte = 0;
inline constexpr int MonthByte = 1;
inline constexpr int YearByte = 2;
inline constexpr int WeekByte = 3;
inline constexpr int StartMinuteByte = 4;
inline constexpr int StartHourByte = 5;
inline constexpr int EndMinuteByte = 6;
inline constexpr int EndHourByte = 7;
inline constexpr int PinByte = 8; // 4 bytes, one digit each
inline constexpr int PinDigits = 4;
inline constexpr int DateCheckByte1 = 14;
inline constexpr int DateCheckByte2 = 15;

// Blocks 4..11: the floor mask of slot i in block FirstSlotBlock + i - 1, then six FF.
inline constexpr int FirstSlotBlock = 4;

// Block 12: copied-card counter (low byte first), completed by the writer.
inline constexpr int CounterBlock = 12;
// Block 13: the storage address of each slot, 2 bytes, low byte first.
inline constexpr int StorageBlock = 13;
// Block 14: check bytes and the copied-card mark, set by the writer only.
inline constexpr int WriterBlock = 14;
} // namespace OwnerCard
