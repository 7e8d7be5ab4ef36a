// The record reader's two commands: a check and the read of one 250-byte block of usage records.
// Its frame is six bytes, FE n FF 00 00 FD, without length or checksum; the port runs at 19200.
#pragma once

#include "SerialUnit.h"

#include <array>
#include <cstdint>
#include <vector>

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
// more bytes followed the 256. On every non-zero result block is left as it was. A tail that
// comes later than the quiet time is seen only by what follows: RecReaderBlockStream.
int RecReaderReadBlock(RecordBlockData& block, int n);

// RecReaderReadBlock in two halves, so that a caller reading many blocks can work on one block
// while the next is on the line: send the request for block n, later take its reply (the same
// wait, judging and results as RecReaderReadBlock). The request returns how many bytes were
// found waiting (and discarded) before it went out: after a block reply, they were the reply's
// tail, so that block was longer than 256 bytes. The reply also tells how its read ended
// (ComLastReadEnd).
int RecReaderRequestBlock(int n);
int RecReaderBlockReply(RecordBlockData& block);

// How long the line must stay quiet after a block's 256 bytes for the reply to count as ended
// when its bytes come straight from a UART: about two byte times at 19200 baud. A longer reply is
// then seen at its own block, where a checkpoint can be made at once, not only at the next one.
inline constexpr int RecReaderQuietMs = 1;
// How long the line must stay quiet, with no request outstanding, before nothing more of the
// replies taken can be on its way. A USB serial adapter hands on the last bytes it holds only when
// its latency timer runs out (16 ms on the common ones), a 1 ms USB frame later at best; this
// covers that with room for a busy machine's late wake-up.
inline constexpr int RecReaderTailMs = 30;
// The quiet wait after the last block (or a stop) is longer: it comes once per reading, and a tail
// later than RecReaderTailMs that carried a shift up to the end arrives in it instead of being
// dropped when the port closes.
inline constexpr int RecReaderLastTailMs = 100;
// The length of the device's status frame, the whole reply to a block it refuses.
inline constexpr int RecReaderStatusReplyBytes = 6;
// How many blocks are read between two such waits: each costs RecReaderTailMs beyond the line
// time, and a shift found there fails every block read since the one before.
inline constexpr int RecReaderCheckpointBlocks = 30;
// A line that does not fall quiet within this time at a checkpoint is given up on there.
inline constexpr int RecReaderSettleLimitMs = 500;

// Reads blocks 1 to last in order, asking for the next block as soon as a reply is in, and hands
// on a block only once its reply is known to have been exactly its 256 bytes.
//
// A read that ends at its 256th byte cannot tell whether more of its reply is on the way: a USB
// serial adapter hands on a reply's last bytes only when its latency timer runs out, after the
// next block was asked for. Behind noise, a read is the noise and the reply's first bytes, its
// tail becomes the head of the next read, that reply's own late tail the head of the one after,
// and so on: every read is 256 bytes and looks whole, every record shifted. What came in excess
// stays at the end, though, and arrives once the line is left without a request for longer than
// an adapter holds bytes back. So a block's records are held until such a verified point:
// - a checkpoint: before the next request the line stays quiet for RecReaderTailMs. Made every
//   checkpointEvery blocks and after any sign of trouble, so that the blocks after it start on a
//   quiet line; after the last block and when the reading ends early it waits RecReaderLastTailMs;
// - a block request answered by nothing at all: the excess would have arrived in its wait;
// - a block request answered by a status frame alone: exactly RecReaderStatusReplyBytes bytes
//   with a non-zero status at byte 2, then a silence that ends the read (longer than
//   RecReaderTailMs). Any excess would have arrived in that wait and made the count differ. The
//   refused block fails alone.
// At a verified point the held blocks are sound unless something showed since the last one:
// bytes after a block's 256, bytes waiting before a request, bytes in the checkpoint's wait, a
// failed reply of any other length that brought bytes (it may begin with another reply's tail),
// a lost line. Then every held block fails.
class RecReaderBlockStream {
public:
    struct Block {
        int number;
        RecordBlockData data;
    };

    explicit RecReaderBlockStream(int last, int checkpointEvery = RecReaderCheckpointBlocks);

    // After the check: lets the line fall quiet (the check's reply may be longer than what was
    // read of it) and asks for block 1.
    void begin();
    // Takes the reply to the block asked for, makes a checkpoint when one is due, and asks for the
    // next block unless this was the last. Returns the block's result as RecReaderBlockReply
    // gives it; on 0 the block is held.
    int take();
    // Ends the reading after the block just taken: the reply to the block already asked for is
    // taken only to judge the held blocks, then a checkpoint decides on them.
    void finish();
    // The blocks verified since the last call, in block order.
    std::vector<Block> takeVerified();
    // How many blocks were taken (result 0) but failed at a verified point.
    int unverified() const { return m_unverified; }

private:
    void judge(int status, ComReadEnd end);
    void checkpoint(int quietMs);
    void close(bool quiet);

    int m_last;
    int m_every;
    int m_asked = 0; // the block whose request is out; 0: none
    bool m_trouble = false;
    int m_unverified = 0;
    std::vector<Block> m_held;
    std::vector<Block> m_verified;
};
