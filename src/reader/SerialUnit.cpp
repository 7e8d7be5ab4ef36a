// The serial unit's globals and the reply wait over the platform serial port.
#include "SerialUnit.h"

#include "LocalConfig.h"
#include "PortMap.h"
#include "ReaderCommands.h"
#include "SerialPort.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

std::uint8_t ComRxBuf[ComRxBufSize] = {};
std::uint32_t ComRxCount = 0;
std::int32_t ComRxQueued = 0;

namespace {

// ComHandle: the port opened by the last OpenCom / OpenCom19200.
std::unique_ptr<SerialPort>& comHandleSlot()
{
    static std::unique_ptr<SerialPort> port = std::make_unique<SerialPort>();
    return port;
}

SerialPort& comHandle() { return *comHandleSlot(); }

constexpr int DefaultPollMs = 16;

struct UnitState {
    int pollMs = DefaultPollMs;
    int portNumber = 0;
    QString frameLog; // empty: no log
    SleepHook sleepHook;
    bool held = false;
    ComReadEnd readEnd = ComReadEnd::Nothing;
    LineHook lineHook;
};

UnitState& state()
{
    static UnitState s;
    return s;
}

// The bytes in hexadecimal; positions from maskFrom (for maskCount bytes) show as "**".
QString hexOf(const std::uint8_t* bytes, int size, int maskFrom = 0, int maskCount = 0)
{
    QString text;
    text.reserve(size * 3);
    for (int i = 0; i < size; ++i) {
        if (i)
            text += u' ';
        if (i >= maskFrom && i < maskFrom + maskCount)
            text += QStringLiteral("**");
        else
            text += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

// A frame as the log shows it. The key-load frame carries the card's sector key (EE 09 11 00 00
// k0 .. k5 00 DD), and the key with the serial number logged beside it gives away the
// installation's key mask: its six key bytes are never written out.
QString loggedFrame(const std::uint8_t* frame, int size)
{
    const bool keyLoad = size == 13 && frame[0] == 0xEE && frame[2] == CmdLoadKey;
    return keyLoad ? hexOf(frame, size, 5, 6) : hexOf(frame, size);
}

// One line of the optional frame log: a field report can be replayed from it. Only a regular
// file is written, never through a symbolic link (the frames would land in the link's target),
// and the open cannot block on a FIFO or a device. The file is made the owner's alone (0600),
// also when an earlier version created it readable by others, but only when it is this user's
// own file with no second name: the mode of some other file is left alone. A log that cannot be
// opened is skipped; the operation goes on without it.
void logLine(const QString& what)
{
    const QString& path = state().frameLog;
    if (path.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return;
    }
    if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != 0600)
        ::fchmod(fd, 0600);
    const QByteArray line = QStringLiteral("%1 COM%2 %3\n")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                                .arg(state().portNumber)
                                .arg(what)
                                .toUtf8();
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

int openAt(int port, int baud)
{
    UnitState& s = state();
    if (s.held) {
        logLine(QStringLiteral("OPEN COM%1 refused: the port is held").arg(port));
        return ComNotOpened;
    }
    s.pollMs = LocalConfig::number(QStringLiteral("reader/pollMs"), DefaultPollMs, 1, 1000);
    s.frameLog = LocalConfig::value(QStringLiteral("reader/frameLog")).toString();
    s.portNumber = port;
    const QString device = PortMap::devicePath(port);

    // An earlier handle stays open until the new one is in place (so a second open of the
    // same port fails as "in use"), then it is released rather than leaked.
    auto fresh = std::make_unique<SerialPort>();
    const SerialPort::OpenResult r = fresh->open(device, baud);
    int result = ComOpened;
    if (r == SerialPort::OpenResult::NotOpened)
        result = ComNotOpened;
    else if (r == SerialPort::OpenResult::SettingsRefused)
        result = ComSettingsRefused;
    logLine(QStringLiteral("OPEN %1 %2 -> %3").arg(device.isEmpty() ? QStringLiteral("(unmapped)") : device).arg(baud).arg(result));
    if (result == ComNotOpened)
        return result;
    comHandleSlot() = std::move(fresh);
    return result;
}

} // namespace

int OpenCom(int port) { return openAt(port, 9600); }
int OpenCom19200(int port) { return openAt(port, 19200); }

ComHold::ComHold() { state().held = true; }
ComHold::~ComHold() { state().held = false; }
bool ComIsHeld() { return state().held; }

void CloseCom()
{
    if (state().held || !comHandle().isOpen())
        return;
    comHandle().close();
    logLine(QStringLiteral("CLOSE"));
}

bool ComIsOpen() { return comHandle().isOpen(); }

void DelayMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

SleepHook SetSleepHook(SleepHook hook)
{
    std::swap(state().sleepHook, hook);
    return hook;
}

void SleepMs(int ms)
{
    if (state().sleepHook)
        state().sleepHook(ms);
    else
        DelayMs(ms);
}

int ReplyPollMs() { return state().pollMs; }

LineHook SetLineHook(LineHook hook)
{
    std::swap(state().lineHook, hook);
    return hook;
}

namespace {

void atMoment(LineMoment moment, int waitMs = 0, int wanted = 0)
{
    if (state().lineHook)
        state().lineHook(LineEvent{moment, waitMs, wanted});
}

// Reads the input queue empty and counts what it held. A pass that found bytes is followed by
// another, so what arrived during a pass is counted as well; the emptying ends with a pass that
// found nothing.
int emptyInput()
{
    SerialPort& port = comHandle();
    int discarded = port.discardInput();
    atMoment(LineMoment::Emptying);
    for (int more = port.discardInput(); more > 0; more = port.discardInput())
        discarded += more;
    return discarded;
}

// Empties the input and logs what it held; where says when ("" or " before the request").
int emptyLogged(const char* where)
{
    const int waiting = emptyInput();
    if (waiting > 0)
        logLine(QStringLiteral("RX (%1 bytes waiting%2: discarded)").arg(waiting).arg(QLatin1String(where)));
    return waiting;
}

// Whatever waits in the input queue before a request (noise, the tail of an earlier reply, a
// reply that came too late) belongs to no request: left there, it would shift this request's
// reply and every one after it.
int emptyBeforeRequest() { return emptyLogged(" before the request"); }

void writeFrame(const std::uint8_t* frame, int size)
{
    comHandle().write(frame, size);
    logLine(QStringLiteral("TX ") + loggedFrame(frame, size));
    atMoment(LineMoment::Sent);
}

} // namespace

int ComDiscardInput() { return emptyLogged(""); }

int ComSend(const std::uint8_t* frame, int size)
{
    const int waiting = emptyBeforeRequest();
    writeFrame(frame, size);
    return waiting;
}

int ComSendIfQuiet(const std::uint8_t* frame, int size)
{
    const int waiting = emptyBeforeRequest();
    if (waiting == 0)
        writeFrame(frame, size);
    else
        logLine(QStringLiteral("TX (not sent: the line was not quiet)"));
    return waiting;
}

ComReadEnd ComLastReadEnd() { return state().readEnd; }

int ComSettle(int quietMs, int limitMs, int owedBytes)
{
    SerialPort& port = comHandle();
    atMoment(LineMoment::Quiet, owedBytes > 0 ? limitMs : quietMs);
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(limitMs);
    int discarded = 0;
    for (;;) {
        // Owed bytes are waited for up to the deadline; after them only the quiet time.
        const auto wait = discarded < owedBytes ? ceil<milliseconds>(deadline - steady_clock::now()) : milliseconds(quietMs);
        const int q = port.waitQueued(1, std::max(wait, milliseconds(0)));
        if (!port.isOpen() || port.lineLost()) {
            logLine(QStringLiteral("RX (line lost while waiting for quiet)"));
            return -1;
        }
        if (q == 0)
            break;
        discarded += emptyInput();
        if (steady_clock::now() >= deadline) {
            logLine(QStringLiteral("RX (%1 bytes discarded, the line is still busy)").arg(discarded));
            return -1;
        }
    }
    if (discarded > 0)
        logLine(QStringLiteral("RX (%1 bytes discarded before the line fell quiet)").arg(discarded));
    return discarded;
}

int ComTrailingInput(int quietMs)
{
    atMoment(LineMoment::Look, quietMs);
    const int more = comHandle().waitQueued(1, std::chrono::milliseconds(quietMs));
    if (more > 0)
        logLine(QStringLiteral("RX (%1 more bytes after the reply)").arg(more));
    return more;
}

int ComExchange(const std::uint8_t* frame, int size, int minReply, int polls, bool purgeFirst, int readCount)
{
    if (purgeFirst)
        comHandle().purgeOutput();
    ComSend(frame, size);
    return ComAwaitReply(minReply, polls, readCount);
}

int ComAwaitReply(int minReply, int polls, int readCount)
{
    SerialPort& port = comHandle();
    const auto budget = std::chrono::milliseconds(std::int64_t(polls) * state().pollMs);
    atMoment(LineMoment::ReplyWait, int(budget.count()), std::max(minReply, readCount));
    ComRxQueued = port.waitQueued(minReply, budget);
    ComReadEnd& end = state().readEnd;
    end = ComReadEnd::Nothing;
    if (ComRxQueued > 0) {
        const int want = std::min(readCount > 0 ? readCount : ComRxQueued, ComRxBufSize);
        ComRxCount = std::uint32_t(port.read(ComRxBuf, want));
        end = int(ComRxCount) == want ? ComReadEnd::Count : ComReadEnd::Gap;
        logLine(QStringLiteral("RX ") + hexOf(ComRxBuf, int(ComRxCount)));
        // A line in break, or a dead one, reads as zero bytes: that is no reply, whatever its length.
        if (std::all_of(ComRxBuf, ComRxBuf + ComRxCount, [](std::uint8_t b) { return b == 0; })) {
            ComRxQueued = 0;
            ComRxCount = 0;
            logLine(QStringLiteral("RX (zero bytes only: no reply)"));
        }
    } else {
        logLine(QStringLiteral("RX (nothing)"));
    }
    if (!port.isOpen() || port.lineLost())
        end = ComReadEnd::Lost;
    return ComRxQueued;
}
