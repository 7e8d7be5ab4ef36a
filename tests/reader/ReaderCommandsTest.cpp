// Card reader-writer commands: the exact frames on the line, how replies are judged, the probe
// and the card-key change.
#include "DataModule.h"
#include "LocalConfig.h"
#include "ReaderCommands.h"
#include "ReaderTestSupport.h"
#include "ScriptedMessages.h"

using ReaderCommandsTest = ReaderTest;

// Each case pairs a command and its parameters with the whole expected frame written as hex;
// bytesOf turns that into bytes for the comparison.
TEST(ReaderFrameTest, ChecksumsIncludingTheTwoExceptions)
{
    struct Case {
        std::uint8_t cmd;
        Bytes params;
        const char* frame;
    };
    // The sector write takes 51 parameter bytes: three leading bytes, then zeros added by resize.
    // Its length byte 0x34 is 52, so frameLength in the support file counts 52 + 4 = 56 bytes for
    // the whole frame.
    Bytes sectorParams{0x00, 0x00, 0x01};
    sectorParams.resize(51, 0x00);
    // A block write carries 17 parameter bytes: the block number first (4, as WriteBlock(ffs, 4)
    // below sends), then 16 data bytes of 0xFF.
    Bytes writeParams(17, 0xFF);
    writeParams[0] = 0x04;
    const std::vector<Case> cases = {
        {CmdRequestCard, {}, "EE011403DD"},
        {CmdBeep, {}, "EE011807DD"},
        {CmdReadBlock, {0x10, 0x00}, "EE0312100013DD"},
        {CmdReadBlock, {0x00, 0x00}, "EE0312000003DD"},
        {CmdWriteBlock, writeParams, "EE121504FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF09DD"},
        {CmdAuthSector, {0x05, 0x01, 0x00, 0x00}, "EE0582050100007BDD"},
        {CmdLoadKey, {0x00, 0x00, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}, "EE09110000A1B2C3D4E5F600DD"},
        {CmdChangeCardKey, {0x02}, "EE0219020BDD"},
        {CmdWriteSector, sectorParams, "EE3483000001" "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000" "84DD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReaderFrame(c.cmd, c.params), bytesOf(c.frame)) << c.frame;
}

// What each command actually puts on the line, as the device received it.
TEST_F(ReaderCommandsTest, FramesOnTheLine)
{
    // The card is marked cpu before it is inserted; AuthSectorCmd is then expected to return 1.
    SimCard cpu;
    cpu.cpu = true;
    sim->insertCard(cpu);
    // Port 3 is the simulator that the fixture's SetUp maps.
    ASSERT_EQ(OpenCom(3), ComOpened);
    CardSerial serial{};
    BlockData data{};
    BlockData ffs;
    ffs.fill(0xFF);
    std::array<std::uint8_t, 4> answer{};
    EXPECT_EQ(RequestCard(serial), 0);
    // The sector key is derived from the serial just read, so the expected LoadKey frame below is
    // built from it instead of being written as hex.
    const CardKeyBytes key = CardSectorKey(serial, CardKeys::load());
    EXPECT_EQ(LoadKey(key), 0);
    EXPECT_EQ(ReadBlock(data, 16), 0);
    EXPECT_EQ(ReadBlock(data, 0), 0);
    EXPECT_EQ(WriteBlock(ffs, 4), 0);
    EXPECT_EQ(AuthSectorCmd(answer), 1);
    EXPECT_EQ(WriteSectorCmd(SectorData{}, 1), 0);
    EXPECT_EQ(ReaderBeep(), 0);
    ASSERT_TRUE(eventually([&] { return sim->beeps() == 1; })); // before the next purge drops it
    ChangeCardKeyCmd(2);
    EXPECT_FALSE(ComIsOpen()); // the card-key change closes the port itself

    // Order matters: each entry is one frame as the simulator received it, in the order of the
    // calls above.
    const std::vector<Bytes> expected = {
        bytesOf("EE011403DD"),
        ReaderFrame(CmdLoadKey, {0, 0, key[0], key[1], key[2], key[3], key[4], key[5]}),
        bytesOf("EE0312100013DD"),
        bytesOf("EE0312000003DD"),
        bytesOf("EE121504FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF09DD"),
        bytesOf("EE0582050100007BDD"),
        ReaderFrame(CmdWriteSector, [] { Bytes p{0, 0, 1}; p.resize(51); return p; }()),
        bytesOf("EE011807DD"),
        bytesOf("EE0219020BDD"),
    };
    EXPECT_EQ(sim->received(), expected);
    // badFrames counts the frames the simulator rejected; zero means it accepted every frame sent
    // above.
    EXPECT_EQ(sim->badFrames(), 0);
    // The all-zero sector write arrives as the 48 bytes of record 1 on the simulated card.
    EXPECT_EQ(sim->card()->records.at(1), (std::array<std::uint8_t, 48>{}));
}

namespace {

// Chooses which command a JudgeCase sends in the switch of the test below.
enum class Cmd { Request, Read, Write, Auth, Sector };

struct JudgeCase {
    const char* name;
    Cmd cmd;
    const char* reply; // "" = no reply at all
    // The command's return value: a status byte taken from the reply (for example 5 from "write
    // failed"), or one of the Reader* failure codes.
    int expected;
    bool copies;       // the caller's buffer receives the data
};

// Every reply below follows a full reply whose status bytes were 00, so a judge that reads
// beyond what arrived would see "done".
const std::vector<JudgeCase> JudgeCases = {
    {"request full", Cmd::Request, "EE0700A1B2C3D4CCDD", 0, true},
    {"request refused", Cmd::Request, "EE07010000000000DD", 1, false},
    {"request none", Cmd::Request, "", ReaderNoReply, false},
    {"request short, done without serial", Cmd::Request, "EE0300CCDD", ReaderShortReply, false},
    {"request two bytes", Cmd::Request, "EE07", ReaderShortReply, false},
    {"request serial 00 00 00 00", Cmd::Request, "EE07000000000007DD", ReaderZeroSerial, false},
    {"request only zero bytes", Cmd::Request, "000000000000000000", ReaderNoReply, false},
    {"read full", Cmd::Read, "EE1400100102030405060708090A0B0C0D0E0F10CCDD", 0, true},
    {"read short status 1", Cmd::Read, "EE030110CCDD", 1, false},
    {"read short, done without data", Cmd::Read, "EE030010CCDD", ReaderShortReply, false},
    {"read one byte", Cmd::Read, "EE", ReaderShortReply, false},
    {"read none", Cmd::Read, "", ReaderNoReply, false},
    {"read only zero bytes", Cmd::Read, "00000000000000000000000000000000000000000000", ReaderNoReply, false},
    {"write done", Cmd::Write, "EE030004CCDD", 0, false},
    {"write failed", Cmd::Write, "EE030504CCDD", 5, false},
    {"write two bytes", Cmd::Write, "EE03", ReaderShortReply, false},
    {"write none", Cmd::Write, "", ReaderNoReply, false},
    {"write only zero bytes", Cmd::Write, "000000000000", ReaderNoReply, false},
    {"auth accepted", Cmd::Auth, "EE1170019000123400000000000000000000CCDD", 1, true},
    {"auth refused", Cmd::Auth, "EE1170009000123400000000000000000000CCDD", 0, true},
    {"auth short", Cmd::Auth, "EE04700709DD", 7, false},
    {"auth short saying 01", Cmd::Auth, "EE04700109DD", ReaderShortReply, false},
    {"auth three bytes", Cmd::Auth, "EE0470", ReaderShortReply, false},
    {"auth none", Cmd::Auth, "", ReaderNoReply, false},
    {"auth only zero bytes", Cmd::Auth, "0000000000000000000000000000000000000000", ReaderNoReply, false},
    {"sector done", Cmd::Sector, "EE038300CCDD", 0, false},
    {"sector failed", Cmd::Sector, "EE038302CCDD", 2, false},
    {"sector three bytes", Cmd::Sector, "EE0383", ReaderShortReply, false},
    {"sector none", Cmd::Sector, "", ReaderNoReply, false},
    {"sector only zero bytes", Cmd::Sector, "000000000000", ReaderNoReply, false},
};

} // namespace

TEST_F(ReaderCommandsTest, RepliesAreJudgedByLengthAndPosition)
{
    ScriptedDevice dev;
    mapPort(7, dev.path());
    for (const JudgeCase& c : JudgeCases) {
        SCOPED_TRACE(c.name);
        // An empty reply string (its first char is the terminator) marks a case in which the
        // device stays silent.
        const bool silent = *c.reply == 0;
        // Only a reply that reaches its full length ends the wait early; the others wait it out.
        LocalConfig::setValue(QStringLiteral("reader/pollMs"), c.copies ? 16 : 5);
        // Each case reopens port 7 and closes it at the end, so no open port carries over into the
        // next case.
        ASSERT_EQ(OpenCom(7), ComOpened);
        // Prime the buffer with a full reply whose bytes 2 to 6 say "done" and carry a serial.
        Bytes prime(22, 0x00);
        prime[0] = 0xEE;
        prime[4] = 0x01;
        dev.script({prime});
        // The 5-byte request asks for 22 bytes within 200 ms, and all 22 must arrive, so the
        // receive buffer holds the prime before the case's own reply comes in.
        ASSERT_EQ(ComExchange(bytesOf("EE011403DD").data(), 5, 22, 200, false), 22); // ends when it is in
        // An empty Bytes makes ScriptedDevice::answer return nullopt, so this request goes
        // unanswered.
        dev.script({silent ? Bytes{} : bytesOf(c.reply)});

        int result = -1;
        bool copied = false;
        switch (c.cmd) {
        case Cmd::Request: {
            CardSerial s{};
            result = RequestCard(s);
            // The serial counts as copied only when it equals the serial in the full reply;
            // otherwise it must still be all zeros, so a partial copy fails the test.
            copied = s == CardSerial{0xA1, 0xB2, 0xC3, 0xD4};
            EXPECT_TRUE(copied || s == CardSerial{});
            break;
        }
        case Cmd::Read: {
            BlockData d{};
            result = ReadBlock(d, 16);
            // Checks the first and last of the 16 data bytes; a failed read must leave the buffer
            // all zeros.
            copied = d[0] == 0x01 && d[15] == 0x10;
            EXPECT_TRUE(copied || d == BlockData{});
            break;
        }
        case Cmd::Write:
            result = WriteBlock(BlockData{}, 4);
            break;
        case Cmd::Auth: {
            std::array<std::uint8_t, 4> a{};
            result = AuthSectorCmd(a);
            // The auth answer is checked at two positions that both full auth replies share; the
            // short auth replies do not carry those bytes.
            copied = a[1] == 0x90 && a[3] == 0x12;
            break;
        }
        case Cmd::Sector:
            result = WriteSectorCmd(SectorData{}, 1);
            break;
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(copied, c.copies);
        CloseCom();
    }
}

// Bytes left waiting in the input queue before a request (noise, a late echo of the last
// reply) must not stand in for its reply: they would shift it, or give another block's data.
TEST_F(ReaderCommandsTest, StrayBytesBeforeAReplyAreNotTakenAsData)
{
    SimCard card;
    // Blocks 5 and 6 are filled differently, so data from the wrong block is easy to spot.
    card.blocks[5].fill(0x55);
    card.blocks[6].fill(0x66);
    sim->insertCard(card);
    ASSERT_EQ(OpenCom(3), ComOpened);
    CardSerial serial{};
    ASSERT_EQ(RequestCard(serial), 0);
    LoadKey(CardSectorKey(serial, CardKeys::load()));
    BlockData data{};
    ASSERT_EQ(ReadBlock(data, 5), 0);
    // A copy of the last full reply, fed back below as stray bytes: it looks like a complete reply
    // for block 5.
    const Bytes echo(ComRxBuf, ComRxBuf + ComRxCount);

    for (const Bytes& stray : {Bytes{0x5A, 0xA5}, Bytes{0x00, 0x00, 0x00}, echo}) {
        SCOPED_TRACE(stray.size());
        // OnRelease holds the stray bytes until releaseHeld, so they reach the input only after
        // the block-5 reply has been read.
        sim->setFaults({.strayAfterCmd = CmdReadBlock, .strayBytes = stray, .strayDelayMs = PtyDevice::OnRelease});
        ASSERT_EQ(ReadBlock(data, 5), 0);
        // The stray bytes come after the reply, before the next request is sent.
        ASSERT_TRUE(sim->releaseHeld());
        sim->setFaults({});
        data = {};
        // Block 6 must read as all 0x66; a reader that took the stray bytes as its reply would
        // return shifted data or block 5's 0x55.
        EXPECT_EQ(ReadBlock(data, 6), 0);
        BlockData expected;
        expected.fill(0x66);
        EXPECT_EQ(data, expected);
    }
}

TEST_F(ReaderCommandsTest, ProbeCountsReplyBytesAndAlwaysCloses)
{
    // The simulator answers the probe with 9 bytes; the probe closes the port after counting them.
    EXPECT_EQ(ProbeReader(3), 9);
    EXPECT_FALSE(ComIsOpen());
    EXPECT_EQ(ProbeReader(4), -1); // not in the map
    ScriptedDevice quiet;
    mapPort(7, quiet.path());
    fastPolls();
    // A silent device gives 0, which keeps -1 for the port that is not mapped.
    EXPECT_EQ(ProbeReader(7), 0);
    EXPECT_FALSE(ComIsOpen());
    // A line that delivers only zero bytes has no reader on it.
    sim->setFaults({.zeroStream = true});
    EXPECT_EQ(ProbeReader(3), 0);
}

TEST_F(ReaderCommandsTest, CardKeyChangeReportsByReplyLengthButNeverSilenceAsDone)
{
    ScriptedMessages messages;
    MessageBoxes spsm1(messages);
    // The operation takes its port and sector from the settings row; sSec 2 becomes the parameter
    // 02 of the change-key frame checked below.
    DM4->SyssetADO.editFirst([](Record& row) {
        row.setValue(u"ComPort", QStringLiteral("COM3"));
        row.setValue(u"sSec", QStringLiteral("2"));
    });
    struct Case {
        int replyLength; // -1: silent device
        QStringList texts;
    };
    const std::vector<Case> cases = {
        {1, {"打开串口成功！", "已是系统密码"}},
        {2, {"打开串口成功！", "不是初始密码"}},
        {9, {"打开串口成功！"}},
        {-1, {"打开串口成功！"}}, // no reply: nothing says the key was changed
    };
    fastPolls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replyLength);
        messages.clear();
        sim->clearReceived();
        CardReaderSim::Faults f;
        // Silence comes from the silent flag; the reply length is clamped to 0 there because -1 is
        // only the table's marker.
        f.silent = c.replyLength < 0;
        f.changeKeyReplyLength = std::max(c.replyLength, 0);
        sim->setFaults(f);
        ChangeCardKeyOperation(spsm1, view);
        EXPECT_EQ(messages.texts(), c.texts);
        EXPECT_FALSE(ComIsOpen());
        // The change-key frame is the last one sent in every case, the silent one included.
        EXPECT_EQ(sim->received().back(), bytesOf("EE0219020BDD"));
        for (const auto& m : messages.shown()) {
            EXPECT_EQ(m.caption.value_or(QString()), QStringLiteral("信息提示"));
            EXPECT_EQ(m.type, MsgType::Information);
        }
    }
    // One 1000 ms settling pause per run of the operation, recorded by the fixture's sleep hook
    // rather than actually slept.
    EXPECT_EQ(sleeps, (std::vector<int>{1000, 1000, 1000, 1000}));

    messages.clear();
    // COM4 is not mapped in this fixture, so the port fails to open and only the error message is
    // shown.
    DM4->SyssetADO.editFirst([](Record& row) { row.setValue(u"ComPort", QStringLiteral("COM4")); });
    ChangeCardKeyOperation(spsm1, view);
    EXPECT_EQ(messages.texts(), QStringList{"打开串口错误！"});
}

TEST_F(ReaderCommandsTest, DeviceRejectsFramesWithABadChecksum)
{
    fastPolls();
    ASSERT_EQ(OpenCom(3), ComOpened);
    // This is the block-16 read frame EE0312100013DD with its checksum byte raised by one.
    const Bytes bad = bytesOf("EE0312100014DD");
    // By default the simulator ignores a bad frame, so nothing arrives within the 46 ms wait.
    EXPECT_EQ(ComExchange(bad.data(), int(bad.size()), 22, 46, false), 0); // silence
    sim->setFaults({.answerBadFrames = true});
    // With answerBadFrames set, the simulator replies with a 5-byte frame whose byte at index 2
    // carries StatusBadFrame.
    EXPECT_EQ(ComExchange(bad.data(), int(bad.size()), 22, 46, false), 5);
    EXPECT_EQ(ComRxBuf[2], CardReaderSim::StatusBadFrame);
    // Both bad frames are counted, whether they were answered or not.
    EXPECT_EQ(sim->badFrames(), 2);
}
