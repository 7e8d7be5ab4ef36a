// The commands of the card reader-writer: one frame each, a reply wait of fixed length and the
// reply judged by its length and by bytes at fixed positions. The port is opened and closed by
// the caller, except in ProbeReader and ChangeCardKeyCmd.
#pragma once

#include "CardKeys.h"

#include <array>
#include <cstdint>
#include <vector>

class MessageBoxes;
class OperationView;
struct Tiniinfo;

// ReaderStatus values besides the device's own status byte (0 = done).
inline constexpr int ReaderNoReply = 101;    // not one byte arrived in the wait
inline constexpr int ReaderShortReply = 102; // too few bytes to hold the status or the data asked for
inline constexpr int ReaderZeroSerial = 103; // a card request "done" with serial number 00 00 00 00: no card

// Command codes.
enum ReaderCmd : std::uint8_t {
    CmdReadBlock = 0x12,
    CmdRequestCard = 0x14,
    CmdWriteBlock = 0x15,
    CmdLoadKey = 0x11,
    CmdBeep = 0x18,
    CmdChangeCardKey = 0x19,
    CmdAuthSector = 0x82,
    CmdWriteSector = 0x83,
};

// EE, LEN (parameters + 1), CMD, parameters, CHK, DD. CHK is the low byte of the sum of all bytes
// before it, except for 0x83 (CMD and parameters only) and 0x11 (always 00).
std::vector<std::uint8_t> ReaderFrame(std::uint8_t cmd, const std::vector<std::uint8_t>& params);

using BlockData = std::array<std::uint8_t, 16>;
using SectorData = std::array<std::uint8_t, 48>;

// Selects the card; on a full reply copies its serial number into serial (else serial is left).
// A serial number of 00 00 00 00 is what a line of zero bytes delivers, not a card:
// ReaderZeroSerial, and serial is left.
int RequestCard(CardSerial& serial);
// Reads absolute block into data (only on a full reply).
int ReadBlock(BlockData& data, int block);
int WriteBlock(const BlockData& data, int block);
// Loads the sector key for the block commands that follow; the reply is read and not judged.
int LoadKey(const CardKeyBytes& key);
// Sounds the beeper once; no reply is awaited.
int ReaderBeep();
// The same, but only when nothing waits in the input queue: returns how many bytes were found
// waiting (and discarded); the beeper sounds only when that is 0.
int ReaderBeepIfQuiet();
// Sends the card-key change with parameter p, reads what comes back and closes the port.
// Returns the number of reply bytes read (0 when none arrived).
int ChangeCardKeyCmd(int p);
// CPU-card authentication: 1 = accepted, anything else = refused. A full reply's bytes 3-6 go to
// answer.
int AuthSectorCmd(std::array<std::uint8_t, 4>& answer);
// Writes one 48-byte CPU-card record; n is the position in the sector range, from 1.
int WriteSectorCmd(const SectorData& data, int n);
// Opens port, sends the card request, reads what comes back, closes the port. -1 when the port
// does not open, else the number of reply bytes read (a reader answers with 9 or more).
int ProbeReader(int port);

// The card-key change that no control invokes: reads the settings, opens the port and sends
// ChangeCardKeyCmd with the first sector, then reports what the reply means. No reply is never
// reported as done.
void ChangeCardKeyOperation(MessageBoxes& spsm1, OperationView& view);
