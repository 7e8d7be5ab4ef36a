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

// True when a reply arrived whose bytes 0, 1 and 3 are FE, FF and 00: the device frames its
// replies, so its block replies may carry their header too (RecFraming::Unproven).
bool RecReaderCheck();

// What the reading knows of how the device frames its block replies.
enum class RecFraming {
    // The check reply was not framed: block replies are judged by their length and by the line's
    // timing alone.
    None,
    // The check reply was framed, and no block reply has yet proved that the block replies are
    // framed too: replies are judged as under None. Proof is what the records cannot produce by
    // chance (RecReaderBlockStream): the header in place in a read that nothing held came before,
    // or the header slid k bytes in followed by the k bytes such a slide still owes. A device
    // that frames only its check reply stays here for the whole reading.
    Unproven,
    // Block replies begin FE, n mod 256, 00, and a status frame begins FE, n: a reply that does
    // not is not the device's reply to this request.
    Headers,
};

// What a block request got back, judged once from the bytes the read delivered.
enum class RecReplyKind {
    Block,   // exactly 256 bytes and a quiet line right after them; under Headers, this block's
             // header in place. Bytes 3-252 are the block's.
    Status,  // the device's status frame: exactly RecReaderStatusReplyBytes bytes with a non-zero
             // status at byte 2, ended by a silence; under Headers, beginning FE, n.
    Foreign, // 256 bytes that are not the device's reply to this request: under Headers, its
             // header is not in place; under Unproven, its header slid k bytes in and the k bytes
             // such a slide owes then came (only the block stream knows that).
    Short,   // any other reply that brought bytes: cut off, odd, or zero bytes only
    Long,    // bytes still coming after a block's 256: something came before the reply
    Nothing, // not one byte in the whole wait
};

struct RecBlockReply {
    RecReplyKind kind = RecReplyKind::Nothing;
    // 0 for Block; ReaderNoReply for Nothing and for zero bytes only; the device's status for
    // Status; ReaderShortReply, RecReaderLongReply or RecReaderForeignReply otherwise.
    int result = 0;
    // How the read ended on the line; Lost whatever the bytes were when the line went.
    ComReadEnd end = ComReadEnd::Nothing;
    // For 256 bytes under Unproven or Headers: where this block's header (FE, n mod 256, 00) was
    // first found. 0: in place; k > 0: k bytes in, which under Headers means the reply slid k
    // bytes in and its last k bytes are still on their way, and under Unproven may mean that or
    // be the records' own bytes; -1: nowhere (or not looked for, under None).
    int headerAt = -1;
};

// Result of a block reply longer than 256 bytes: something came before it (noise, or the tail of
// the reply before) and every record would be shifted by it.
inline constexpr int RecReaderLongReply = 104;
// Result of a 256-byte reply whose header is not this block's.
inline constexpr int RecReaderForeignReply = 105;

// Reads block n (1..240) into block: the request, then RecReaderBlockReply. Returns its result:
// 0 only for RecReplyKind::Block. On every non-zero result block is left as it was.
int RecReaderReadBlock(RecordBlockData& block, int n, RecFraming framing);

// RecReaderReadBlock in two halves, so that a caller reading many blocks can work on one block
// while the next is on the line: send the request for block n, later take its reply. The request
// returns how many bytes were found waiting (and discarded) before it went out: after a block
// reply, they were the reply's tail, so that block was longer than 256 bytes. The reply waits
// for the 256 bytes of block n, reads them and judges them: a reply of exactly 256 bytes is
// taken only when the line stays quiet for RecReaderQuietMs after it (bytes there make it Long),
// and, under Headers, only with its header in place. Only a Block fills block.
int RecReaderRequestBlock(int n);
RecBlockReply RecReaderBlockReply(RecordBlockData& block, int n, RecFraming framing);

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
// How many blocks are read between two such waits while the replies are judged by the timing
// rules: each costs RecReaderTailMs beyond the line time, and a shift found there fails every
// block read since the one before.
inline constexpr int RecReaderCheckpointBlocks = 30;
// A line that does not fall quiet within this time at a checkpoint is given up on there; bytes a
// slid reply still owes, or may owe, are waited for up to this long.
inline constexpr int RecReaderSettleLimitMs = 500;

// Reads blocks 1 to last in order, asking for the next block as soon as a reply is in, and hands
// on a block only once its reply is known to have been exactly its 256 bytes, from its first.
//
// A read that ends at its 256th byte cannot tell by itself whether more of its reply is on the
// way: a USB serial adapter hands on a reply's last bytes only when its latency timer runs out,
// after the next block was asked for. Behind noise, a read is the noise and the reply's first
// bytes, its tail becomes the head of the next read, that reply's own late tail the head of the
// one after, and so on: every read is 256 bytes. What came in excess stays at the end, though, and
// arrives once the line is left without a request for longer than an adapter holds bytes back.
// So a block's records are held until a verified point, after which nothing of the held replies
// can still come:
// - a block reply that begins with its own header, once the device is known to frame its block
//   replies (RecFraming::Headers): anything of an earlier reply would have come in front of it.
//   Such a device's blocks are judged one by one: a reply without its header in place is not
//   the device's and fails, and the block before it, still held, fails with it. That the device
//   frames its block replies is learnt only from what records cannot hold by chance: a reply
//   that begins with its header when nothing held came before it, or one whose header stands k
//   bytes in and after which exactly the k bytes such a slide owes arrive in the wait made at
//   once for them (which also verifies the held blocks when nothing comes). A header that stands
//   further in with nothing after it is the records' own bytes;
// - a checkpoint: before the next request the line stays quiet for RecReaderTailMs. Made after
//   any sign of trouble, so that the blocks after it start on a quiet line, and, while replies
//   are judged by the timing rules, every checkpointEvery blocks. After the last block and when
//   the reading ends early the wait is RecReaderLastTailMs, and the blocks still held are
//   decided only by the caller's last look at the line (conclude);
// - a block request answered by nothing at all: the excess would have arrived in its wait;
// - a block request answered by the device's status frame alone, then a silence that ends the
//   read (longer than RecReaderTailMs): any excess would have arrived in that wait and made the
//   count differ. The refused block fails alone.
// At a verified point the held blocks are sound unless something showed since the last one:
// bytes after a block's 256, bytes waiting before a request, bytes in a checkpoint's wait, a
// reply that is not the device's, a failed reply of any other length that brought bytes (it may
// begin with another reply's tail), a lost line. Then every held block fails.
class RecReaderBlockStream {
public:
    struct Block {
        int number;
        RecordBlockData data;
    };

    // checkFramed: what RecReaderCheck said (RecFraming::Unproven when true, else None).
    RecReaderBlockStream(int last, bool checkFramed, int checkpointEvery = RecReaderCheckpointBlocks);

    // After the check: lets the line fall quiet (the check's reply may be longer than what was
    // read of it) and asks for block 1.
    void begin();
    // Takes the reply to the block asked for, makes a checkpoint when one is due, and asks for the
    // next block unless this was the last. Returns the reply as RecReaderBlockReply judged it; a
    // Block is held.
    RecBlockReply take();
    // Ends the reading after the block just taken: the reply to the block already asked for is
    // taken only to judge the held blocks, then the last checkpoint is made.
    void finish();
    // After the last block was taken, or after finish(): decides on the blocks still held by the
    // caller's last look at the line, the number of bytes it found waiting (ComDiscardInput, or
    // the emptying before its last frame). None verifies them; any fails them. Returns whether
    // they were verified.
    bool conclude(int waiting);
    // The blocks verified since the last call, in block order.
    std::vector<Block> takeVerified();
    // How many blocks were taken as Block but failed at a verified point.
    int unverified() const { return m_unverified; }
    // No block taken as Block has failed, and nothing has shown against those still held.
    bool sound() const { return m_unverified == 0 && !m_trouble; }
    RecFraming framing() const { return m_framing; }

private:
    void learn(const RecBlockReply& reply);
    void judge(const RecBlockReply& reply, const Block& block, bool hold);
    // Returns whether the wait proved a slid reply (see m_slide).
    bool checkpoint(bool last);
    void close(bool quiet);

    int m_last;
    int m_every;
    RecFraming m_framing;
    int m_asked = 0; // the block whose request is out; 0: none
    bool m_trouble = false;
    int m_owed = 0;  // bytes a slid reply still owes the line, or may owe
    // Under Unproven, a reply taken whose header stands k bytes in: the block and k. It slid only
    // if exactly k bytes come in the wait that follows.
    struct {
        int block = 0;
        int bytes = 0;
    } m_slide;
    int m_unverified = 0;
    std::vector<Block> m_held;
    std::vector<Block> m_verified;
};
