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
    // Two bytes of noise after the check reply; two bytes right behind block 1's 256.
    for (const Case& c : {Case{"after the check", 0xFF, 5}, Case{"behind block 1", 1, 0}}) {
        SCOPED_TRACE(c.name);
        rec->setFaults({.strayAfter = c.after, .strayDelayMs = c.delayMs});
        ASSERT_EQ(OpenCom19200(4), ComOpened);
        EXPECT_TRUE(RecReaderCheck());
        // Delayed stray bytes reach the input queue before the first block is asked for.
        if (c.delayMs > 0)
            ASSERT_TRUE(eventually([&] { return rec->straysSent() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int n = 1; n <= 3; ++n) {
            RecordBlockData buf{};
            EXPECT_EQ(RecReaderReadBlock(buf, n), 0) << n;
            EXPECT_EQ(buf, blocks[n - 1]) << n;
        }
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
