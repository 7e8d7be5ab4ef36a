// Writing and reading card images against the simulated card reader-writer.
#include "CardIO.h"
#include "Conversions.h"
#include "DataModule.h"
#include "LocalConfig.h"
#include "ReaderTestSupport.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A recognisable image: text k is 16 bytes of k*16 + byte index, card type in byte 4 of text 0.
TCinfo sampleImage(std::uint8_t cardType = 0x02)
{
    // Each text k holds bytes k*16 to k*16+15 as 32 uppercase hex digits, so text 1 reads
    // "101112…1F" and every block can be told apart on the card.
    TCinfo image;
    for (int k = 0; k < 15; ++k) {
        QString text;
        for (int i = 0; i < 16; ++i)
            text += QStringLiteral("%1").arg((k * 16 + i) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        image.cinfo[k] = text;
    }
    // Text 0 is rebuilt as bytes 01 02 FF A6, the card type, then 05 to 0F. Byte 15 is therefore
    // 0x0F, the value later tests expect where the writer adds no check byte.
    image.cinfo[0] = QStringLiteral("0102FFA6") + QStringLiteral("%1").arg(cardType, 2, 16, QLatin1Char('0')) +
                     QStringLiteral("05060708090A0B0C0D0E0F");
    return image;
}

// Short, long and non-hex texts are covered by ImageTextsOfOddLengths.
std::array<std::uint8_t, 16> blockOf(const QString& text) { return ImageTextToBlock(text); }

// The default check rule, written out: ((sum mod 256) >> 1) + addend.
std::uint8_t check(std::initializer_list<std::uint8_t> bytes, std::uint8_t addend)
{
    // Worked example: bytes 01 02 FF A6 sum to 424, the low byte is 168, halved 84 (0x54), and
    // 0x54 + 0x5A gives 0xAE. The result wraps to eight bits.
    unsigned sum = 0;
    for (auto b : bytes)
        sum += b;
    return std::uint8_t(((sum & 0xFF) >> 1) + addend);
}
constexpr std::uint8_t A = 0x5A;   // blocks 0 and 14
constexpr std::uint8_t A12 = 0x3C; // block 12

// Three data blocks per sector, skipping block 4*s+3, so sectors 1 to 5 give the 15 blocks 4, 5,
// 6, 8, …, 22.
std::vector<int> cardBlocks(int first, int last)
{
    std::vector<int> blocks;
    for (int s = first; s <= last; ++s)
        for (int b = 0; b < 3; ++b)
            blocks.push_back(4 * s + b);
    return blocks;
}

} // namespace

using CardWriteTest = ReaderTest;
using CardReadTest = ReaderTest;

// The frame log names something that is not a file of its own: nothing is written there, no mode
// changes, nothing blocks, and the card is written as without a log.
TEST_F(CardWriteTest, FrameLogThatIsNoRegularFileIsLeftAloneAndTheCardIsStillWritten)
{
    const QString dir = db.dir();
    const QString other = dir + QStringLiteral("/other.txt");
    const QByteArray otherText("someone else's file\n");
    // Recreates the bystander file with known text and mode 0644, so any write or chmod made
    // through the log path shows up afterwards.
    const auto makeOther = [&] {
        QFile::remove(other);
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(otherText);
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0644), 0);
    };
    const struct {
        const char* name;
        std::function<void(const QByteArray& log)> make;
    } cases[] = {
        {"symbolic link to a file",
         [&](const QByteArray& log) {
             makeOther();
             ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), log.constData()), 0);
         }},
        {"dangling symbolic link",
         [&](const QByteArray& log) {
             // The target is removed first, so the link points at nothing; a writer that followed
             // it would create the target.
             QFile::remove(other);
             ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), log.constData()), 0);
         }},
        {"hard link to a file",
         [&](const QByteArray& log) {
             makeOther();
             ASSERT_EQ(::link(QFile::encodeName(other).constData(), log.constData()), 0);
         }},
        {"FIFO", [&](const QByteArray& log) { ASSERT_EQ(::mkfifo(log.constData(), 0600), 0); }},
        {"directory", [&](const QByteArray& log) { ASSERT_EQ(::mkdir(log.constData(), 0700), 0); }},
    };
    // A fresh name per case, because symlink, link, mkfifo and mkdir all fail if the path already
    // exists.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString log = dir + QStringLiteral("/frames%1.log").arg(++n);
        c.make(QFile::encodeName(log));
        LocalConfig::setValue(QStringLiteral("reader/frameLog"), log);
        sim->insertCard(SimCard{});
        const TCinfo image = sampleImage();
        // Block 5 is sector 1's second block and must carry text 1, just as when no log is
        // configured.
        EXPECT_EQ(WriteICCard(settings("1", "5"), image, view), crOk);
        EXPECT_EQ(sim->card()->blocks[5], blockOf(image.cinfo[1]));
        // For the links, writing or chmod through the log path would reach this file; content and
        // mode must both be unchanged.
        if (QFile::exists(other)) {
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), otherText);
            struct stat st {
            };
            ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0644u);
        } else {
            // Only the dangling link leaves the target absent, so it existing there would mean the
            // writer created it through the link.
            EXPECT_STREQ(c.name, "dangling symbolic link"); // its target was not created
        }
        // lstat does not follow the link, so this sees the log path itself; a directory there must
        // still be empty.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(log).constData(), &st), 0);
        if (S_ISDIR(st.st_mode)) {
            EXPECT_TRUE(QDir(log).isEmpty());
        }
    }
}
using CpuCardTest = ReaderTest;

TEST_F(CardWriteTest, FullRangeWritesFifteenBlocksInOrderAndBeeps)
{
    const TCinfo image = sampleImage(0x04);
    EXPECT_EQ(WriteICCard(settings("1", "5"), image, view), crOk);
    EXPECT_EQ(sim->blocksWritten(), cardBlocks(1, 5)); // 4,5,6,8,...,22; key blocks never touched
    // The beep is polled for with eventually rather than checked at once.
    EXPECT_TRUE(eventually([&] { return sim->beeps() == 1; }));
    // Here the trace reads 0, 30, a 40 before the sector loop, then 40 + 5*i for sector i counted
    // from 0 (40 to 60), then 60 at the end.
    EXPECT_EQ(view.progress, (std::vector<int>{0, 30, 40, 40, 45, 50, 55, 60, 60}));
    EXPECT_FALSE(ComIsOpen());
    EXPECT_EQ(image.cinfo[0].left(4), QStringLiteral("0102")); // the caller's image is not swapped

    const SimCard card = *sim->card();
    // The community number stands low byte first on the card.
    EXPECT_EQ(card.blocks[4][0], 0x02);
    EXPECT_EQ(card.blocks[4][1], 0x01);
    // Blocks without check bytes arrive as built.
    EXPECT_EQ(card.blocks[5], blockOf(image.cinfo[1]));
    EXPECT_EQ(card.blocks[14], blockOf(image.cinfo[8]));
    EXPECT_EQ(card.blocks[18], blockOf(image.cinfo[11]));
    // Type 04 is not a blacklist type, so byte 15 is left alone.
    EXPECT_EQ(card.blocks[4][15], 0x0F); // type 04: byte 15 keeps the builder's value
}

TEST_F(CardWriteTest, PartialRangeWritesOnlyItsSectors)
{
    EXPECT_EQ(WriteICCard(settings("2", "3"), sampleImage(), view), crOk);
    // Sector 2's data blocks are 8-10 and sector 3's are 12-14.
    EXPECT_EQ(sim->blocksWritten(), (std::vector<int>{8, 9, 10, 12, 13, 14}));
    const SimCard card = *sim->card();
    // Texts are taken from the range's first sector, text 3*(sector - first) + block: block 14 is
    // sector 3 block 2, so text 3*1+2 = 5. With range 1-5 the same block gets text 8.
    EXPECT_EQ(card.blocks[14], blockOf(sampleImage().cinfo[5]));
    EXPECT_EQ(view.progress, (std::vector<int>{0, 30, 40, 40, 45, 60}));
}

TEST_F(CardWriteTest, CheckBytesGoWhereTheCardTypeSays)
{
    for (std::uint8_t type : {0x01, 0x02, 0x03, 0x04, 0x06, 0x07}) {
        SCOPED_TRACE(int(type));
        sim->insertCard(SimCard{});
        const TCinfo image = sampleImage(type);
        ASSERT_EQ(WriteICCard(settings("1", "5"), image, view), crOk);
        const SimCard card = *sim->card();
        // Block 4 carries text 0, block 20 carries text 12 and block 22 carries text 14, for range
        // 1 to 5.
        const auto& b0 = card.blocks[4];
        const auto& b12 = card.blocks[20];
        const auto& b14 = card.blocks[22];
        const auto built14 = blockOf(image.cinfo[14]);
        const CardSerial& sn = card.serial;

        const bool blacklist = type == 0x06 || type == 0x07;
        // Types 06 and 07 get a check over bytes 0-5 of block 0 as it stands on the card, after
        // the swap.
        EXPECT_EQ(b0[15], blacklist ? check({b0[0], b0[1], b0[2], b0[3], b0[4], b0[5]}, A) : 0x0F);
        // With the default addend, the swapped bytes 02 01 FF A6 still sum to 424, so this byte is
        // 0xAE, as traced at check.
        EXPECT_EQ(b14[0], check({b0[0], b0[1], b0[2], b0[3]}, A));
        const auto b3 = blockOf(image.cinfo[3]);
        const bool person = type == 0x02 || type == 0x03;
        // Only types 02 and 03 get this check, taken over three bytes of text 3 and the first
        // serial byte.
        EXPECT_EQ(b14[3], person ? check({b3[0], b3[1], b3[2], sn[0]}, A) : built14[3]);
        // Bytes 4 to 11 of block 14 hold one check per text 4 to 11, each over its first eight
        // bytes. For text 4, bytes 40-47 sum to 540, low byte 28, halved 14, plus 0x5A gives 0x68.
        for (int i = 0; i < 8; ++i) {
            const auto b = blockOf(image.cinfo[4 + i]);
            EXPECT_EQ(b14[4 + i], check({b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]}, A)) << i;
        }
        const auto b13 = blockOf(image.cinfo[13]);
        unsigned sum13 = 0;
        for (auto v : b13)
            sum13 += v;
        // Written out because the check covers all 16 bytes of text 13.
        EXPECT_EQ(b14[12], std::uint8_t(((sum13 & 0xFF) >> 1) + A));
        EXPECT_EQ(b14[13], check({sn[0], sn[1], sn[2], sn[3]}, A));
        // Block 12's check uses its own addend, A12, over the first ten bytes as written.
        EXPECT_EQ(b12[15], check({b12[0], b12[1], b12[2], b12[3], b12[4], b12[5], b12[6], b12[7], b12[8], b12[9]}, A12));
        // Bytes the writer does not own keep the builder's values.
        EXPECT_EQ(b14[1], built14[1]);
        EXPECT_EQ(b14[14], built14[14]);
    }
}

TEST_F(CardWriteTest, ConfiguredKeyRuleAndCheckConstantsAreUsed)
{
    LocalConfig::setValue(QStringLiteral("cardkeys/mask"), QStringLiteral("000000000000"));
    LocalConfig::setValue(QStringLiteral("cardkeys/shift"), 2);
    LocalConfig::setValue(QStringLiteral("cardkeys/addend"), QStringLiteral("0x10"));
    // The simulator is rebuilt with the same loaded keys so that it expects the configured key,
    // and COM3 is pointed at it again.
    sim = std::make_unique<CardReaderSim>(CardKeys::load());
    mapPort(3, sim->path());
    ASSERT_EQ(WriteICCard(settings("1", "5"), sampleImage(), view), crOk);
    // Key = serial XOR mask, so with a zero mask the serial repeated.
    EXPECT_EQ(sim->received()[1], bytesOf("EE09110000112233441122" "00DD"));
    const SimCard card = *sim->card();
    // The shift setting replaces the halving: 0x11+0x22+0x33+0x44 = 170, shifted by 2 gives 42
    // (0x2A), and 0x10 is added, giving 0x3A.
    EXPECT_EQ(card.blocks[22][13], std::uint8_t(((0x11 + 0x22 + 0x33 + 0x44) >> 2) + 0x10));

    // A malformed key setting stops the operation before the port opens.
    LocalConfig::setValue(QStringLiteral("cardkeys/mask"), QStringLiteral("12345"));
    sim->clearReceived();
    EXPECT_THROW(WriteICCard(settings("1", "5"), sampleImage(), view), ConvertError);
    // Nothing reached the simulator, so the error is raised before any frame is sent.
    EXPECT_TRUE(sim->received().empty());
}

TEST_F(CardWriteTest, DefaultKeyIsSerialXorTheDefaultMask)
{
    ASSERT_EQ(WriteICCard(settings("1", "1"), sampleImage(), view), crOk);
    // 11 22 33 44 XOR A5 C3 E1 F0 7B 2D
    EXPECT_EQ(sim->received()[1], bytesOf("EE09110000B4E1D2B46A0F00DD"));
}

TEST_F(CardWriteTest, CardExpectingAnotherKeyIsNotWritten)
{
    CardKeys other = CardKeys::defaults();
    // Flipping one mask bit makes the simulator expect a different key, so authentication fails.
    other.mask[0] ^= 0x01;
    sim = std::make_unique<CardReaderSim>(other);
    mapPort(3, sim->path());
    // On this card a refused key is reported as a block error.
    EXPECT_EQ(WriteICCard(settings("1", "5"), sampleImage(), view), crBlockError);
    EXPECT_TRUE(sim->blocksWritten().empty());
    EXPECT_EQ(sim->beeps(), 0);
}

TEST_F(CardWriteTest, CopiedCardRaisesTheCounterAndClearsTheMark)
{
    LastCardInfo = sampleImage();
    // The leading "2C01" gives a counter of 0x012C = 300, low byte first.
    LastCardInfo.cinfo[12] = QStringLiteral("2C01") + QString(28, u'0');
    LastCardInfo.cinfo[13] = QString(32, u'7');
    LastCardInfo.cinfo[14] = QStringLiteral("00FF") + QString(28, u'1');
    // With the flag at -1, blocks 20-22 are built from LastCardInfo rather than from the image.
    CopiedCardFlag = -1;
    const TCinfo image = sampleImage();
    ASSERT_EQ(WriteICCard(settings("1", "5"), image, view), crOk);
    const SimCard card = *sim->card();
    EXPECT_EQ(card.blocks[20][0], 0x58); // 300 + 300 = 600, low byte first
    EXPECT_EQ(card.blocks[20][1], 0x02);
    EXPECT_EQ(card.blocks[21], blockOf(LastCardInfo.cinfo[13]));
    // LastCardInfo's text 14 had FF in byte 1; the writer sets it to 0 and keeps the rest, such as
    // byte 14 (0x11).
    EXPECT_EQ(card.blocks[22][1], 0x00);
    EXPECT_EQ(card.blocks[22][14], 0x11);

    // Without the flag the image's own blocks go on the card.
    CopiedCardFlag = 0;
    ASSERT_EQ(WriteICCard(settings("1", "5"), image, view), crOk);
    EXPECT_EQ(sim->card()->blocks[21], blockOf(image.cinfo[13]));
    // 0xC0 is text 12's own first byte, 12*16.
    EXPECT_EQ(sim->card()->blocks[20][0], 0xC0);
}

TEST_F(CardWriteTest, ImageTextsOfOddLengths)
{
    // Digits past 32 are ignored; a 30-digit text leaves byte 15 zero.
    EXPECT_EQ(blockOf(QStringLiteral("0102030405060708090A0B0C0D0E0F10EE")), blockOf(QStringLiteral("0102030405060708090A0B0C0D0E0F10")));
    EXPECT_EQ(blockOf(QStringLiteral("0102030405060708090A0B0C0D0E0F"))[15], 0x00);
    // A lone final digit becomes the low nibble: "A" gives 0x0A.
    EXPECT_EQ(blockOf(QStringLiteral("0102030405060708090A0B0C0D0E0FA"))[15], 0x0A);
    // A non-hex digit counts as zero.
    EXPECT_EQ(blockOf(QStringLiteral("G1"))[0], 0x01);
    EXPECT_EQ(blockOf(QString())[0], 0x00);
}

TEST_F(CardWriteTest, WrongSettingsAreRefusedBeforeThePortOpens)
{
    struct Case {
        const char* first;
        const char* last;
        const char* port;
    };
    // These refusals, together with the ranges accepted elsewhere in this file (1-5, 2-3, 11-15,
    // 1-1 and 15-15), fit the range rule: one to five sectors between 1 and 15. The port must be
    // "COM" followed by a number.
    const Case cases[] = {
        {"3", "2", "COM3"},                   // empty range
        {"1", "6", "COM3"},                   // six sectors
        {"0", "9", "COM3"},                   // ten sectors
        {"2147483643", "2147483647", "COM3"}, // near the integer limit: the span must not wrap
        {"-2147483648", "-2147483644", "COM3"},
        {"-2147483648", "2147483647", "COM3"},
        {"-1", "3", "COM3"},                  // would reach block 0 of sector 0 and beyond
        {"-5", "-1", "COM3"},
        {"0", "4", "COM3"},                   // sector 0 holds the maker's block
        {"12", "16", "COM3"},                 // past the card's last sector
        {"65", "69", "COM3"},                 // would wrap onto sectors 1 to 5
        {"", "5", "COM3"},
        {"1", "5x", "COM3"},
        {"1", "5", "COM"},
        {"1", "5", ""},
    };
    for (const Case& c : cases) {
        const Tiniinfo s = settings(c.first, c.last, c.port);
        SCOPED_TRACE((s.sSec + u'-' + s.eSec + u' ' + s.ComPort).toStdString());
        // The progress list is cleared for each case, so an empty list proves no progress was
        // reported before the refusal.
        view.progress.clear();
        EXPECT_THROW(WriteICCard(s, sampleImage(), view), ConvertError);
        EXPECT_THROW(WriteICCardEx(s, sampleImage(), view), ConvertError);
        TCinfo read;
        EXPECT_THROW(ReadICCard(s, read, view), ConvertError);
        // The read target keeps its texts when the call throws.
        EXPECT_TRUE(read.cinfo[0].isEmpty());
        EXPECT_TRUE(view.progress.empty());
    }
    // A malformed card key or check constant of the writer stops it the same way.
    LocalConfig::setValue(QStringLiteral("cardkeys/addend12"), QStringLiteral("256"));
    EXPECT_THROW(WriteICCard(settings("1", "5"), sampleImage(), view), ConvertError);
    EXPECT_TRUE(sim->received().empty());
    EXPECT_EQ(sim->beeps(), 0);
    // No delays were recorded either, so the refusal comes before any waiting.
    EXPECT_TRUE(sleeps.empty());

    // The message names the values.
    try {
        WriteICCard(settings("65", "69"), sampleImage(), view);
    } catch (const ConvertError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("“65”"))) << e.what();
    }
}

TEST_F(CardWriteTest, RangesAtTheEdgesOfTheCard)
{
    EXPECT_EQ(WriteICCard(settings("11", "15"), sampleImage(), view), crOk);
    EXPECT_EQ(sim->blocksWritten(), cardBlocks(11, 15));
    // Clears the log so the next write is checked alone.
    sim->clearLog();
    EXPECT_EQ(WriteICCard(settings("1", "1"), sampleImage(), view), crOk);
    EXPECT_EQ(sim->blocksWritten(), cardBlocks(1, 1));
    TCinfo read;
    ReadICCard(settings("15", "15"), read, view);
    EXPECT_EQ(read.cerror, crOk);
    EXPECT_EQ(sim->blocksRead(), cardBlocks(15, 15));
    // A one-sector read fills only texts 0-2.
    EXPECT_TRUE(read.cinfo[3].isEmpty());
}

TEST_F(CardWriteTest, PortAndCardFailures)
{
    // No simulator is mapped to COM4, so opening the port fails after the first progress step.
    EXPECT_EQ(WriteICCard(settings("1", "5", "COM4"), sampleImage(), view), crPortError);
    EXPECT_EQ(view.progress, std::vector<int>{0});

    sim->removeCard();
    view.progress.clear();
    EXPECT_EQ(WriteICCard(settings("1", "5"), sampleImage(), view), crNoCard);
    // Without a card the writer gives up after two requests.
    EXPECT_EQ(sim->received().size(), 2u); // two requests, nothing else
    EXPECT_EQ(view.progress, (std::vector<int>{0, 30}));
    EXPECT_FALSE(ComIsOpen());

    // A card that answers only the second request is written; the bar stays at 30 until the loop.
    sim->insertCard(SimCard{});
    sim->setFaults({.requestFailures = 1});
    view.progress.clear();
    EXPECT_EQ(WriteICCard(settings("1", "5"), sampleImage(), view), crOk);
    EXPECT_EQ(view.progress, (std::vector<int>{0, 30, 40, 45, 50, 55, 60, 60}));

    // One failing block: every other block is still written, and there is no beep.
    ASSERT_TRUE(eventually([&] { return sim->beeps() == 1; }));
    sim->clearLog();
    sim->setFaults({.failingBlock = 9});
    EXPECT_EQ(WriteICCard(settings("1", "5"), sampleImage(), view), crBlockError);
    // Block 9 fails, and the other 14 of the 15 blocks are still written.
    EXPECT_EQ(sim->blocksWritten().size(), 14u);
    EXPECT_EQ(sim->beeps(), 0);

    // A reader that goes silent mid-card: failure, not success.
    fastPolls();
    sim->clearLog();
    sim->setFaults({.silentCmd = 0x15});
    // A silent reader must be reported as a block error, never as crOk.
    EXPECT_EQ(WriteICCard(settings("1", "1"), sampleImage(), view), crBlockError);
    EXPECT_EQ(sim->beeps(), 0);
}

TEST_F(CardWriteTest, ZeroByteLineIsNoCard)
{
    // A line in break reads as zeros: status "done" and serial 00 00 00 00 at every position.
    fastPolls();
    sim->setFaults({.zeroStream = true});
    EXPECT_EQ(WriteICCard(settings("1", "5"), sampleImage(), view), crNoCard);
    EXPECT_EQ(WriteICCardEx(settings("1", "5"), sampleImage(), view), crNoCard);
    TCinfo read;
    ReadICCard(settings("1", "5"), read, view);
    EXPECT_EQ(read.cerror, crNoCard);
    EXPECT_TRUE(read.cinfo[0].isEmpty());
    // The zero serial is not treated as a card: nothing is written and there is no beep.
    EXPECT_TRUE(sim->blocksWritten().empty());
    EXPECT_EQ(sim->beeps(), 0);
}

TEST_F(CardReadTest, ReadsBackWhatWasWritten)
{
    const TCinfo image = sampleImage();
    ASSERT_EQ(WriteICCard(settings("1", "5"), image, view), crOk);
    // Resets the view so that only the read's progress and memo are recorded.
    view = RecordingView{};
    TCinfo read;
    // The 99 is set first, so crOk proves the read assigns cerror itself.
    read.cerror = 99;
    ReadICCard(settings("1", "5"), read, view);
    EXPECT_EQ(read.cerror, crOk);
    EXPECT_EQ(view.memo, QStringList{"串口3:打开成功"});
    // One 70 per sector for five sectors, between 40 and the final 100.
    EXPECT_EQ(view.progress, (std::vector<int>{10, 30, 40, 70, 70, 70, 70, 70, 100}));
    EXPECT_EQ(sleeps, std::vector<int>{200});
    // One beep from the write and one from the read.
    EXPECT_TRUE(eventually([&] { return sim->beeps() == 2; }));
    EXPECT_EQ(sim->blocksRead(), cardBlocks(1, 5));
    // Block 0 as the card carries it: community number low byte first.
    EXPECT_TRUE(read.cinfo[0].startsWith(QStringLiteral("0201FFA602")));
    // The read produces uppercase hex, since it matches the builder's uppercase text.
    EXPECT_EQ(read.cinfo[1], image.cinfo[1]);
    EXPECT_EQ(read.cinfo[11], image.cinfo[11]);
    for (const QString& text : read.cinfo)
        EXPECT_EQ(text.size(), 32);
    EXPECT_FALSE(ComIsOpen());
}

TEST_F(CardReadTest, FailuresSetCerrorAndKeepTexts)
{
    fastPolls();
    TCinfo read;
    ReadICCard(settings("1", "5", "COM4"), read, view);
    EXPECT_EQ(read.cerror, crPortError);
    EXPECT_EQ(view.memo, QStringList{"串口4:打开失败"});
    // Progress stops at 30 once the port fails to open.
    EXPECT_EQ(view.progress, (std::vector<int>{10, 30}));
    EXPECT_TRUE(read.cinfo[0].isEmpty());

    sim->removeCard();
    view = RecordingView{};
    ReadICCard(settings("1", "5"), read, view);
    EXPECT_EQ(read.cerror, crNoCard);
    EXPECT_EQ(view.memo, QStringList{"串口3:打开成功"});
    EXPECT_EQ(view.progress, (std::vector<int>{10, 30}));

    SimCard card;
    card.blocks[9].fill(0xAB);
    sim->insertCard(card);
    sim->setFaults({.failingBlock = 8});
    // The marker shows that a failed block's text is left untouched.
    read.cinfo[3] = QStringLiteral("KEEP");
    ReadICCard(settings("1", "5"), read, view);
    EXPECT_EQ(read.cerror, crBlockError);
    EXPECT_EQ(read.cinfo[3], QStringLiteral("KEEP"));
    // Block 9 (text 4) is still read after block 8 fails.
    EXPECT_EQ(read.cinfo[4], QStringLiteral("AB").repeated(16));
    EXPECT_EQ(sim->beeps(), 0);
    EXPECT_EQ(sim->blocksRead().size(), 14u);
}

TEST_F(CpuCardTest, RecordsFollowTheRangeAndTheHeaderIsSwapped)
{
    SimCard cpu;
    cpu.cpu = true;
    sim->insertCard(cpu);
    // One refused authentication is retried.
    sim->setFaults({.authRefusals = 1}); // accepted at the second attempt
    TCinfo image = sampleImage();
    image.cinfo[3] = QStringLiteral("0102") + image.cinfo[3].mid(4);
    EXPECT_EQ(WriteICCardEx(settings("1", "5"), image, view), crOk);
    // A single 1000 wait is recorded, with the one refusal.
    EXPECT_EQ(sleeps, std::vector<int>{1000});
    EXPECT_EQ(sim->recordsWritten(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(view.progress, (std::vector<int>{0, 30, 40, 40, 45, 50, 55, 60, 60}));
    EXPECT_TRUE(eventually([&] { return sim->beeps() == 1; }));
    const SimCard card = *sim->card();
    // Record 2 holds texts 3-5 as 48 bytes. Text 3's leading 01 02 was swapped, and byte 16 starts
    // text 4.
    const auto& rec2 = card.records.at(2);
    EXPECT_EQ(rec2[0], 0x02);
    EXPECT_EQ(rec2[1], 0x01);
    EXPECT_EQ(rec2[16], blockOf(image.cinfo[4])[0]);
    // Byte 47 is text 14's byte 15 as built.
    EXPECT_EQ(card.records.at(5)[47], blockOf(image.cinfo[14])[15]);
    // Texts 0-2 without a swap, no check bytes added.
    EXPECT_EQ(card.records.at(1)[0], 0x01);
    EXPECT_EQ(card.records.at(1)[15], 0x0F);

    // n counts within the range, not the absolute sector.
    sim->clearLog();
    EXPECT_EQ(WriteICCardEx(settings("3", "4"), image, view), crOk);
    // Sectors 3 and 4 go to records 1 and 2.
    EXPECT_EQ(sim->recordsWritten(), (std::vector<int>{1, 2}));
}

TEST_F(CpuCardTest, RefusedAuthenticationAndFailedRecord)
{
    SimCard cpu;
    cpu.cpu = true;
    sim->insertCard(cpu);
    sim->setFaults({.authRefusals = 2});
    // Two refusals exceed the one retry and give crAuthError with no record written.
    EXPECT_EQ(WriteICCardEx(settings("1", "5"), sampleImage(), view), crAuthError);
    EXPECT_TRUE(sim->recordsWritten().empty());

    sim->setFaults({.failingBlock = 2});
    EXPECT_EQ(WriteICCardEx(settings("1", "5"), sampleImage(), view), crBlockError);
    // Record 2 fails, and records 1 and 3-5 are still written.
    EXPECT_EQ(sim->recordsWritten(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(sim->beeps(), 0);
    EXPECT_FALSE(ComIsOpen());

    EXPECT_EQ(WriteICCardEx(settings("1", "5", "COM4"), sampleImage(), view), crPortError);
}

TEST_F(ReaderTest, GetIniInfoReadsTheSettingsRow)
{
    // Sets the pwss source field in the first settings row.
    DM4->SyssetADO.editFirst([](Record& r) { r.setValue(u"sysp", QStringLiteral("246810")); });
    Tiniinfo info;
    info.Ussec = QStringLiteral("x");
    GetIniInfo(info);
    EXPECT_EQ(info.xiaoquno, QStringLiteral("1"));
    EXPECT_EQ(info.ComPort, QStringLiteral("COM1"));
    EXPECT_EQ(info.sSec, QStringLiteral("1"));
    EXPECT_EQ(info.eSec, QStringLiteral("5"));
    EXPECT_EQ(info.pwss, QStringLiteral("246810"));
    EXPECT_EQ(info.error, QStringLiteral("0"));
    // Ussec is not read from the row, so the caller's value survives.
    EXPECT_EQ(info.Ussec, QStringLiteral("x"));

    DM4->execute(QStringLiteral("delete from config"));
    Tiniinfo untouched;
    untouched.error = QStringLiteral("1");
    GetIniInfo(untouched);
    // With the config table emptied, no field is assigned, error included.
    EXPECT_EQ(untouched.error, QStringLiteral("1"));
    EXPECT_TRUE(untouched.ComPort.isEmpty());
}
