// Writing a card image to a card and reading it back: the settings record, the card image, the
// result codes and the writer's copied-card handling. Each routine is one card operation that
// opens the reader's port, requests the card, loads its key, moves the blocks and closes the port.
#pragma once

#include "CardKeys.h"

#include <QString>
#include <array>

class OperationView;

// The settings record, all texts, filled from the one row of table config.
struct Tiniinfo {
    QString xiaoquno; // community number (xqno)
    QString ComPort;  // "COM" followed by the port number
    QString pwss;     // system password text (sysp); no card routine reads it
    QString sSec;     // first card sector of the image
    QString eSec;     // last card sector of the image
    QString Ussec;    // reserved
    QString Uesec;    // reserved
    QString error;    // "0" after GetIniInfo found a settings row
};

// One card image: 15 blocks of 32 upper-case hexadecimal digits, three per sector from sSec on.
struct TCinfo {
    std::array<QString, 15> cinfo;
    bool cresult = false; // nothing sets or reads it
    int cerror = 0;       // the CardResult of the last ReadICCard into this image
};
using CardImage = TCinfo;

enum CardResult : int {
    crOk = 0,
    crPortError = 1,  // the serial port did not open
    crNoCard = 2,     // the card did not answer two requests
    crAuthError = 3,  // the CPU card refused authentication twice
    crBlockError = 4, // a block or sector transfer failed, or the sector range is unusable
};

// Most sectors one image can fill (15 blocks).
inline constexpr int MaxImageSectors = 5;
// The sectors an image may use: the card has 16 sectors of four blocks (block numbers
// 4 x sector + block); sector 0 begins with the maker's block, which no card can take.
inline constexpr int CardFirstSector = 1;
inline constexpr int CardLastSector = 15;

// The sector range of the settings record, checked: CardFirstSector <= first <= last <=
// CardLastSector, 1 to MaxImageSectors sectors. Image texts 3i .. 3i + 2 belong to sector(i).
struct SectorRange {
    int first = 0;
    int count = 0;
    int sector(int i) const { return first + i; }
};

// What a card operation takes from the settings record and the local settings, converted and
// checked as one step before the port opens: a value that is not right stops the operation
// before anything is sent to the reader or stored.
struct CardLinkSettings {
    int port = 0;
    SectorRange sectors;
    CardKeys keys;
};

// Converts and checks the port number (ComPortNumber), the sector range (sSec, eSec) and the card
// keys (CardKeys::load). Raises ConvertError with a message naming the value that is wrong.
CardLinkSettings CheckCardLinkSettings(const Tiniinfo& info);

// The sector range of two sector texts; raises ConvertError as CheckCardLinkSettings does.
SectorRange CheckSectorRange(const QString& sSec, const QString& eSec);

// While not 0, an owner card being written takes its blocks 12-14 from LastCardInfo, with the
// block-12 counter raised by 300 and the copied-card mark cleared.
extern int CopiedCardFlag;
// The image of the card the read-card page read last.
extern TCinfo LastCardInfo;

// Fills info from the first row of table config (DM4->SyssetADO); leaves it as it was when the
// table is empty.
void GetIniInfo(Tiniinfo& info);

// The port number of a "COM" + number text: the decimal value from the fourth character on.
// Raises ConvertError when that is not a number.
int ComPortNumber(const QString& comPort);

// The 16 bytes of one image text: byte k from digits 2k+1 and 2k+2 (HexToInt); missing pairs
// give 00, a lone last digit gives its value, characters after the 32nd are ignored.
std::array<std::uint8_t, 16> ImageTextToBlock(const QString& text);

// Writes image to a block-structured card: crOk, crPortError, crNoCard or crBlockError.
// Works on its own copy of the image. Begins with CheckCardLinkSettings: wrong settings raise
// ConvertError before the port opens.
CardResult WriteICCard(const Tiniinfo& info, TCinfo image, OperationView& view);

// Reads the sector range into image.cinfo and sets image.cerror (crOk, crPortError, crNoCard,
// crBlockError); a block that fails keeps its text. Appends its progress lines to the memo.
// Wrong settings raise ConvertError before the port opens (CheckCardLinkSettings).
void ReadICCard(const Tiniinfo& info, TCinfo& image, OperationView& view);

// Writes image to a CPU card in 48-byte records (texts 3i..3i+2 form record i+1): crOk,
// crPortError, crNoCard, crAuthError or crBlockError. Wrong settings raise ConvertError before the
// port opens, as in WriteICCard.
CardResult WriteICCardEx(const Tiniinfo& info, TCinfo image, OperationView& view);
