// Usage records: decoding, the reading loop against the simulated record reader, and the export.
#include "CardsFixture.h"
#include "ProgramClock.h"
#include "ReaderCommands.h"
#include "RecReaderCommands.h"
#include "RecordReaderSim.h"
#include "RegionalFormat.h"
#include "SerialUnit.h"
#include "UsageRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace cardtest;

namespace {

using Block = RecordReaderSim::Block;


// A block of FF (no record) with the given records at its start.
Block blockOf(std::initializer_list<std::array<std::uint8_t, 5>> records)
{
    Block b;
    b.fill(0xFF);
    int r = 0;
    for (const auto& rec : records)
        std::copy(rec.begin(), rec.end(), b.begin() + 5 * r++);
    return b;
}

// 2018-05-04 14:30 for a card number.
std::array<std::uint8_t, 5> recordOf(int cardNo)
{
    return {std::uint8_t(cardNo & 0xFF), std::uint8_t(cardNo >> 8), 0x25, 0x23, 0x9E};
}

TEST(UsageRecord, DecodingAndTheListRow)
{
    const struct {
        std::array<std::uint8_t, 5> bytes;
        QStringList row;
    } cases[] = {
        {{0x39, 0x30, 0x25, 0x23, 0x9E}, {"18-05-04 ", "14:30", "12345", "N"}},
        {{0x01, 0x00, 0xFC, 0x08, 0x00}, {"15-12-01 ", "00:00", "1", "N"}},  // year code 15
        {{0x14, 0xFF, 0x01, 0xFF, 0xFF}, {"16-01-31 ", "31:63", "65300", "N"}}, // code 0, widest fields
        {{0x00, 0x00, 0x30, 0x00, 0x3F}, {"19-00-00 ", "00:63", "0", "N"}},  // month 0, minute 63
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageRecordRow(DecodeUsageRecord(c.bytes.data()), QStringLiteral("N")), c.row) << c.row[2].toStdString();
}

class ReadUseRecordsTest : public testing::Test, protected UsageRecordList {
protected:
    ReadUseRecordsTest()
    {
        LocalConfig::setValue(QStringLiteral("ports/COM4"), rec.path());
        settings.ComPort = QStringLiteral("COM4");
        addOwner({{"卡号", "12345"}, {"姓名", "张三"}});
        Record staff = DM4->wuyeADO.newRecord();
        staff.setValue(u"卡号", QStringLiteral("65300"));
        staff.setValue(u"持卡人姓名", QStringLiteral("王五"));
        DM4->wuyeADO.append(staff);
    }

    void addUsageRow(const QStringList& row) override
    {
        rows.push_back(row);
        memoAtRow.push_back(int(view.memo.size()));
        if (onRow)
            onRow();
    }
    bool stopRequested() const override { return stopAfterBlocks > 0 && int(view.memo.size()) > stopAfterBlocks; }

    int read() { return ReadUseRecords(settings, view, *this); }
    QStringList memoTail() const { return view.memo.mid(view.memo.size() - 1); }

    TempDatabase db;
    RecordReaderSim rec;
    // Late bytes come at the program's own moments, whatever the machine's load (reset for a
    // reading on the machine's clock).
    std::optional<ProgramClock> clock{std::in_place, rec};
    RecordedSleeps sleeps;
    CardReaderSim beeper; // the card reader on COM1, which the reading must keep out
    Tiniinfo settings;
    RecordingHost view;
    std::vector<QStringList> rows;
    std::vector<int> memoAtRow; // memo lines written when each row was listed
    std::function<void()> onRow;
    int stopAfterBlocks = 0;
};

using Framing = RecordReaderSim::Framing;

// The same reading against each kind of record reader: one that frames its block replies, one
// that frames only its check reply, one that frames none.
class DeviceKindTest : public ReadUseRecordsTest, public testing::WithParamInterface<Framing> {
protected:
    bool framed() const { return GetParam() == Framing::Every; }
};

std::string framingName(const testing::TestParamInfo<Framing>& info)
{
    return RecordReaderSim::framingName(info.param);
}

TEST_P(DeviceKindTest, FullReadingListsNamedRecordsInOrder)
{
    rec.setFaults({.framing = GetParam()});
    rec.setBlock(1, blockOf({recordOf(12345), recordOf(65300), recordOf(65301), recordOf(777)}));
    rec.setBlock(240, blockOf({recordOf(12345)}));
    EXPECT_EQ(read(), UsageReadComplete);

    const std::vector<QStringList> expected = {{"18-05-04 ", "14:30", "12345", "张三"},
                                               {"18-05-04 ", "14:30", "65300", "王五"},
                                               {"18-05-04 ", "14:30", "777", ""},
                                               {"18-05-04 ", "14:30", "12345", "张三"}};
    EXPECT_EQ(rows, expected);
    // A block is listed once its reply is verified: where the device frames its block replies,
    // by the next block's header (block 1's rows come after the line of block 2), else at the
    // first checkpoint; the last block once the line stayed quiet after it, before the closing
    // line.
    constexpr int K = RecReaderCheckpointBlocks;
    const int first = framed() ? 3 : K + 1;
    EXPECT_EQ(memoAtRow, (std::vector<int>{first, first, first, 241}));
    ASSERT_EQ(view.memo.size(), 242);
    EXPECT_EQ(view.memo.front(), QStringLiteral("正在读取使用记录"));
    EXPECT_EQ(view.memo[1], QStringLiteral("正在读取第1块 "));
    EXPECT_EQ(view.memo[240], QStringLiteral("正在读取第240块 "));
    EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取完毕！"));
    EXPECT_EQ(view.progress, 100);
    EXPECT_EQ(sleeps.sleeps(), std::vector<int>{200});
    EXPECT_EQ(rec.checks(), 1);
    EXPECT_EQ(rec.blocksRequested().size(), 240u);
    EXPECT_FALSE(ComIsOpen());
    EXPECT_FALSE(ComIsHeld());
    ASSERT_TRUE(clock->awaitDevice());
    EXPECT_EQ(rec.beeps(), 1);
}

// A failed block makes the reading incomplete; the others are listed. A block that is not
// answered at all, or answered with the device's status frame alone (six bytes, then silence),
// shows that no reply before it ran on: only that block fails. A cut reply, or a reply that is
// not the device's, may follow another reply's tail: where the device frames its block replies
// the block before it, not yet verified by a header after it, fails with it; by the timing rules
// every block held since the last checkpoint does. The blocks after it are listed. Every row is
// compared whole: a block shifted by two bytes can keep its card number.
TEST_P(DeviceKindTest, FailedBlocksMakeTheReadingIncompleteButKeepTheRest)
{
    for (int b = 1; b <= 240; ++b)
        rec.setBlock(b, blockOf({recordOf(b)}));
    constexpr int K = RecReaderCheckpointBlocks;
    const auto span = [](int first, int last) {
        std::vector<int> blocks;
        for (int b = first; b <= last; ++b)
            blocks.push_back(b);
        return blocks;
    };
    const struct {
        const char* name;
        RecordReaderSim::Faults faults;
        std::vector<int> missingFramed;
        std::vector<int> missingTiming;
        bool paced = false; // at the line's speed (once is enough: the rules are the same)
    } cases[] = {
        {"no reply to 7", {.silentBlock = 7}, {7}, {7}},
        {"status on 7", {.failingBlocks = {7}}, {7}, {7}},
        {"status on 1 and 240", {.failingBlocks = {1, 240}}, {1, 240}, {1, 240}},
        {"status on 59, paced", {.failingBlocks = {2 * K - 1}}, {2 * K - 1}, {2 * K - 1}, true},
        {"noise before 6, its tail late, status on 7",
         {.failingBlocks = {7}, .noiseBefore = {0x5A, 0xA5}, .noiseOnly = 6, .lateTail = 6, .lateTailMs = 5},
         {5, 6, 7}, span(1, 7)},
        {"cut reply to K + 9", {.shortBlock = K + 9, .shortLength = 200}, {K + 8, K + 9}, span(K + 1, K + 9)},
        {"one byte dropped inside 7", {.dropInBlock = 7}, {6, 7}, span(1, 7)},
    };
    for (const auto& c : cases) {
        if (c.paced && !framed())
            continue;
        SCOPED_TRACE(c.name);
        rows.clear();
        view.memo.clear();
        RecordReaderSim::Faults faults = c.faults;
        faults.framing = GetParam();
        rec.setFaults(faults);
        rec.setPaced(c.paced);
        EXPECT_EQ(read(), UsageReadIncomplete);
        const std::vector<int>& missing = framed() ? c.missingFramed : c.missingTiming;
        std::vector<QStringList> expected;
        for (int b = 1; b <= 240; ++b)
            if (std::find(missing.begin(), missing.end(), b) == missing.end())
                expected.push_back(UsageRecordRow(DecodeUsageRecord(recordOf(b).data()), {}));
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
        EXPECT_EQ(view.memo.size(), 242); // every block is still asked for
        EXPECT_FALSE(ComIsOpen());
        EXPECT_EQ(rec.beeps(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(UsageRecords, DeviceKindTest,
                         testing::Values(Framing::Every, Framing::CheckOnly, Framing::None), framingName);

// Two stray bytes before every reply: no block is taken (its records would be shifted by two
// bytes: wrong dates, card numbers and names), and the reading ends incomplete.
TEST_F(ReadUseRecordsTest, NoiseBeforeEveryReplyListsNoShiftedRecords)
{
    for (int b = 1; b <= 240; ++b)
        rec.setBlock(b, blockOf({recordOf(12345), recordOf(65300)}));
    rec.setFaults({.noiseBefore = {0x5A, 0xA5}});
    EXPECT_EQ(read(), UsageReadIncomplete);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(view.memo.size(), 242); // every block is still asked for
    EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
    EXPECT_EQ(rec.blocksRequested().size(), 240u);
    EXPECT_FALSE(ComIsOpen());
    EXPECT_EQ(rec.beeps(), 0);

    // Without the noise the same reader is read whole.
    rec.setFaults({});
    view.memo.clear();
    EXPECT_EQ(read(), UsageReadComplete);
    EXPECT_EQ(rows.size(), 480u);
}

TEST_F(ReadUseRecordsTest, ReaderFallingSilentMidwayEndsIncomplete)
{
    LocalConfig::setValue(QStringLiteral("reader/pollMs"), 4);
    for (int b = 1; b <= 240; ++b)
        rec.setBlock(b, blockOf({recordOf(b)}));
    rec.setFaults({.silentFrom = 236});
    EXPECT_EQ(read(), UsageReadIncomplete);
    EXPECT_EQ(rows.size(), 235u);
    EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
}

TEST_F(ReadUseRecordsTest, HangUpFailsTheRemainingBlocksAtOnce)
{
    // The polls are spaced a second apart: a request that waited out its reply time would take
    // 46 s, the 141 after the hang-up almost two hours. No load makes the reading take a minute.
    LocalConfig::setValue(QStringLiteral("reader/pollMs"), 1000);
    for (int b = 1; b <= 240; ++b)
        rec.setBlock(b, blockOf({recordOf(b)}));
    rec.setFaults({.hangUpAt = 100});
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(read(), UsageReadIncomplete);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60));
    // The block not yet verified when the line went (99: each block of a device that frames its
    // block replies is verified by the next one's header) is not listed: a lost line cannot show
    // whether more of its reply was on its way.
    EXPECT_EQ(int(rows.size()), 98);
    EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
    EXPECT_EQ(view.memo.size(), 242);
    EXPECT_FALSE(ComIsOpen());
}

TEST_F(ReadUseRecordsTest, PortThatDoesNotOpenRequestsNothing)
{
    settings.ComPort = QStringLiteral("COM9");
    EXPECT_EQ(read(), UsageReadIncomplete);
    EXPECT_EQ(view.memo, (QStringList{"串口9:打开失败", "使用记录读取不完全！"}));
    EXPECT_EQ(view.progress, 20);
    EXPECT_TRUE(rec.received().empty());
}

TEST_F(ReadUseRecordsTest, PortIsHeldAgainstEveryOtherOpenWhileReading)
{
    rec.setBlock(3, blockOf({recordOf(1)}));
    LocalConfig::setValue(QStringLiteral("ports/COM1"), beeper.path());
    int tries = 0;
    onRow = [&] {
        ++tries;
        // Another operation started from the live window: its open is refused and its close
        // leaves the reading's port alone.
        EXPECT_EQ(OpenCom(1), ComNotOpened);
        EXPECT_EQ(OpenCom19200(4), ComNotOpened);
        CloseCom();
        EXPECT_TRUE(ComIsOpen());
    };
    EXPECT_EQ(read(), UsageReadComplete);
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(beeper.received().empty());
    EXPECT_EQ(OpenCom(1), ComOpened); // released afterwards
    CloseCom();
}

TEST_F(ReadUseRecordsTest, ErrorInsideEndsIncompleteClosesThePortAndIsPassedOn)
{
    rec.setBlock(2, blockOf({recordOf(1), recordOf(2), recordOf(3)}));
    onRow = [&] {
        if (rows.size() == 2)
            throw std::runtime_error("list failed");
    };
    EXPECT_THROW(read(), std::runtime_error);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
    EXPECT_FALSE(ComIsOpen());
    EXPECT_FALSE(ComIsHeld());
}

TEST_F(ReadUseRecordsTest, StopRequestEndsAfterTheCurrentBlock)
{
    for (int b = 1; b <= 3; ++b)
        rec.setBlock(b, blockOf({recordOf(b)}));
    stopAfterBlocks = 2; // memo: the first line and two block lines
    // Block 3 was already asked for when the stop came; its reply only helps to judge blocks 1
    // and 2. With noise before block 2 and its tail late, neither is listed.
    for (const bool shifted : {false, true}) {
        SCOPED_TRACE(shifted);
        rows.clear();
        view.memo.clear();
        rec.setFaults(shifted ? RecordReaderSim::Faults{.noiseBefore = {0x5A, 0xA5},
                                                        .noiseOnly = 2,
                                                        .lateTail = 2,
                                                        .lateTailMs = 5}
                              : RecordReaderSim::Faults{});
        EXPECT_EQ(read(), UsageReadIncomplete);
        EXPECT_EQ(view.memo, (QStringList{"正在读取使用记录", "正在读取第1块 ", "正在读取第2块 ",
                                          "使用记录读取不完全！"}));
        if (shifted) {
            EXPECT_TRUE(rows.empty());
        } else {
            EXPECT_EQ(rows, (std::vector<QStringList>{{"18-05-04 ", "14:30", "1", ""},
                                                      {"18-05-04 ", "14:30", "2", ""}}));
        }
        EXPECT_FALSE(ComIsOpen());
    }
    // The device sees every request, also when the stop leaves the last reply unread.
    ASSERT_TRUE(clock->awaitDevice());
    EXPECT_EQ(rec.blocksRequested(), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

// Block b holds 50 records of the cards 20000 + 50(b - 1) + r (nobody's), all listed. A block
// shifted by noise would show card numbers and dates that belong to none of them.
class WholeBlocksTest : public ReadUseRecordsTest {
protected:
    WholeBlocksTest()
    {
        for (int b = 1; b <= 240; ++b) {
            Block data;
            for (int r = 0; r < 50; ++r) {
                const auto bytes = recordOf(20000 + 50 * (b - 1) + r);
                std::copy(bytes.begin(), bytes.end(), data.begin() + 5 * r);
            }
            rec.setBlock(b, data);
        }
    }

    static QStringList rowOf(int b, int r)
    {
        return UsageRecordRow(DecodeUsageRecord(recordOf(20000 + 50 * (b - 1) + r).data()), {});
    }

    // The blocks the rows are, in order; fails when a row is not one of a whole block's rows.
    std::vector<int> listedBlocks() const
    {
        std::vector<int> blocks;
        for (std::size_t i = 0; i < rows.size(); i += 50) {
            const int b = (rows[i][2].toInt() - 20000) / 50 + 1;
            for (int r = 0; r < 50; ++r)
                if (b < 1 || b > 240 || i + r >= rows.size() || rows[i + r] != rowOf(b, r)) {
                    ADD_FAILURE() << "row " << i + r << " is not record " << r << " of a block: "
                                  << (i + r < rows.size() ? rows[i + r].join(u' ').toStdString()
                                                          : "(missing)");
                    return blocks;
                }
            blocks.push_back(b);
        }
        return blocks;
    }

    // The blocks not listed; fails unless every row is a whole block's and each block is listed
    // once, in block order.
    std::vector<int> failedBlocks() const
    {
        const std::vector<int> listed = listedBlocks();
        EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end(), std::greater_equal<>()), listed.end());
        std::vector<int> failed;
        for (int b = 1, i = 0; b <= 240; ++b) {
            if (i < int(listed.size()) && listed[i] == b)
                ++i;
            else
                failed.push_back(b);
        }
        return failed;
    }

    static std::vector<int> span(int first, int last)
    {
        std::vector<int> blocks;
        for (int b = first; b <= last; ++b)
            blocks.push_back(b);
        return blocks;
    }

    static bool contains(const std::vector<int>& blocks, int b)
    {
        return std::find(blocks.begin(), blocks.end(), b) != blocks.end();
    }
};

// Replies whose last bytes come late, as USB serial adapters hand them on when their latency timer
// runs out: one reply's tail, or every reply's. Alone that is harmless: the read waits for them.
// After noise before a reply, a read sees the noise and the reply's first bytes as its 256, and
// the tail lands in front of the next reply; when every tail is late, that shift runs from read to
// read and every read is 256 bytes. Where the device frames its block replies, each shifted read
// lacks its header in place and fails by itself, and the wait for the bytes it owes ends the
// shift; the timing rules see the shift at the next checkpoint and fail every block read since the
// one before. Either way no shifted record is listed.
//
// The record reader runs on the program's clock (ProgramClock): a tail late by a few milliseconds
// comes in the program's next quiet wait or in front of the next reply, one 40 ms late misses a
// checkpoint's 30 ms wait, whatever the machine's load; so each row names the blocks it loses. A
// few rows run on the machine's clock, where the tails can come later than meant on a loaded
// machine: they assert only what holds at any delay where the device frames its block replies (no
// shifted row, the faulty block lost, the reading incomplete).
constexpr int NoNoise = 0;
constexpr int NoiseEvery = -1;
constexpr int EveryTail = RecordReaderSim::EveryReply;

struct LateTailCase {
    int noise;    // NoNoise, NoiseEvery (before every reply) or the one block the noise goes before
    int lateTail; // EveryTail, or the one block whose tail is late (-1: none)
    int lateMs;
    Framing framing = Framing::Every;
    int firstLost = 0; // the blocks lost, firstLost to lastLost (0: none)
    int lastLost = 0;
    bool wallClock = false;
};

std::string lateTailCaseName(const LateTailCase& c)
{
    const std::string noise = c.noise == NoNoise      ? "none"
                              : c.noise == NoiseEvery ? "every"
                                                      : "block" + std::to_string(c.noise);
    const std::string tail = c.lateTail == EveryTail ? "every"
                             : c.lateTail < 0        ? "none"
                                                     : "block" + std::to_string(c.lateTail);
    return std::string(RecordReaderSim::framingName(c.framing)) + "_noise_" + noise + "_late_" + tail + "_"
           + std::to_string(c.lateMs) + "ms" + (c.wallClock ? "_wall_clock" : "");
}

void PrintTo(const LateTailCase& c, std::ostream* os) { *os << lateTailCaseName(c); }

class LateTailTest : public WholeBlocksTest, public testing::WithParamInterface<LateTailCase> {
};

TEST_P(LateTailTest, NoShiftedRecordIsListed)
{
    const LateTailCase& c = GetParam();
    if (c.wallClock)
        clock.reset();
    rec.setFaults({.framing = c.framing,
                   .noiseBefore = c.noise == NoNoise ? Bytes{} : Bytes{0x5A, 0xA5},
                   .noiseOnly = c.noise > 0 ? c.noise : -1,
                   .lateTail = c.lateTail,
                   .lateTailMs = c.lateMs});
    const int result = read();

    const std::vector<int> failed = failedBlocks(); // every listed row is a whole block's
    if (c.wallClock) {
        if (c.noise > 0) {
            EXPECT_TRUE(contains(failed, c.noise));
        }
    } else {
        EXPECT_EQ(failed, c.firstLost == 0 ? std::vector<int>{} : span(c.firstLost, c.lastLost));
    }
    EXPECT_EQ(result, failed.empty() ? UsageReadComplete : UsageReadIncomplete);
    EXPECT_EQ(view.memo.back(),
              failed.empty() ? QStringLiteral("使用记录读取完毕！") : QStringLiteral("使用记录读取不完全！"));
    EXPECT_EQ(view.memo.size(), 242);
    EXPECT_EQ(rec.blocksRequested().size(), 240u);
    EXPECT_FALSE(ComIsOpen());
}

constexpr Framing CheckOnly = Framing::CheckOnly;
constexpr Framing Unframed = Framing::None;

INSTANTIATE_TEST_SUITE_P(
    UsageRecords, LateTailTest,
    testing::Values(
        LateTailCase{NoNoise, -1, 0}, LateTailCase{NoNoise, EveryTail, 2}, LateTailCase{NoNoise, EveryTail, 20},
        // Every tail late, noise before block 1, a middle block, a checkpoint block and the last
        // block; tails later than a checkpoint's quiet wait too. Before block 1 the reading does
        // not yet know that the device frames its block replies: the two bytes that come in the
        // wait for what the slid reply owes show it.
        LateTailCase{1, EveryTail, 2, Framing::Every, 1, 1}, LateTailCase{1, EveryTail, 40, Framing::Every, 1, 1},
        LateTailCase{97, EveryTail, 2, Framing::Every, 96, 97}, LateTailCase{97, EveryTail, 40, Framing::Every, 96, 97},
        LateTailCase{120, EveryTail, 5, Framing::Every, 119, 120},
        LateTailCase{120, EveryTail, 40, Framing::Every, 119, 120},
        LateTailCase{240, EveryTail, 5, Framing::Every, 239, 240},
        LateTailCase{240, EveryTail, 40, Framing::Every, 239, 240},
        // Only the tail behind the noise late.
        LateTailCase{97, 97, 2, Framing::Every, 96, 97}, LateTailCase{1, 1, 5, Framing::Every, 1, 1},
        LateTailCase{240, 240, 40, Framing::Every, 239, 240},
        LateTailCase{NoiseEvery, EveryTail, 5, Framing::Every, 1, 240},
        // A device that frames only its check reply, or none, is read by the timing rules: the
        // shift runs to the next checkpoint, whose wait takes the tail, and that span is lost;
        // sooner where the next reply is not late and comes out longer than a block.
        LateTailCase{NoNoise, EveryTail, 5, CheckOnly}, LateTailCase{1, EveryTail, 2, CheckOnly, 1, 30},
        LateTailCase{97, EveryTail, 5, CheckOnly, 91, 120}, LateTailCase{120, EveryTail, 20, CheckOnly, 91, 120},
        LateTailCase{240, EveryTail, 5, CheckOnly, 211, 240}, LateTailCase{97, 97, 2, CheckOnly, 91, 98},
        // A tail later than a checkpoint's wait at the end: the last wait is 100 ms.
        LateTailCase{240, 240, 40, CheckOnly, 211, 240}, LateTailCase{NoiseEvery, EveryTail, 5, CheckOnly, 1, 240},
        LateTailCase{97, EveryTail, 5, Unframed, 91, 120}, LateTailCase{240, 240, 40, Unframed, 211, 240},
        // On the machine's clock.
        LateTailCase{NoNoise, EveryTail, 20, Framing::Every, 0, 0, true},
        LateTailCase{97, EveryTail, 5, Framing::Every, 0, 0, true},
        LateTailCase{97, EveryTail, 40, Framing::Every, 0, 0, true},
        LateTailCase{240, 240, 40, Framing::Every, 0, 0, true}),
    [](const testing::TestParamInfo<LateTailCase>& info) { return lateTailCaseName(info.param); });

// Faults that the timing rules cannot see, against a record reader that frames its block
// replies: noise before one reply, and that reply's tail (or every reply's) later than the quiet
// waits, later than the wait for the bytes it owes, or arriving while the input is emptied. No
// shifted row is listed, only the faulty block and the one before it are lost, and the reading
// does not end "完毕" over any of it.
struct ShiftCase {
    const char* name;
    RecordReaderSim::Faults faults;
    std::vector<int> lost;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class ShiftedReplyTest : public WholeBlocksTest, public testing::WithParamInterface<ShiftCase> {
};

TEST_P(ShiftedReplyTest, NoShiftedRowAndTheReadingEndsIncomplete)
{
    const ShiftCase& c = GetParam();
    rec.setFaults(c.faults);
    clock->releaseWhileEmptying(true);
    EXPECT_EQ(read(), UsageReadIncomplete);
    EXPECT_EQ(failedBlocks(), c.lost);
    EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
    EXPECT_EQ(view.memo.size(), 242);
    EXPECT_EQ(rec.blocksRequested().size(), 240u);
    EXPECT_FALSE(ComIsOpen());
    EXPECT_EQ(rec.beeps(), 0);
}

const Bytes Noise{0x3C, 0x91};
const Bytes SixNoiseBytes{0x3C, 0x91, 0x07, 0xE2, 0x5B, 0xA8};
constexpr int Held = PtyDevice::OnRelease;

INSTANTIATE_TEST_SUITE_P(
    UsageRecords, ShiftedReplyTest,
    testing::Values(
        ShiftCase{"noise_before_30_its_tail_40ms_late",
                  {.noiseBefore = Noise, .noiseOnly = 30, .lateTail = 30, .lateTailMs = 40}, {29, 30}},
        ShiftCase{"noise_before_5_every_tail_40ms_late",
                  {.noiseBefore = Noise, .noiseOnly = 5, .lateTail = EveryTail, .lateTailMs = 40}, {4, 5}},
        ShiftCase{"noise_before_240_its_tail_120ms_late",
                  {.noiseBefore = Noise, .noiseOnly = 240, .lateTail = 240, .lateTailMs = 120}, {239, 240}},
        ShiftCase{"noise_before_5_every_tail_120ms_late",
                  {.noiseBefore = Noise, .noiseOnly = 5, .lateTail = EveryTail, .lateTailMs = 120}, {4, 5}},
        // Later than the wait for the bytes the slid reply owes, its last six bytes come in the
        // wait for block 3, which the device does not answer: they would pass for block 3's
        // status frame by their length.
        ShiftCase{"six_noise_bytes_before_2_its_last_six_600ms_late_no_reply_to_3",
                  {.silentBlock = 3,
                   .noiseBefore = SixNoiseBytes,
                   .noiseOnly = 2,
                   .lateTail = 2,
                   .lateTailMs = 600,
                   .lateTailBytes = 6},
                  {1, 2, 3}},
        ShiftCase{"noise_before_5_its_tail_while_the_input_is_emptied",
                  {.noiseBefore = Noise, .noiseOnly = 5, .lateTail = 5, .lateTailMs = Held}, {4, 5}},
        ShiftCase{"noise_before_97_its_tail_while_the_input_is_emptied",
                  {.noiseBefore = Noise, .noiseOnly = 97, .lateTail = 97, .lateTailMs = Held}, {96, 97}},
        ShiftCase{"noise_before_240_its_tail_while_the_input_is_emptied",
                  {.noiseBefore = Noise, .noiseOnly = 240, .lateTail = 240, .lateTailMs = Held}, {239, 240}}),
    [](const testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

// The same tail arriving while the input is emptied, against the record readers whose block
// replies carry no header: there only the count of the bytes found waiting shows the shift, and
// it fails the blocks held since the last verified point, with the block whose request it came
// before.
class EmptyingWindowTest : public WholeBlocksTest, public testing::WithParamInterface<Framing> {
};

TEST_P(EmptyingWindowTest, ATailArrivingWhileTheInputIsEmptiedIsCounted)
{
    const struct {
        int noise;
        std::vector<int> lost;
    } cases[] = {{5, span(1, 6)}, {97, span(91, 98)}, {240, span(211, 240)}};
    clock->releaseWhileEmptying(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noise);
        rows.clear();
        view.memo.clear();
        rec.setFaults({.framing = GetParam(), .noiseBefore = Noise, .noiseOnly = c.noise, .lateTail = c.noise, .lateTailMs = Held});
        EXPECT_EQ(read(), UsageReadIncomplete);
        EXPECT_EQ(failedBlocks(), c.lost);
        EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
        EXPECT_EQ(rec.beeps(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(UsageRecords, EmptyingWindowTest, testing::Values(Framing::CheckOnly, Framing::None),
                         framingName);

// Bytes that come after the last checkpoint, found when the beep is to be sent: they may be the
// tail of a shifted reply, so the blocks held since the last verified point fail, the reading
// ends incomplete and the reader does not beep. Those blocks' rows were never listed.
class LastLookTest : public WholeBlocksTest, public testing::WithParamInterface<Framing> {
};

TEST_P(LastLookTest, BytesBeforeTheBeepFailTheLastSpan)
{
    rec.setFaults({.framing = GetParam(), .strayAfter = 240, .strayDelayMs = Held});
    clock->releaseWhileEmptying(true);
    EXPECT_EQ(read(), UsageReadIncomplete);
    // Where the device frames its block replies, block 240 alone was held; by the timing rules,
    // the span since the checkpoint after block 210.
    EXPECT_EQ(failedBlocks(), GetParam() == Framing::Every ? std::vector<int>{240} : span(211, 240));
    EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
    EXPECT_EQ(view.memo.size(), 242);
    ASSERT_TRUE(clock->awaitDevice());
    EXPECT_EQ(rec.beeps(), 0);
    EXPECT_EQ(rec.straysSent(), 1);

    // Without them the same reader is read whole, and beeps.
    rows.clear();
    view.memo.clear();
    rec.setFaults({.framing = GetParam()});
    EXPECT_EQ(read(), UsageReadComplete);
    EXPECT_EQ(failedBlocks(), std::vector<int>{});
    ASSERT_TRUE(clock->awaitDevice());
    EXPECT_EQ(rec.beeps(), 1);
}

INSTANTIATE_TEST_SUITE_P(UsageRecords, LastLookTest, testing::Values(Framing::Every, Framing::CheckOnly, Framing::None),
                         framingName);

// A device's record memory can hold any bytes (erased or corrupted memory is not made of valid
// records), FE n 00 among them: the way block n's reply begins where the device frames its block
// replies. Inside a block they are records like any other, on every kind of device: where the
// check reply is framed, the wait for the bytes a reply slid that far in would owe finds the line
// quiet, and the reading goes on as it was (the first case: record 19 of block 50 holding
// .. .. FE 32 00, reply bytes 98 to 102). Behind noise they do not pass for the noise's shift
// either: two bytes come, not the hundred such a header would owe, and the reading loses what the
// noise costs by the rule in force, and no more. Nor do they when a shift puts them in place: the
// last record of block 49 holding block 50's header comes in front of block 50's reply behind six
// noise bytes before 49, every reply's last six bytes late.
class HeaderInRecordsTest : public WholeBlocksTest, public testing::WithParamInterface<Framing> {
};

TEST_P(HeaderInRecordsTest, AreRecords)
{
    const struct {
        const char* name;
        int block;
        int at; // reply byte where FE, number, 00 stand
        RecordReaderSim::Faults faults{};
        std::vector<int> framedLost{}, checkFramedLost{}, unframedLost{};
        int number = 0; // the header's block number, when not block's
    } cases[] = {
        {"in block 50 at reply byte 100", 50, 100},
        {"in block 1", 1, 100},
        {"in block 50 at reply byte 6", 50, 6},
        {"in block 60, a checkpoint's", 60, 100},
        {"in block 240", 240, 100},
        {"in block 50, noise before it, every tail late",
         50,
         100,
         {.noiseBefore = Noise, .noiseOnly = 50, .lateTail = EveryTail, .lateTailMs = 5},
         {49, 50},
         span(31, 50),
         span(31, 60)},
        {"block 50's in the last record of block 49, noise before 49, every tail late",
         49,
         250,
         {.noiseBefore = SixNoiseBytes, .noiseOnly = 49, .lateTail = EveryTail, .lateTailMs = 5, .lateTailBytes = 6},
         {48, 49},
         span(31, 60),
         span(31, 60),
         50},
    };
    const Framing framing = GetParam();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rows.clear();
        view.memo.clear();
        const Block whole = rec.block(c.block);
        Block holding = whole;
        const int number = c.number != 0 ? c.number : c.block;
        std::copy_n(std::array<std::uint8_t, 3>{0xFE, std::uint8_t(number), 0x00}.begin(), 3,
                    holding.begin() + (c.at - 3));
        rec.setBlock(c.block, holding);
        RecordReaderSim::Faults faults = c.faults;
        faults.framing = framing;
        rec.setFaults(faults);
        const int beeps = rec.beeps();
        const std::vector<int>& lost = framing == Framing::Every       ? c.framedLost
                                       : framing == Framing::CheckOnly ? c.checkFramedLost
                                                                       : c.unframedLost;
        std::vector<QStringList> expected;
        for (int b = 1; b <= 240; ++b)
            if (!contains(lost, b))
                for (int r = 0; r < 50; ++r) {
                    const UsageRecord record = DecodeUsageRecord(rec.block(b).data() + 5 * r);
                    if (record.cardNo < UsageRecordListLimit)
                        expected.push_back(UsageRecordRow(record, {}));
                }
        EXPECT_EQ(read(), lost.empty() ? UsageReadComplete : UsageReadIncomplete);
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(rows.size(), 50 * (240 - lost.size())); // every record here is listed
        EXPECT_EQ(view.memo.back(),
                  lost.empty() ? QStringLiteral("使用记录读取完毕！") : QStringLiteral("使用记录读取不完全！"));
        EXPECT_EQ(view.memo.size(), 242);
        ASSERT_TRUE(clock->awaitDevice());
        EXPECT_EQ(rec.beeps(), beeps + (lost.empty() ? 1 : 0));
        rec.setBlock(c.block, whole);
    }
}

INSTANTIATE_TEST_SUITE_P(UsageRecords, HeaderInRecordsTest,
                         testing::Values(Framing::Every, Framing::CheckOnly, Framing::None), framingName);

// Every tail later than a checkpoint's quiet wait, behind noise before block 100. The timing rules
// miss the shift at every checkpoint (those spans are listed as read) up to the end, where the
// last checkpoint's longer wait takes the leftover tail: the reading is not reported complete, and
// no beep. Where the device frames its block replies, the shifted reply fails by its header, the
// bytes it still owes are waited for, and the shift ends there: only it and the block before are
// lost.
TEST_F(WholeBlocksTest, ShiftRunningToTheEndBehindLateTailsEndsIncomplete)
{
    constexpr int Noise = 100;
    for (const Framing framing : {Framing::Every, Framing::CheckOnly}) {
        SCOPED_TRACE(RecordReaderSim::framingName(framing));
        rows.clear();
        view.memo.clear();
        rec.setFaults({.framing = framing,
                       .noiseBefore = {0x5A, 0xA5},
                       .noiseOnly = Noise,
                       .lateTail = RecordReaderSim::EveryReply,
                       .lateTailMs = 40});
        EXPECT_EQ(read(), UsageReadIncomplete);
        EXPECT_EQ(view.memo.back(), QStringLiteral("使用记录读取不完全！"));
        EXPECT_EQ(view.memo.size(), 242);
        if (framing == Framing::Every) {
            EXPECT_EQ(failedBlocks(), (std::vector<int>{Noise - 1, Noise}));
        } else {
            // The spans before the noise's are listed whole.
            constexpr int Before = (Noise - 1) / RecReaderCheckpointBlocks * RecReaderCheckpointBlocks;
            ASSERT_GE(rows.size(), std::size_t(Before * 50));
            for (int b = 1; b <= Before; ++b)
                for (int r = 0; r < 50; ++r)
                    EXPECT_EQ(rows[std::size_t(50 * (b - 1) + r)], rowOf(b, r)) << b;
        }
        EXPECT_FALSE(ComIsOpen());
        EXPECT_EQ(rec.beeps(), 0);
    }
}

TEST(UsageRecordExport, NameAndBytes)
{
    EXPECT_EQ(UsageRecordExportFileName(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("使用记录2026-03-04 050607.xls"));
    EXPECT_EQ(UsageRecordExportBytes({}), QByteArray("\xC8\xD5\xC6\xDA\t\xCA\xB1\xBC\xE4\t\xBF\xA8\xBA\xC5\t"
                                                     "\xD0\xD5\xC3\xFB\r\n"));
    const QByteArray bytes = UsageRecordExportBytes({{"18-05-04 ", "14:30", "12345", "张三"},
                                                     {"18-05-04 ", "09:01", "7", QStringLiteral("李\U0001F600")},
                                                     {"18-05-04 ", "09:02", "8", ""}});
    const QByteArray header("\xC8\xD5\xC6\xDA\t\xCA\xB1\xBC\xE4\t\xBF\xA8\xBA\xC5\t\xD0\xD5\xC3\xFB\r\n");
    EXPECT_EQ(bytes, header + "18-05-04 \t14:30\t12345\t\xD5\xC5\xC8\xFD\r\n"
                              "18-05-04 \t09:01\t7\t\xC0\xEE?\r\n"
                              "18-05-04 \t09:02\t8\t\r\n");
}

class UsageRecordExportFile : public testing::Test {
protected:
    UsageRecordExportFile() : previous(QDir::currentPath()) { QDir::setCurrent(dir.path()); Clock::install(&clock); }
    ~UsageRecordExportFile() override
    {
        Clock::install(nullptr);
        QDir::setCurrent(previous);
    }
    QTemporaryDir dir;
    QString previous;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(17, 5, 9))};
    ScriptedMessages messages;
    MessageBoxes spsm1{messages};
};

TEST_F(UsageRecordExportFile, WritesTheFileThenConfirms)
{
    UsageRecordExport({{"18-05-04 ", "14:30", "1", "A"}}, spsm1);
    QFile f(dir.filePath(QStringLiteral("使用记录2026-12-13 170509.xls")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("18-05-04 \t14:30\t1\tA\r\n"));
    EXPECT_EQ(messages.texts(), QStringList{"使用记录保存完成!"});
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
}

// Names from rows written elsewhere: no cell splits its line or its row, opens a quoted cell,
// holds a control character, or runs as a formula when a spreadsheet opens the file. Checked on
// the file's bytes: GBK's second bytes are 0x40 and up, so TAB, CR and LF bytes are always the
// file's own.
TEST_F(UsageRecordExportFile, CellsNeitherSplitTheLinesNorRunAsFormulas)
{
    const struct {
        QString name;
        QString cell;
    } cases[] = {
        {QStringLiteral("张\t三"), QStringLiteral("张 三")},
        {QStringLiteral("李\r\n四"), QStringLiteral("李  四")},
        {QStringLiteral("王\n五\r"), QStringLiteral("王 五 ")},
        {QStringLiteral("=HYPERLINK(\"http://x.example/?a\",\"点击\")"), QStringLiteral("'=HYPERLINK(\"http://x.example/?a\",\"点击\")")},
        {QStringLiteral("+1"), QStringLiteral("'+1")},
        {QStringLiteral("-1"), QStringLiteral("'-1")},
        {QStringLiteral("@x"), QStringLiteral("'@x")},
        {QStringLiteral("\t=1+1"), QStringLiteral(" =1+1")}, // starts with a space now: text
        {QStringLiteral("a=b-c"), QStringLiteral("a=b-c")},
        {QString(), QString()},
        // A leading quote would take the following lines into one cell, and "=1+1 back as a formula.
        {QStringLiteral("\"赵六"), QStringLiteral("'\"赵六")},
        {QStringLiteral("\"=1+1"), QStringLiteral("'\"=1+1")},
        {QStringLiteral("\""), QStringLiteral("'\"")},
        {QStringLiteral("孙\"七\""), QStringLiteral("孙\"七\"")}, // a quote inside a cell is plain text
        // Every other control character: C0, DEL and C1.
        {QString::fromUtf16(u"a\0b", 3), QStringLiteral("a b")},
        {QStringLiteral("a\vb\fc"), QStringLiteral("a b c")},
        {QStringLiteral("\x01\x08\x1b\x1f"), QStringLiteral("    ")},
        {QStringLiteral("a\x7f"), QStringLiteral("a ")},
        {QString::fromUtf16(u"a\u0080b\u0085c\u009f"), QStringLiteral("a b c ")},
        {QStringLiteral("\v=1+1"), QStringLiteral(" =1+1")},
        {QStringLiteral("阿卜杜·热合曼"), QStringLiteral("阿卜杜·热合曼")}, // U+00B7 is no control character
    };
    std::vector<QStringList> rows;
    for (const auto& c : cases)
        rows.push_back({"18-05-04 ", "14:30", "12345", c.name});
    UsageRecordExport(rows, spsm1);

    QFile f(dir.filePath(QStringLiteral("使用记录2026-12-13 170509.xls")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const char b : bytes)
        EXPECT_TRUE((uchar(b) >= 0x20 && uchar(b) != 0x7F) || b == '\t' || b == '\r' || b == '\n') << int(uchar(b));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases)) + 1); // the header and one line per record
    QStringEncoder gbk("GBK");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const QByteArray& line = lines[qsizetype(i) + 1];
        EXPECT_EQ(line, "18-05-04 \t14:30\t12345\t" + gbk.encode(cases[i].cell) + "\r");
    }
}

TEST_F(UsageRecordExportFile, FailureNamesTheFileAndLeavesNothing)
{
    // A directory of the file's name cannot be replaced by the file.
    QDir(dir.path()).mkdir(QStringLiteral("使用记录2026-12-13 170509.xls"));
    try {
        UsageRecordExport({{"18-05-04 ", "14:30", "1", "A"}}, spsm1);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("使用记录2026-12-13 170509.xls")));
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("使用记录2026-12-13 170509.xls"))).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

} // namespace
