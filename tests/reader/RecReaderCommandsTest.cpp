// Record reader commands against the simulated record reader.
#include "LocalConfig.h"
#include "ReaderCommands.h"
#include "ReaderTestSupport.h"
#include "RecReaderCommands.h"
#include "RecordReaderSim.h"

#include <thread>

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
    EXPECT_EQ(RecReaderReadBlock(buf, 1), 0);
    EXPECT_EQ(buf, b1);
    EXPECT_EQ(RecReaderReadBlock(buf, 2), 5); // the device's status
    EXPECT_EQ(buf, b1);
    // A block cut off after 100 bytes was not read, whatever its header says.
    EXPECT_EQ(RecReaderReadBlock(buf, 3), ReaderShortReply);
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
    // Two bytes of noise after the check reply; two bytes right behind block 1's 256, which make
    // that reply longer than a block: it fails, and the blocks after it are read whole.
    for (const Case& c : {Case{"after the check", 0xFF, 5}, Case{"behind block 1", 1, 0}}) {
        SCOPED_TRACE(c.name);
        rec->setFaults({.strayAfter = c.after, .strayDelayMs = c.delayMs});
        ASSERT_EQ(OpenCom19200(4), ComOpened);
        EXPECT_TRUE(RecReaderCheck());
        // Delayed stray bytes reach the input queue before the first block is asked for.
        if (c.delayMs > 0) {
            ASSERT_TRUE(eventually([&] { return rec->straysSent() == 1; }));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int n = 1; n <= 3; ++n) {
            RecordBlockData buf{};
            const bool longReply = c.after == n;
            EXPECT_EQ(RecReaderReadBlock(buf, n), longReply ? RecReaderLongReply : 0) << n;
            EXPECT_EQ(buf, longReply ? RecordBlockData{} : blocks[n - 1]) << n;
        }
        CloseCom();
    }
}

// Noise before every reply: each block reply is longer than its 256 bytes, and reading it from
// its first byte would shift every record. No block is taken, and the buffer keeps what it held.
TEST_F(RecReaderTest, NoiseBeforeEveryReplyFailsEveryBlock)
{
    RecordReaderSim::Block b;
    for (int i = 0; i < 250; ++i)
        b[i] = std::uint8_t(i);
    for (int n = 1; n <= 3; ++n)
        rec->setBlock(n, b);
    for (const Bytes& noise : {Bytes{0x5A}, Bytes{0x5A, 0xA5}, Bytes(30, 0x33), Bytes(300, 0x44)}) {
        SCOPED_TRACE(noise.size());
        rec->setFaults({.noiseBefore = noise});
        ASSERT_EQ(OpenCom19200(4), ComOpened);
        RecReaderCheck(); // goes on whatever it says
        for (int n = 1; n <= 3; ++n) {
            RecordBlockData buf;
            buf.fill(0x77);
            EXPECT_EQ(RecReaderReadBlock(buf, n), RecReaderLongReply) << n;
            EXPECT_EQ(buf[0], 0x77) << n;
            EXPECT_EQ(buf[249], 0x77) << n;
        }
        CloseCom();
    }
}

// The next request reports the bytes it found waiting: after a block reply, they were its tail.
TEST_F(RecReaderTest, TheNextRequestReportsBytesFoundWaiting)
{
    rec->setFaults({.strayAfter = 1, .strayDelayMs = 20});
    ASSERT_EQ(OpenCom19200(4), ComOpened);
    EXPECT_EQ(RecReaderRequestBlock(1), 0);
    RecordBlockData buf{};
    EXPECT_EQ(RecReaderBlockReply(buf), 0); // the line stayed quiet right after the 256 bytes
    ASSERT_TRUE(eventually([&] { return ComTrailingInput(1) == 2; })); // the stray bytes are in
    EXPECT_EQ(RecReaderRequestBlock(2), 2);
    EXPECT_EQ(RecReaderBlockReply(buf), 0); // discarded: block 2 is read whole
    EXPECT_EQ(RecReaderRequestBlock(3), 0);
    EXPECT_EQ(RecReaderBlockReply(buf), 0);
}

// The block stream on a short run (8 blocks, a checkpoint every 4): which blocks it hands on, and
// when, for each way a reply can go wrong. Block n holds the bytes n, n + 1, ... so a shifted
// block is told from a whole one.
TEST_F(RecReaderTest, BlockStreamHandsOnOnlyVerifiedBlocks)
{
    fastPolls();
    constexpr int Last = 8;
    std::array<RecordBlockData, Last + 1> data{};
    for (int n = 1; n <= Last; ++n) {
        for (int i = 0; i < 250; ++i)
            data[n][i] = std::uint8_t(n + i);
        rec->setBlock(n, data[n]);
    }
    constexpr int Every = RecordReaderSim::EveryReply;
    const struct {
        const char* name;
        RecordReaderSim::Faults faults;
        std::vector<int> verified;    // in the order handed on
        std::vector<int> verifiedAt;  // the block after whose take each was handed on
        int unverified;
        int stopAfter = 0;            // finish() after this block
    } cases[] = {
        {"clean", {}, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 4, 4, 4, 8, 8, 8, 8}, 0},
        {"every tail 20 ms late", {.lateTail = Every, .lateTailMs = 20}, {1, 2, 3, 4, 5, 6, 7, 8},
         {4, 4, 4, 4, 8, 8, 8, 8}, 0},
        // The shift runs on to the checkpoint, where the last tail comes: the span fails whole.
        {"noise before 2, every tail late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 2, .lateTail = Every, .lateTailMs = 20},
         {5, 6, 7, 8}, {8, 8, 8, 8}, 4},
        // A reply nobody sends proves the line quiet: what was held is handed on at once.
        {"no reply to 3", {.silentBlock = 3}, {1, 2, 4, 5, 6, 7, 8}, {3, 3, 4, 8, 8, 8, 8}, 0},
        // So does a status frame alone (six bytes, then silence): only the refused block fails.
        {"status reply to 3", {.failingBlocks = {3}}, {1, 2, 4, 5, 6, 7, 8}, {3, 3, 4, 8, 8, 8, 8}, 0},
        // A cut reply may begin with an earlier reply's tail: the blocks held before it fail.
        {"reply to 3 cut", {.shortBlock = 3, .shortLength = 200}, {4, 5, 6, 7, 8}, {4, 8, 8, 8, 8}, 2},
        // So does a status frame behind a late tail: block 2 is shifted, and its tail makes the
        // reply to 3 longer than a status frame.
        {"noise before 2, every tail late, status reply to 3",
         {.failingBlocks = {3},
          .noiseBefore = {0x5A, 0xA5},
          .noiseOnly = 2,
          .lateTail = Every,
          .lateTailMs = 20},
         {4, 5, 6, 7, 8}, {4, 8, 8, 8, 8}, 2},
        // Bytes after the 256 of block 6: it fails with those held before it; the checkpoint
        // made at once lets 7 and 8 start on a quiet line.
        {"stray bytes behind 6", {.strayAfter = 6}, {1, 2, 3, 4, 7, 8}, {4, 4, 4, 4, 8, 8}, 1},
        // More of the check's reply after what was read of it is let go before block 1.
        {"check reply longer", {.strayAfter = 0xFF, .strayDelayMs = 5}, {1, 2, 3, 4, 5, 6, 7, 8},
         {4, 4, 4, 4, 8, 8, 8, 8}, 0},
        // A tail later than a checkpoint's quiet wait still comes within the last one's.
        {"noise before 8, its tail 40 ms late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 8, .lateTail = 8, .lateTailMs = 40}, {1, 2, 3, 4},
         {4, 4, 4, 4}, 4},
        {"stop after 2", {}, {1, 2}, {2, 2}, 0, 2},
        {"stop after 2, noise before 2, every tail 40 ms late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 2, .lateTail = Every, .lateTailMs = 40}, {}, {}, 2, 2},
        {"stop after 2, noise before 2, its tail late",
         {.noiseBefore = {0x5A, 0xA5}, .noiseOnly = 2, .lateTail = 2, .lateTailMs = 20}, {}, {}, 2, 2},
        // A lost line cannot show what was on its way: the held blocks fail. (Last: the device
        // stays unplugged.)
        {"unplugged at 3", {.hangUpAt = 3}, {}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec->setFaults(c.faults);
        ASSERT_EQ(OpenCom19200(4), ComOpened);
        RecReaderCheck();
        RecReaderBlockStream stream(Last, 4);
        stream.begin();
        std::vector<int> verified, verifiedAt;
        for (int n = 1; n <= Last; ++n) {
            stream.take();
            if (n == c.stopAfter)
                stream.finish();
            for (const auto& block : stream.takeVerified()) {
                EXPECT_EQ(block.data, data[block.number]) << block.number;
                verified.push_back(block.number);
                verifiedAt.push_back(n);
            }
            if (n == c.stopAfter)
                break;
        }
        EXPECT_EQ(verified, c.verified);
        EXPECT_EQ(verifiedAt, c.verifiedAt);
        EXPECT_EQ(stream.unverified(), c.unverified);
        CloseCom();
    }
}

TEST_F(RecReaderTest, ZeroByteStreamIsNoReply)
{
    fastPolls();
    rec->setFaults({.zeroStream = true});
    ASSERT_EQ(OpenCom19200(4), ComOpened);
    EXPECT_FALSE(RecReaderCheck());
    RecordBlockData buf;
    buf.fill(0x5A);
    EXPECT_EQ(RecReaderReadBlock(buf, 1), ReaderNoReply);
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
    EXPECT_EQ(RecReaderReadBlock(buf, 1), ReaderNoReply);

    Bytes checkOk = bytesOf("FEFF1200");
    checkOk.resize(22);
    Bytes checkBad = bytesOf("FEFE1200");
    checkBad.resize(22);
    dev.script({checkOk, checkBad, bytesOf("FE0100"), bytesOf("FE0100")});
    EXPECT_TRUE(RecReaderCheck());
    EXPECT_FALSE(RecReaderCheck());
    // A short reply that says 0 delivered no records either.
    EXPECT_EQ(RecReaderReadBlock(buf, 1), ReaderShortReply);
    EXPECT_EQ(RecReaderReadBlock(buf, 1), ReaderShortReply);
    EXPECT_EQ(buf[0], 0x5A);
}
