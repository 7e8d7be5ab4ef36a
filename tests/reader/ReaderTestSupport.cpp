// Reader-link test fixture and scripted device.
#include "ReaderTestSupport.h"

#include "LocalConfig.h"

#include <thread>

// Tells PtyDevice how long the frame at the start of b is: 0 while it is still incomplete, -1 when
// the first byte starts no known frame. An EE frame's total length is its second byte plus 4, so
// EE 01 … gives 5; an FE frame is always 6.
int ScriptedDevice::frameLength(const Bytes& b) const
{
    if (b.empty())
        return 0;
    if (b[0] == 0xEE)
        return b.size() >= 2 && b.size() >= std::size_t(b[1] + 4) ? b[1] + 4 : 0;
    if (b[0] == 0xFE)
        return b.size() >= 6 ? 6 : 0;
    return -1;
}

std::optional<Bytes> ScriptedDevice::answer(const Bytes&)
{
    std::lock_guard lock(m_mutex);
    // Each frame uses up one scripted entry whatever it contains; an empty entry still uses its
    // slot and leaves that frame unanswered.
    if (m_replies.empty())
        return std::nullopt;
    Bytes r = m_replies.front();
    m_replies.pop_front();
    if (r.empty())
        return std::nullopt;
    return r;
}

void ReaderTest::SetUp()
{
    sim = std::make_unique<CardReaderSim>(CardKeys::load());
    mapPort(3, sim->path());
    // Sleeps are recorded instead of performed; TearDown puts the previous hook back.
    m_previousSleep = SetSleepHook([this](int ms) { sleeps.push_back(ms); });
    // The card globals are reset here and again in TearDown, so one test's card state does not
    // reach the next.
    CopiedCardFlag = 0;
    LastCardInfo = TCinfo{};
}

void ReaderTest::TearDown()
{
    CloseCom();
    SetSleepHook(m_previousSleep);
    CopiedCardFlag = 0;
    LastCardInfo = TCinfo{};
}

void ReaderTest::mapPort(int number, const QString& device)
{
    LocalConfig::setValue(QStringLiteral("ports/COM%1").arg(number), device);
}

Tiniinfo ReaderTest::settings(const QString& first, const QString& last, const QString& port)
{
    Tiniinfo info;
    info.xiaoquno = QStringLiteral("1");
    info.ComPort = port;
    info.sSec = first;
    info.eSec = last;
    return info;
}

Bytes bytesOf(const char* hex)
{
    Bytes out;
    const QByteArray b = QByteArray::fromHex(QByteArray(hex));
    out.assign(b.begin(), b.end());
    return out;
}
