// Record reader commands against the simulated record reader.
#include "LocalConfig.h"
#include "ProgramClock.h"
#include "ReaderCommands.h"
#include "ReaderTestSupport.h"
#include "RecReaderCommands.h"
#include "RecordReaderSim.h"

#include <algorithm>
#include <optional>

class RecReaderTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        rec = std::make_unique<RecordReaderSim>();
        mapPort(4, rec->path());
    }
    std::unique_ptr<RecordReaderSim> rec;
};

TEST(RecReaderFrameTest, CheckAndBlockFrames)
{
    EXPECT_EQ(RecReaderFrame(1), (std::array<std::uint8_t, 6>{0xFE, 0x01, 0xFF, 0x00, 0x00, 0xFD}));
    EXPECT_EQ(RecReaderFrame(0xFF), (std::array<std::uint8_t, 6>{0xFE, 0xFF, 0xFF, 0x00, 0x00, 0xFD}));
    EXPECT_EQ(RecReaderFrame(256 + 7)[1], 0x07);
}

TEST_F(RecReaderTest, FullBlockIsCopiedAndFailuresLeaveTheBufferAlone)
{
    RecordReaderSim::Block b1, b2;
    for (int i = 0; i < 250; ++i) {
        b1[i] = std::uint8_t(i);
        b2[i] = std::uint8_t(255 - i);
    }
    rec->setBlock(1, b1);
    rec->setBlock(2, b2);
    rec->setBlock(3, b2);
    rec->setFaults({.failingBlocks = {2}, .shortBlock = 3});
    ASSERT_EQ(OpenCom19200(4), ComOpened);
    EXPECT_TRUE(RecReaderCheck());

    RecordBlockData buf{};
    EXPECT_EQ(RecReaderReadBlock(buf, 1, RecFraming::Headers), 0);
    EXPECT_EQ(buf, b1);
    EXPECT_EQ(RecReaderReadBlock(buf, 2, RecFraming::Headers), 5); // the device's status
    EXPECT_EQ(buf, b1);
    // A block cut off after 100 bytes was not read, whatever its header says.
    EXPECT_EQ(RecReaderReadBlock(buf, 3, RecFraming::Headers), ReaderShortReply);
    EXPECT_EQ(buf, b1);
    EXPECT_EQ(rec->blocksRequested(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rec->received().front(), bytesOf("FEFFFF0000FD"));
    EXPECT_EQ(rec->received()[1], bytesOf("FE01FF0000FD"));
}

TEST_F(RecReaderTest, StrayBytesDoNotShiftTheBlocksThatFollow)
{
    std::array<RecordReaderSim::Block, 3> blocks;
    for (int n = 0; n < 3; ++n) {
        for (int i = 0; i < 250; ++i)
            blocks[n][i] = std::uint8_t(n * 50 + i);
        rec->setBlock(n + 1, blocks[n]);
    }
    struct Case {
        const char* name;
        int after;
        int delayMs;
    };
    // Two bytes of noise after the check reply, in the input queue before block 1 is asked for;
    // two bytes right behind block 1's 256, which make that reply longer than a block: it fails,
    // and the blocks after it are read whole.
    for (const Case& c : {Case{"after the check", 0xFF, PtyDevice::OnRelease}, Case{"behind block 1", 1, 0}}) {
        SCOPED_TRACE(c.name);
        rec->setFaults({.strayAfter = c.after, .strayDelayMs = c.delayMs});
        ASSERT_EQ(OpenCom19200(4), ComOpened);
        EXPECT_TRUE(RecReaderCheck());
        if (c.delayMs == PtyDevice::OnRelease) {
            ASSERT_TRUE(rec->releaseHeld());
        }
        for (int n = 1; n <= 3; ++n) {
            RecordBlockData buf{};
            const bool longReply = c.after == n;
            EXPECT_EQ(RecReaderReadBlock(buf, n, RecFraming::Headers), longReply ? RecReaderLongReply : 0) << n;
            EXPECT_EQ(buf, longReply ? RecordBlockData{} : blocks[n - 1]) << n;
        }
        CloseCom();
    }
}

// Noise before every reply: each block reply is longer than its 256 bytes, and reading it from
// its first byte would shift every record. No block is taken, and the buffer keeps what it held,
// whether or not the device frames its replies.
TEST_F(RecReaderTest, NoiseBeforeEveryReplyFailsEveryBlock)
{
    RecordReaderSim::Block b;
    for (int i = 0; i < 250; ++i)
        b[i] = std::uint8_t(i);
    for (int n = 1; n <= 3; ++n)
        rec->setBlock(n, b);
    for (const RecFraming framing : {RecFraming::None, RecFraming::Headers})
        for (const Bytes& noise : {Bytes{0x5A}, Bytes{0x5A, 0xA5}, Bytes(30, 0x33), Bytes(300, 0x44)}) {
            SCOPED_TRACE(noise.size());
            rec->setFaults({.noiseBefore = noise});
            ASSERT_EQ(OpenCom19200(4), ComOpened);
            RecReaderCheck(); // goes on whatever it says
            for (int n = 1; n <= 3; ++n) {
                RecordBlockData buf;
                buf.fill(0x77);
                EXPECT_EQ(RecReaderReadBlock(buf, n, framing), RecReaderLongReply) << n;
                EXPECT_EQ(buf[0], 0x77) << n;
                EXPECT_EQ(buf[249], 0x77) << n;
            }
            CloseCom();
        }
}

// The next request reports the bytes it found waiting: after a block reply, they were its tail.
TEST_F(RecReaderTest, TheNextRequestReportsBytesFoundWaiting)
{
    rec->setFaults({.strayAfter = 1, .strayDelayMs = PtyDevice::OnRelease});
    ASSERT_EQ(OpenCom19200(4), ComOpened);
    EXPECT_EQ(RecReaderRequestBlock(1), 0);
    RecordBlockData buf{};
    // The line stayed quiet right after the 256 bytes; the stray bytes come after that.
    EXPECT_EQ(RecReaderBlockReply(buf, 1, RecFraming::Headers).kind, RecReplyKind::Block);
    ASSERT_TRUE(rec->releaseHeld());
    EXPECT_EQ(RecReaderRequestBlock(2), 2);
    // Discarded: block 2 is read whole.
    EXPECT_EQ(RecReaderBlockReply(buf, 2, RecFraming::Headers).kind, RecReplyKind::Block);
    EXPECT_EQ(RecReaderRequestBlock(3), 0);
    EXPECT_EQ(RecReaderBlockReply(buf, 3, RecFraming::Headers).kind, RecReplyKind::Block);
}

// What one block request got, judged from the bytes alone, for each thing the line can bring and
// each state of knowledge about the device's framing. A framed device's block reply begins FE,
// n, 00 and its status frame FE, n: anything else is not its reply to this request. Without that
// knowledge a reply of a block's length is taken for the timing rules to judge, with where its
// header stands: a header further in may be the records' own bytes.
TEST_F(RecReaderTest, ReplyIsJudgedByItsHeaderWhereTheDeviceFramesIt)
{
    ScriptedDevice dev;
    mapPort(7, dev.path());
    const ProgramClock clock(dev);
    fastPolls();
    RecordBlockData data;
    for (int i = 0; i < 250; ++i)
        data[i] = std::uint8_t(i + 1);
    const auto blockReply = [&](std::uint8_t first, std::uint8_t number) {
        Bytes r(256, 0x00);
        r[0] = first;
        r[1] = number;
        std::copy(data.begin(), data.end(), r.begin() + 3);
        r[255] = 0xFD;
        return r;
    };
    const Bytes own = blockReply(0xFE, 1);
    Bytes slid{0x5A, 0xA5}; // the reply behind two bytes of noise, its last two still to come
    slid.insert(slid.end(), own.begin(), own.end() - 2);
    // Records holding FE 01 00 at reply byte 100, in a reply with its header and in one without.
    const auto recordsHoldingTheHeader = [](Bytes reply) {
        std::copy_n(bytesOf("FE0100").begin(), 3, reply.begin() + 100);
        return reply;
    };
    const Bytes ownInRecords = recordsHoldingTheHeader(own);
    const Bytes inRecords = recordsHoldingTheHeader(blockReply(0xA0, 1));
    using K = RecReplyKind;
    constexpr RecFraming None = RecFraming::None, Unproven = RecFraming::Unproven, Headers = RecFraming::Headers;
    const struct {
        const char* name;
        Bytes reply;
        RecFraming framing;
        RecReplyKind kind;
        int result;
        int headerAt = -1;
    } cases[] = {
        {"own header", own, Headers, K::Block, 0, 0},
        {"own header, no block header seen yet", own, Unproven, K::Block, 0, 0},
        {"own header, unframed check", own, None, K::Block, 0},
        {"no header", blockReply(0xA0, 1), Headers, K::Foreign, RecReaderForeignReply},
        {"no header, no block header seen yet", blockReply(0xA0, 1), Unproven, K::Block, 0},
        {"no header, unframed check", blockReply(0xA0, 1), None, K::Block, 0},
        {"another block's header", blockReply(0xFE, 2), Headers, K::Foreign, RecReaderForeignReply},
        {"slid two bytes in", slid, Headers, K::Foreign, RecReaderForeignReply, 2},
        {"slid two bytes in, no block header seen yet", slid, Unproven, K::Block, 0, 2},
        {"a header in the records, no block header seen yet", inRecords, Unproven, K::Block, 0, 100},
        {"own header, the records holding it too", ownInRecords, Headers, K::Block, 0, 0},
        {"slid two bytes in, unframed check", slid, None, K::Block, 0},
        {"status frame", bytesOf("FE01050000FD"), Headers, K::Status, 5},
        {"status frame of another block", bytesOf("FE02050000FD"), Headers, K::Short, ReaderShortReply},
        {"six bytes without a header", bytesOf("5AA5050000FD"), Headers, K::Short, ReaderShortReply},
        {"six bytes without a header, no block header seen yet", bytesOf("5AA5050000FD"), Unproven, K::Status, 5},
        {"six bytes without a header, unframed check", bytesOf("5AA5050000FD"), None, K::Status, 5},
        {"status 0", bytesOf("FE01000000FD"), Headers, K::Short, ReaderShortReply},
        {"seven bytes", bytesOf("FE01050000FDFD"), Headers, K::Short, ReaderShortReply},
        {"cut block", Bytes(own.begin(), own.begin() + 100), Headers, K::Short, ReaderShortReply},
        {"nothing", {}, Headers, K::Nothing, ReaderNoReply},
    };
    RecordBlockData untouched;
    untouched.fill(0x77);
    ASSERT_EQ(OpenCom19200(7), ComOpened);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dev.script({c.reply});
        RecordBlockData buf = untouched;
        RecReaderRequestBlock(1);
        const RecBlockReply r = RecReaderBlockReply(buf, 1, c.framing);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.headerAt, c.headerAt);
        if (c.kind == K::Block) {
            EXPECT_TRUE(std::equal(buf.begin(), buf.end(), c.reply.begin() + 3));
        } else {
            EXPECT_EQ(buf, untouched);
        }
    }
}

// The block stream on a short run (8 blocks, a checkpoint every 4), against each kind of device:
// which blocks it hands on, and when, for each way a reply can go wrong. Block n holds the bytes
// n, n + 1, ... so a shifted block is told from a whole one. A device that frames its block
// replies has each block judged by its header and verified by the next one's; one that does not
// is read by the timing rules, whose checkpoints decide on whole spans. The device runs on the
// program's clock: a tail "5 ms late" comes in the first of the program's waits that lasts 5 ms
// (a quiet wait, the wait for the next reply), whatever the machine's load.
class BlockStreamTest : public RecReaderTest, public testing::WithParamInterface<RecordReaderSim::Framing> {
};

TEST_P(BlockStreamTest, HandsOnOnlyVerifiedBlocks)
{
    fastPolls();
    constexpr int Last = 8;
    constexpr int End = Last + 1; // verified by the last look at the line, after the last block
    constexpr int Every = RecordReaderSim::EveryReply;
    constexpr int Held = PtyDevice::OnRelease;
    using Framing = RecordReaderSim::Framing;
    struct Outcome {
        std::vector<int> verified;   // in the order handed on
        std::vector<int> verifiedAt; // the block after whose take each was handed on
        int unverified;
    };
    const struct {
        const char* name;
        RecordReaderSim::Faults faults;
        Outcome headers;                   // the device frames its block replies
        Outcome timing;                    // it does not, or not even its check reply
        int stopAfter = 0;                 // finish() after this block
        bool releaseWhileEmptying = false; // held bytes come while the input is emptied
        int headerInRecords = 0;           // this block's records hold FE n 00 at reply byte 100
        // Where the device frames only its check reply, when that differs from timing.
        std::optional<Outcome> checkOnly{};
    } cases[] = {
        {"clean", {}, {{1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, End}, 0},
         {{1, 2, 3, 4, 5, 6, 7, 8}, {4, 4, 4, 4, End, End, End, End}, 0}},
        // Each tail comes while its read still waits for it.
        {"every tail 20 ms late", {.lateTail = Every, .lateTailMs = 20},
         {{1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, End}, 0},
         {{1, 2, 3, 4, 5, 6, 7, 8}, {4, 4, 4, 4, End, End, End, End}, 0}},
        // Behind the noise the read is full without its tail, which comes in the wait made at once
        // for the two bytes that a reply whose header stands two bytes in owes: the device frames
        // its block replies, and only the reply behind the noise fails. By the timing rules each
        // tail comes in front of the next reply, until the checkpoint's wait takes one.
        {"noise before 1, every tail late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 1, .lateTail = Every, .lateTailMs = 5},
         {{2, 3, 4, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8, End}, 0}, {{5, 6, 7, 8}, {End, End, End, End}, 4}},
        // The block before the noise was not yet verified by the next header: it fails too.
        {"noise before 2, every tail late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 2, .lateTail = Every, .lateTailMs = 5},
         {{3, 4, 5, 6, 7, 8}, {4, 5, 6, 7, 8, End}, 1}, {{5, 6, 7, 8}, {End, End, End, End}, 4}},
        // A reply nobody sends proves the line quiet: what was held is handed on at once.
        {"no reply to 3", {.silentBlock = 3}, {{1, 2, 4, 5, 6, 7, 8}, {2, 3, 5, 6, 7, 8, End}, 0},
         {{1, 2, 4, 5, 6, 7, 8}, {3, 3, 4, End, End, End, End}, 0}},
        // So does a status frame alone (six bytes, then silence): only the refused block fails.
        {"status reply to 3", {.failingBlocks = {3}}, {{1, 2, 4, 5, 6, 7, 8}, {2, 3, 5, 6, 7, 8, End}, 0},
         {{1, 2, 4, 5, 6, 7, 8}, {3, 3, 4, End, End, End, End}, 0}},
        // A cut reply may begin with an earlier reply's tail: the blocks held before it fail.
        {"reply to 3 cut", {.shortBlock = 3, .shortLength = 200}, {{1, 4, 5, 6, 7, 8}, {2, 5, 6, 7, 8, End}, 1},
         {{4, 5, 6, 7, 8}, {4, End, End, End, End}, 2}},
        // So does a reply that lost a byte on the line, its tail late or not.
        {"one byte dropped inside 3", {.dropInBlock = 3}, {{1, 4, 5, 6, 7, 8}, {2, 5, 6, 7, 8, End}, 1},
         {{4, 5, 6, 7, 8}, {4, End, End, End, End}, 2}},
        {"one byte dropped inside 3, every tail late", {.dropInBlock = 3, .lateTail = Every, .lateTailMs = 5},
         {{1, 4, 5, 6, 7, 8}, {2, 5, 6, 7, 8, End}, 1}, {{4, 5, 6, 7, 8}, {4, End, End, End, End}, 2}},
        // A status frame behind the late tail of a shifted reply is six bytes no more.
        {"noise before 2, every tail late, status reply to 3",
         {.failingBlocks = {3},
          .noiseBefore = {0x5A, 0xA5},
          .noiseOnly = 2,
          .lateTail = Every,
          .lateTailMs = 5},
         {{4, 5, 6, 7, 8}, {5, 6, 7, 8, End}, 1}, {{4, 5, 6, 7, 8}, {4, End, End, End, End}, 2}},
        // Bytes after the 256 of block 6: it fails with those held before it; the checkpoint made
        // at once lets 7 and 8 start on a quiet line.
        {"stray bytes behind 6", {.strayAfter = 6}, {{1, 2, 3, 4, 7, 8}, {2, 3, 4, 5, 8, End}, 1},
         {{1, 2, 3, 4, 7, 8}, {4, 4, 4, 4, End, End}, 1}},
        // More of the check's reply after what was read of it is let go before block 1.
        {"check reply longer", {.strayAfter = 0xFF, .strayDelayMs = 5},
         {{1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, End}, 0},
         {{1, 2, 3, 4, 5, 6, 7, 8}, {4, 4, 4, 4, End, End, End, End}, 0}},
        // A tail later than a checkpoint's quiet wait still comes within the last one's.
        {"noise before 8, its tail 40 ms late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 8, .lateTail = 8, .lateTailMs = 40},
         {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, 1}, {{1, 2, 3, 4}, {4, 4, 4, 4}, 4}},
        // The tail of the shifted reply comes while the input is emptied before the next request:
        // it is counted, so the shift cannot end unseen.
        {"noise before 3, its tail while the input is emptied",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 3, .lateTail = 3, .lateTailMs = Held},
         {{1, 4, 5, 6, 7, 8}, {2, 5, 6, 7, 8, End}, 1}, {{5, 6, 7, 8}, {End, End, End, End}, 4}, 0, true},
        // Records that hold their block's header are records: where the check reply is framed,
        // the wait for the bytes such a header would owe finds the line quiet and verifies the
        // span there.
        {"block 3 holding its header", {}, {{1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8, End}, 0},
         {{1, 2, 3, 4, 5, 6, 7, 8}, {4, 4, 4, 4, End, End, End, End}, 0}, 0, false, 3,
         Outcome{{1, 2, 3, 4, 5, 6, 7, 8}, {3, 3, 3, 4, End, End, End, End}, 0}},
        // Behind noise the bytes that come are the noise's two, not the hundred such a header would
        // owe: the span fails as by the timing rules, and the reading keeps them.
        {"block 3 holding its header, noise before 3, every tail late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 3, .lateTail = Every, .lateTailMs = 5},
         {{1, 4, 5, 6, 7, 8}, {2, 5, 6, 7, 8, End}, 1}, {{5, 6, 7, 8}, {End, End, End, End}, 4}, 0, false, 3,
         Outcome{{4, 5, 6, 7, 8}, {4, End, End, End, End}, 3}},
        {"stop after 2", {}, {{1, 2}, {2, 2}, 0}, {{1, 2}, {End, End}, 0}, 2},
        {"stop after 2, noise before 2, every tail 40 ms late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 2, .lateTail = Every, .lateTailMs = 40}, {{}, {}, 1},
         {{}, {}, 2}, 2},
        {"stop after 2, noise before 2, its tail late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 2, .lateTail = 2, .lateTailMs = 20}, {{}, {}, 1}, {{}, {}, 2}, 2},
        // A lost line cannot show what was on its way: the held blocks fail. (Last: the device
        // stays unplugged.)
        {"unplugged at 3", {.hangUpAt = 3}, {{1}, {2}, 1}, {{}, {}, 2}},
    };
    const Framing framing = GetParam();
    const bool headers = framing == Framing::Every;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A device of its own: nothing the case before still had on its way reaches this one.
        RecordReaderSim device;
        mapPort(4, device.path());
        std::array<RecordBlockData, Last + 1> data{};
        for (int n = 1; n <= Last; ++n) {
            for (int i = 0; i < 250; ++i)
                data[n][i] = std::uint8_t(n + i);
            if (n == c.headerInRecords)
                std::copy_n(std::array<std::uint8_t, 3>{0xFE, std::uint8_t(n), 0x00}.begin(), 3, data[n].begin() + 97);
            device.setBlock(n, data[n]);
        }
        RecordReaderSim::Faults faults = c.faults;
        faults.framing = framing;
        device.setFaults(faults);
        ProgramClock clock(device);
        clock.releaseWhileEmptying(c.releaseWhileEmptying);
        ASSERT_EQ(OpenCom19200(4), ComOpened);
        RecReaderBlockStream stream(Last, RecReaderCheck(), 4);
        stream.begin();
        std::vector<int> verified, verifiedAt;
        const auto collect = [&](int at) {
            for (const auto& block : stream.takeVerified()) {
                EXPECT_EQ(block.data, data[block.number]) << block.number;
                verified.push_back(block.number);
                verifiedAt.push_back(at);
            }
        };
        for (int n = 1; n <= Last; ++n) {
            stream.take();
            if (n == c.stopAfter)
                stream.finish();
            collect(n);
            if (n == c.stopAfter)
                break;
        }
        stream.conclude(ComDiscardInput());
        collect(End);
        const Outcome& expected = headers                                                ? c.headers
                                  : framing == Framing::CheckOnly && c.checkOnly.has_value() ? *c.checkOnly
                                                                                             : c.timing;
        EXPECT_EQ(verified, expected.verified);
        EXPECT_EQ(verifiedAt, expected.verifiedAt);
        EXPECT_EQ(stream.unverified(), expected.unverified);
        // Neither shifted replies nor records holding a header change what the reading knows of
        // the device's framing.
        EXPECT_EQ(stream.framing(), headers                        ? RecFraming::Headers
                                    : framing == Framing::CheckOnly ? RecFraming::Unproven
                                                                    : RecFraming::None);
        CloseCom();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, BlockStreamTest,
                         testing::Values(RecordReaderSim::Framing::Every, RecordReaderSim::Framing::CheckOnly,
                                         RecordReaderSim::Framing::None),
                         [](const testing::TestParamInfo<RecordReaderSim::Framing>& info) {
                             return std::string(RecordReaderSim::framingName(info.param));
                         });

TEST_F(RecReaderTest, ZeroByteStreamIsNoReply)
{
    fastPolls();
    rec->setFaults({.zeroStream = true});
    ASSERT_EQ(OpenCom19200(4), ComOpened);
    EXPECT_FALSE(RecReaderCheck());
    RecordBlockData buf;
    buf.fill(0x5A);
    // No reply, but not the silence that would prove the line quiet either.
    RecReaderRequestBlock(1);
    const RecBlockReply reply = RecReaderBlockReply(buf, 1, RecFraming::Headers);
    EXPECT_EQ(reply.result, ReaderNoReply);
    EXPECT_EQ(reply.kind, RecReplyKind::Short);
    EXPECT_EQ(buf[0], 0x5A);
}

TEST_F(RecReaderTest, SilenceAndOddRepliesAreFailures)
{
    ScriptedDevice dev;
    mapPort(7, dev.path());
    fastPolls();
    ASSERT_EQ(OpenCom19200(7), ComOpened);
    RecordBlockData buf{};
    buf.fill(0x5A);
    EXPECT_FALSE(RecReaderCheck());            // nothing
    EXPECT_EQ(RecReaderReadBlock(buf, 1, RecFraming::Headers), ReaderNoReply);

    Bytes checkOk = bytesOf("FEFF1200");
    checkOk.resize(22);
    Bytes checkBad = bytesOf("FEFE1200");
    checkBad.resize(22);
    dev.script({checkOk, checkBad, bytesOf("FE0100"), bytesOf("FE0100")});
    EXPECT_TRUE(RecReaderCheck());
    EXPECT_FALSE(RecReaderCheck());
    // A short reply that says 0 delivered no records either.
    EXPECT_EQ(RecReaderReadBlock(buf, 1, RecFraming::None), ReaderShortReply);
    EXPECT_EQ(RecReaderReadBlock(buf, 1, RecFraming::Headers), ReaderShortReply);
    EXPECT_EQ(buf[0], 0x5A);
}
