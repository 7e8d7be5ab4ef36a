// The serial unit's globals and the reply wait over the platform serial port.
#include "SerialUnit.h"

#include "LocalConfig.h"
#include "PortMap.h"
#include "SerialPort.h"

#include <QDateTime>
#include <QFile>
#include <chrono>
#include <memory>
#include <thread>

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

struct UnitState {
    int pollMs = 16;
    int portNumber = 0;
    QString frameLog; // empty: no log
    SleepHook sleepHook;
    bool held = false;
};

UnitState& state()
{
    static UnitState s;
    return s;
}

QString hexOf(const std::uint8_t* bytes, int size)
{
    QString text;
    text.reserve(size * 3);
    for (int i = 0; i < size; ++i) {
        if (i)
            text += u' ';
        text += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

// One line of the optional frame log: a field report can be replayed from it.
void logLine(const QString& what)
{
    const QString& path = state().frameLog;
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString line = QStringLiteral("%1 COM%2 %3\n")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                             .arg(state().portNumber)
                             .arg(what);
    f.write(line.toUtf8());
}

int openAt(int port, int baud)
{
    UnitState& s = state();
    if (s.held) {
        logLine(QStringLiteral("OPEN COM%1 refused: the port is held").arg(port));
        return ComNotOpened;
    }
    s.pollMs = std::max(1, LocalConfig::value(QStringLiteral("reader/pollMs"), 16).toInt());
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

void ComSend(const std::uint8_t* frame, int size)
{
    comHandle().write(frame, size);
    logLine(QStringLiteral("TX ") + hexOf(frame, size));
}

int ComExchange(const std::uint8_t* frame, int size, int minReply, int polls, bool purgeFirst, int readCount)
{
    if (purgeFirst) {
        comHandle().purgeInput();
        comHandle().purgeOutput();
    }
    ComSend(frame, size);
    return ComAwaitReply(minReply, polls, readCount);
}

int ComAwaitReply(int minReply, int polls, int readCount)
{
    SerialPort& port = comHandle();
    const auto budget = std::chrono::milliseconds(std::int64_t(polls) * state().pollMs);
    ComRxQueued = port.waitQueued(minReply, budget);
    if (ComRxQueued > 0) {
        const int want = readCount > 0 ? readCount : ComRxQueued;
        ComRxCount = std::uint32_t(port.read(ComRxBuf, std::min(want, ComRxBufSize)));
        logLine(QStringLiteral("RX ") + hexOf(ComRxBuf, int(ComRxCount)));
    } else {
        logLine(QStringLiteral("RX (nothing)"));
    }
    return ComRxQueued;
}
