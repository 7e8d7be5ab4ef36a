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

// Result of a block reply longer than 256 bytes: something came before it (noise, or the tail of
// the reply before) and every record would be shifted by it.
inline constexpr int RecReaderLongReply = 104;

// Reads block n (1..240) into block. 0 only when a reply of exactly 256 bytes arrived and the line
// then stayed quiet for RecReaderQuietMs (then block holds its bytes 3-252); 101 when nothing
// arrived; the device's status (byte 2) for a short reply that carries one; 102
// (ReaderShortReply) for any other reply that did not deliver the block; RecReaderLongReply when
// more bytes followed the 256. On every non-zero result block is left as it was. A tail that comes
// later than the quiet time is seen only by what follows: RecReaderTakeBlock.
int RecReaderReadBlock(RecordBlockData& block, int n);

// RecReaderReadBlock in two halves, so that a caller reading many blocks can work on one block
// while the next is on the line: send the request for block n, later take its reply (the same
// wait, judging and results as RecReaderReadBlock). The request returns how many bytes were
// found waiting (and discarded) before it went out: after a block reply, they were the reply's
// tail, so that block was longer than 256 bytes and counts as failed.
int RecReaderRequestBlock(int n);
int RecReaderBlockReply(RecordBlockData& block);

// Takes the reply to the block request on the line, then asks for block next, or, with next 0
// (no request follows), waits RecReaderTailMs for more input. Bytes found waiting before that
// request or arriving in that wait came after the 256: the result is then RecReaderLongReply.
// Otherwise as RecReaderBlockReply; block is changed only on 0.
int RecReaderTakeBlock(RecordBlockData& block, int next);

// How long the line must stay quiet after a block's 256 bytes for the reply to count as ended
// when its bytes come straight from a UART: about two byte times at 19200 baud.
inline constexpr int RecReaderQuietMs = 1;
// How long to wait for the rest of a reply when no request follows it. A USB serial adapter hands
// on the last bytes it holds only when its latency timer runs out (16 ms on the common ones), a
// 1 ms USB frame later at best; this covers that with room for a busy machine's late wake-up.
inline constexpr int RecReaderTailMs = 30;
