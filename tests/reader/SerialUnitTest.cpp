// The serial unit: opening through the port map, exclusivity, the reply wait and the frame log.
#include "LocalConfig.h"
#include "PortMap.h"
#include "ProgramClock.h"
#include "ReaderCommands.h"
#include "ReaderTestSupport.h"
#include "RecReaderCommands.h"
#include "RecordReaderSim.h"
#include "SerialPort.h"

#include <QFile>
#include <chrono>
#include <sys/stat.h>

using namespace std::chrono;

namespace {

milliseconds timeOf(const std::function<void()>& fn)
{
    const auto t0 = steady_clock::now();
    fn();
    return duration_cast<milliseconds>(steady_clock::now() - t0);
}

} // namespace

using SerialUnitTest = ReaderTest;

TEST_F(SerialUnitTest, OpenResultsFollowThePortMap)
{
    EXPECT_EQ(OpenCom(3), ComOpened);
    EXPECT_TRUE(ComIsOpen());
    // Still open from this process: a second open is refused, and the first stays usable.
    EXPECT_EQ(OpenCom(3), ComNotOpened);
    CardSerial serial{};
    EXPECT_EQ(RequestCard(serial), 0);
    CloseCom();
    EXPECT_FALSE(ComIsOpen());
    CloseCom(); // nothing open: no effect

    EXPECT_EQ(OpenCom(4), ComNotOpened); // not in the map
    mapPort(5, db.dir() + QStringLiteral("/missing"));
    EXPECT_EQ(OpenCom(5), ComNotOpened);

    // A file is no line: it opens, its settings are refused, and CloseCom releases it.
    const QString file = db.dir() + QStringLiteral("/not-a-tty");
    QFile(file).open(QIODevice::WriteOnly);
    mapPort(6, file);
    EXPECT_EQ(OpenCom(6), ComSettingsRefused);
    CloseCom();
    EXPECT_EQ(OpenCom19200(6), ComSettingsRefused);
    CloseCom();

    // Two-digit numbers are ordinary ports.
    mapPort(12, sim->path());
    EXPECT_EQ(OpenCom19200(12), ComOpened);
    CloseCom();
}

TEST_F(SerialUnitTest, OpenIsExclusiveEvenForAPrivilegedUser)
{
    SerialPort first, second;
    ASSERT_EQ(first.open(sim->path(), 9600), SerialPort::OpenResult::Ok);
    EXPECT_EQ(second.open(sim->path(), 9600), SerialPort::OpenResult::NotOpened);
    first.close();
    EXPECT_EQ(second.open(sim->path(), 9600), SerialPort::OpenResult::Ok);
}

TEST_F(SerialUnitTest, PortMapListsConfiguredPortsByNumber)
{
    mapPort(10, QStringLiteral("/dev/pts/99"));
    mapPort(2, QStringLiteral("/dev/pts/98"));
    LocalConfig::setValue(QStringLiteral("ports/serial"), QStringLiteral("/dev/null")); // not a COM name
    const auto ports = PortMap::listPorts();
    ASSERT_TRUE(ports.has_value());
    EXPECT_EQ(*ports, (QStringList{"COM2", "COM3", "COM10"}));
    EXPECT_EQ(PortMap::devicePath(10), QStringLiteral("/dev/pts/99"));
    EXPECT_EQ(PortMap::devicePath(3), sim->path());
    EXPECT_TRUE(PortMap::devicePath(1).isEmpty()); // the settings are the whole map
}

TEST_F(SerialUnitTest, SilentWaitLastsItsBudgetAndKeepsTheLastReply)
{
    LocalConfig::setValue(QStringLiteral("reader/pollMs"), 5);
    ASSERT_EQ(OpenCom(3), ComOpened);
    EXPECT_EQ(ReplyPollMs(), 5);
    CardSerial serial{};
    ASSERT_EQ(RequestCard(serial), 0);

    sim->setFaults({.silent = true});
    CardSerial untouched{};
    EXPECT_GE(timeOf([&] { EXPECT_EQ(RequestCard(untouched), ReaderNoReply); }), milliseconds(16 * 5));
    EXPECT_EQ(ComRxQueued, 0);
    EXPECT_EQ(untouched, CardSerial{});
    // The buffer still holds the previous reply.
    EXPECT_EQ(ComRxBuf[3], 0x11);
    EXPECT_EQ(ComRxBuf[6], 0x44);
}

// The polls are spaced a second apart here, so that a wait that ran them out would last 46 s: no
// load makes an exchange of 30 ms on the line take half of that.
TEST_F(SerialUnitTest, WaitEndsWhenTheReplyIsInNotWhenThePollsRunOut)
{
    LocalConfig::setValue(QStringLiteral("reader/pollMs"), 1000);
    sim->setPaced(true);
    ASSERT_EQ(OpenCom(3), ComOpened);
    CardSerial serial{};
    ASSERT_EQ(RequestCard(serial), 0);
    LoadKey(CardSectorKey(serial, CardKeys::load()));
    BlockData data{};
    // 7 bytes out and 22 back at 9600 baud: about 30 ms on the line.
    const auto took = timeOf([&] { EXPECT_EQ(ReadBlock(data, 4), 0); });
    EXPECT_GE(took, milliseconds(29));
    EXPECT_LT(took, seconds(23));
}

TEST_F(SerialUnitTest, ReadTakesAtMostTheBufferAndTheRestIsDiscardedBeforeTheNextRequest)
{
    ScriptedDevice dev;
    mapPort(7, dev.path());
    Bytes big(500);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = std::uint8_t(i + 1);
    dev.script({big, bytesOf("EE0700112233440FDD")});
    ASSERT_EQ(OpenCom(7), ComOpened);
    const auto frame = ReaderFrame(CmdRequestCard, {});
    EXPECT_EQ(ComExchange(frame.data(), int(frame.size()), 500, 16, false), 500);
    EXPECT_EQ(ComRxCount, 304u);
    EXPECT_EQ(ComRxBuf[303], 304 % 256);
    // The 196 bytes left over answer no request: the next exchange sees only its own reply.
    EXPECT_EQ(ComExchange(frame.data(), int(frame.size()), 9, 16, false), 9);
    EXPECT_EQ(ComRxBuf[0], 0xEE);
    EXPECT_EQ(ComRxBuf[3], 0x11);
}

TEST_F(SerialUnitTest, PurgeBeforeLoadKeyDiscardsLeftovers)
{
    ScriptedDevice dev;
    mapPort(7, dev.path());
    dev.script({Bytes(40, 0xAA), bytesOf("EE0700000000000000DD")});
    ASSERT_EQ(OpenCom(7), ComOpened);
    const auto frame = ReaderFrame(CmdRequestCard, {});
    ComExchange(frame.data(), int(frame.size()), 40, 16, false, 10); // reads 10 of 40
    ASSERT_EQ(ComRxCount, 10u);
    EXPECT_EQ(LoadKey({}), 0);
    EXPECT_EQ(ComRxQueued, 10); // only the key's own reply
    EXPECT_EQ(ComRxBuf[0], 0xEE);
}

TEST_F(SerialUnitTest, FrameLogRecordsEveryFrameBothWaysPrivatelyAndWithoutTheKey)
{
    const QString log = db.dir() + QStringLiteral("/frames.log");
    // A log an earlier version left readable by everyone becomes the owner's alone.
    {
        QFile old(log);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0644), 0);
    LocalConfig::setValue(QStringLiteral("reader/frameLog"), log);
    ASSERT_EQ(OpenCom(3), ComOpened);
    CardSerial serial{};
    RequestCard(serial);
    const CardKeyBytes key = CardSectorKey(serial, CardKeys::load());
    LoadKey(key);
    CloseCom();
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("COM3 OPEN ") + sim->path() + QStringLiteral(" 9600 -> 0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM3 TX EE 01 14 03 DD"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM3 RX EE 06 00 11 22 33 44"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COM3 TX EE 09 11 00 00 ** ** ** ** ** ** 00 DD"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("B4 E1 D2 B4 6A 0F"))) << text.toStdString(); // the key itself
    EXPECT_TRUE(text.contains(QStringLiteral("COM3 CLOSE")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A new log is created private from the start.
    const QString fresh = db.dir() + QStringLiteral("/fresh.log");
    LocalConfig::setValue(QStringLiteral("reader/frameLog"), fresh);
    ASSERT_EQ(OpenCom(3), ComOpened);
    CloseCom();
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(DelayMs, WaitsAtLeastItsTime)
{
    EXPECT_GE(timeOf([] { DelayMs(20); }), milliseconds(20));
}

TEST_F(SerialUnitTest, AHungUpLineEndsEveryWaitAtOnce)
{
    SerialPort port;
    ASSERT_EQ(port.open(sim->path(), 9600), SerialPort::OpenResult::Ok);
    sim->hangUp();
    std::uint8_t buf[16];
    // Without the hang-up the two waits would last 200 s: no load makes them take a quarter of it.
    EXPECT_LT(timeOf([&] {
                  EXPECT_EQ(port.waitQueued(9, seconds(100)), 0);
                  EXPECT_EQ(port.read(buf, 16), 0);
                  EXPECT_EQ(port.waitQueued(9, seconds(100)), 0);
              }),
              seconds(50));
    EXPECT_TRUE(port.lineLost());
}

// Bytes that arrive while the input is being emptied before a frame goes out (here a reply's
// tail, released at that moment) are counted, never flushed unseen; a frame sent only on a quiet
// line then stays unsent.
TEST_F(SerialUnitTest, BytesArrivingWhileTheInputIsEmptiedAreCounted)
{
    RecordReaderSim rec;
    mapPort(4, rec.path());
    const auto request = RecReaderFrame(1);
    const auto beep = ReaderFrame(CmdBeep, {}); // the record reader counts it and answers nothing
    const struct {
        const char* name;
        std::function<int()> empty;
        int beeps; // 1 when the frame went out
    } cases[] = {
        {"before a frame", [&] { return ComSend(beep.data(), int(beep.size())); }, 1},
        {"before a frame sent only on a quiet line", [&] { return ComSendIfQuiet(beep.data(), int(beep.size())); }, 0},
        {"with no frame after", [] { return ComDiscardInput(); }, 0},
    };
    ProgramClock clock(rec);
    clock.releaseWhileEmptying(true);
    ASSERT_EQ(OpenCom19200(4), ComOpened);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.setFaults({.lateTail = 1, .lateTailMs = RecordReaderSim::OnRelease});
        const int beeps = rec.beeps();
        ComSend(request.data(), int(request.size()));
        ASSERT_EQ(ComAwaitReply(254, 46, 254), 254); // the reply without its last two bytes
        ASSERT_EQ(rec.heldBytes(), 2);
        EXPECT_EQ(c.empty(), 2);
        EXPECT_EQ(rec.heldBytes(), 0);
        EXPECT_EQ(ComDiscardInput(), 0);
        // A beep on the quiet line goes out.
        EXPECT_EQ(ComSendIfQuiet(beep.data(), int(beep.size())), 0);
        ASSERT_TRUE(clock.awaitDevice());
        EXPECT_EQ(rec.beeps(), beeps + c.beeps + 1);
    }
    CloseCom();
}

// The bytes a slid reply still owes the line are waited for, however late they come, before the
// line is taken to be quiet: a tail 150 ms late misses a quiet wait of 30 ms, but not the wait for
// the two bytes it owes.
TEST_F(SerialUnitTest, SettlingWaitsForOwedBytes)
{
    RecordReaderSim rec;
    mapPort(4, rec.path());
    rec.setFaults({.lateTail = 1, .lateTailMs = 150});
    const ProgramClock clock(rec);
    ASSERT_EQ(OpenCom19200(4), ComOpened);
    const auto request = RecReaderFrame(1);
    ComSend(request.data(), int(request.size()));
    ASSERT_EQ(ComAwaitReply(254, 46, 254), 254);
    EXPECT_EQ(ComSettle(30, 500), 0);
    EXPECT_EQ(ComSettle(30, 500, 2), 2);
    EXPECT_EQ(ComDiscardInput(), 0);
}
