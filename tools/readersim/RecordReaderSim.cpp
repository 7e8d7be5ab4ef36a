// The simulated record reader's protocol.
#include "RecordReaderSim.h"

#include <algorithm>

namespace {
constexpr std::uint8_t BeepCommand = 0x18; // the reader-writer's beep
} // namespace

const char* RecordReaderSim::framingName(Framing framing)
{
    switch (framing) {
    case Framing::Every: return "framed";
    case Framing::CheckOnly: return "check_framed_only";
    case Framing::None: return "unframed";
    }
    return "";
}

// The line starts at 19200 baud and every block starts filled with 0xFF. start comes last, once
// the blocks exist.
RecordReaderSim::RecordReaderSim() : PtyDevice(19200)
{
    Block empty;
    empty.fill(0xFF);
    m_blocks.assign(BlockCount, empty);
    start();
}

RecordReaderSim::~RecordReaderSim() { stop(); }

void RecordReaderSim::setBlock(int n, const Block& data)
{
    std::lock_guard lock(m_mutex);
    // Blocks are numbered from 1. at throws std::out_of_range for a number outside the stored
    // blocks.
    m_blocks.at(std::size_t(n - 1)) = data;
}

RecordReaderSim::Block RecordReaderSim::block(int n) const
{
    std::lock_guard lock(m_mutex);
    return m_blocks.at(std::size_t(n - 1));
}

void RecordReaderSim::setFaults(const Faults& faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = faults;
}

std::vector<int> RecordReaderSim::blocksRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_requested;
}

int RecordReaderSim::checks() const
{
    std::lock_guard lock(m_mutex);
    return m_checks;
}

int RecordReaderSim::beeps() const
{
    std::lock_guard lock(m_mutex);
    return m_beeps;
}

// FE n FF 00 00 FD, or a reader-writer frame EE LEN CMD .. CHK DD; anything else is skipped.
int RecordReaderSim::frameLength(const Bytes& buffer) const
{
    if (buffer.empty())
        return 0;
    if (buffer[0] == 0xEE) {
        if (buffer.size() < 2)
            return 0;
        // Length is LEN plus the four bytes EE, LEN, CHK and DD. For example, LEN 3 gives a 7-byte
        // frame.
        const int total = buffer[1] + 4;
        return int(buffer.size()) >= total ? total : 0;
    }
    // Bytes are skipped one at a time until an FE or EE starts a frame.
    if (buffer[0] != 0xFE)
        return -1;
    if (buffer.size() < 6)
        return 0;
    // A bad tail drops only the leading FE, so a frame starting inside it can still be found.
    if (buffer[2] != 0xFF || buffer[3] != 0x00 || buffer[4] != 0x00 || buffer[5] != 0xFD)
        return -1;
    return 6;
}

std::optional<Bytes> RecordReaderSim::answer(const Bytes& f)
{
    std::lock_guard lock(m_mutex);
    // Reader-writer frames are never answered. Only a beep command is counted.
    if (f[0] == 0xEE) {
        if (f.size() > 2 && f[2] == BeepCommand)
            ++m_beeps;
        return std::nullopt;
    }
    if (m_faults.silent)
        return std::nullopt;
    const int n = f[1];
    std::optional<Bytes> answered = reply(n);
    if (!answered)
        return std::nullopt;
    Bytes& r = *answered;
    if (m_faults.zeroStream)
        r.assign(r.size(), 0x00);
    // A negative noiseOnly puts the noise before every reply. Otherwise it goes only before the
    // reply to that block number.
    if (m_faults.noiseOnly < 0 || n == m_faults.noiseOnly)
        r.insert(r.begin(), m_faults.noiseBefore.begin(), m_faults.noiseBefore.end());
    if (n == m_faults.strayAfter) {
        if (m_faults.strayDelayMs == 0)
            r.insert(r.end(), m_faults.strayBytes.begin(), m_faults.strayBytes.end());
        else
            putStrayLate(m_faults.strayBytes, m_faults.strayDelayMs);
    }
    // The tail is cut after noise and zero-delay stray bytes are added, so those stray bytes can
    // be part of it. tailBytes is clamped to between 0 and the reply size.
    if (n == m_faults.lateTail || m_faults.lateTail == EveryReply) {
        const auto tailBytes = std::min(r.size(), std::size_t(std::max(m_faults.lateTailBytes, 0)));
        const Bytes tail(r.end() - std::ptrdiff_t(tailBytes), r.end());
        putTailLate(tail, m_faults.lateTailMs);
        r.resize(r.size() - tailBytes);
    }
    return answered;
}

// The device's reply to the check (n = 0xFF) or to block n, if it gives one. Called with m_mutex
// held.
std::optional<Bytes> RecordReaderSim::reply(int n)
{
    // The start byte is FE only with Framing::Every. The check reply keeps FE unless framing is
    // None.
    const std::uint8_t start = m_faults.framing == Framing::Every ? 0xFE : 0xA0;
    if (n == 0xFF) { // check: FE FF, a status, 00, then the device's identification
        ++m_checks;
        // Four header bytes, zero padding to 21 bytes, then FD: 22 bytes in all.
        Bytes r{m_faults.framing == Framing::None ? std::uint8_t(0xA0) : std::uint8_t(0xFE), 0xFF, 0x12, 0x00};
        r.resize(21, 0x00);
        r.push_back(0xFD);
        return r;
    }
    // Every block request is logged, including ones then silenced, failed or hung up on.
    m_requested.push_back(n);
    if (n == m_faults.hangUpAt) {
        hangUp();
        return std::nullopt;
    }
    if ((m_faults.silentFrom > 0 && n >= m_faults.silentFrom) || n == m_faults.silentBlock)
        return std::nullopt;
    const auto& failing = m_faults.failingBlocks;
    if (n < 1 || n > BlockCount || std::find(failing.begin(), failing.end(), n) != failing.end())
        return Bytes{start, std::uint8_t(n), m_faults.failStatus, 0x00, 0x00, 0xFD};
    Bytes r{start, std::uint8_t(n), 0x00};
    const Block& b = m_blocks[std::size_t(n - 1)];
    r.insert(r.end(), b.begin(), b.end());
    r.insert(r.end(), {0x00, 0x00, 0xFD});
    // resize cuts the reply to shortLength, or pads it with zeros if shortLength is longer.
    if (n == m_faults.shortBlock)
        r.resize(std::size_t(m_faults.shortLength));
    // One byte is removed at dropAt, but only when dropAt lies inside the reply.
    if (n == m_faults.dropInBlock && m_faults.dropAt >= 0 && m_faults.dropAt < int(r.size()))
        r.erase(r.begin() + m_faults.dropAt);
    return r;
}
