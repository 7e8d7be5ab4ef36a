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
    rec->setFaults({.failingBlock = 2, .shortBlock = 3});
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

// A reply whose last bytes come late (a USB adapter's latency) is read whole when nothing came
// before it. With noise before it the first 256 bytes are all a read sees; the wait that follows
// the last block catches the tail, and the shifted block is not taken.
TEST_F(RecReaderTest, TheWaitAfterTheLastBlockCatchesALateTail)
{
    RecordReaderSim::Block b;
    for (int i = 0; i < 250; ++i)
        b[i] = std::uint8_t(i);
    rec->setBlock(1, b);
    for (const bool noise : {false, true}) {
        for (const int lateMs : {2, 5, 20}) {
            SCOPED_TRACE(testing::Message() << "noise " << noise << ", tail " << lateMs << " ms late");
            rec->setFaults(
                {.noiseBefore = noise ? Bytes{0x5A, 0xA5} : Bytes{}, .lateTail = 1, .lateTailMs = lateMs});
            ASSERT_EQ(OpenCom19200(4), ComOpened);
            RecordBlockData before;
            before.fill(0x77);
            RecordBlockData buf = before;
            RecReaderRequestBlock(1);
            EXPECT_EQ(RecReaderTakeBlock(buf, 0), noise ? RecReaderLongReply : 0);
            EXPECT_EQ(buf, noise ? before : b);
            CloseCom();
        }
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
