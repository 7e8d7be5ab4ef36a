// The record reader's two commands: a check and the read of one 250-byte block of usage records.
// Its frame is six bytes, FE n FF 00 00 FD, without length or checksum; the port runs at 19200.
#pragma once

#include <array>
#include <cstdint>

using RecordBlockData = std::array<std::uint8_t, 250>;

// FE, n mod 256 (0xFF for the check), FF, 00, 00, FD.
std::array<std::uint8_t, 6> RecReaderFrame(int n);

// True when a reply arrived whose bytes 0, 1 and 3 are FE, FF and 00.
bool RecReaderCheck();

// Reads block n (1..240) into block. 0 only when a reply of exactly 256 bytes arrived (then block
// holds its bytes 3-252); 101 when nothing arrived; the device's status (byte 2) for a short reply
// that carries one; 102 (ReaderShortReply) for any other reply that did not deliver the block,
// also for one longer than 256 bytes (noise before it would shift every record). On every
// non-zero result block is left as it was.
int RecReaderReadBlock(RecordBlockData& block, int n);

// RecReaderReadBlock in two halves, so that a caller reading many blocks can work on one block
// while the next is on the line: send the request for block n, later take its reply (the same
// wait, judging and results as RecReaderReadBlock). The request returns how many bytes were
// found waiting (and discarded) before it went out: after a block reply, they were the reply's
// tail, so that block was longer than 256 bytes and counts as failed.
int RecReaderRequestBlock(int n);
int RecReaderBlockReply(RecordBlockData& block);

// How long the line must stay quiet after a block's 256 bytes for the reply to count as ended:
// about two byte times at 19200 baud.
inline constexpr int RecReaderQuietMs = 1;
