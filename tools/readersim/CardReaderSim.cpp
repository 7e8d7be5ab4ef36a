// The simulated card reader-writer's protocol and card memory.
#include "CardReaderSim.h"

namespace {

// The checksum the reader expects: the sum of every byte before it, except 0x83 (command and
// parameters only) and 0x11 (always 00).
std::uint8_t expectedCheck(const Bytes& f)
{
    const std::uint8_t cmd = f[2];
    if (cmd == 0x11)
        return 0x00;
    unsigned sum = 0;
    for (std::size_t i = (cmd == 0x83 ? 2 : 0); i + 2 < f.size(); ++i)
        sum += f[i];
    return std::uint8_t(sum);
}

} // namespace

CardReaderSim::CardReaderSim(const CardKeys& keys) : PtyDevice(9600), m_keys(keys)
{
    m_card = SimCard{};
    start();
}

CardReaderSim::~CardReaderSim() { stop(); }

void CardReaderSim::insertCard(const SimCard& card)
{
    std::lock_guard lock(m_mutex);
    m_card = card;
    m_selected = m_authenticated = false;
}

void CardReaderSim::removeCard()
{
    std::lock_guard lock(m_mutex);
    m_card.reset();
    m_selected = m_authenticated = false;
}

std::optional<SimCard> CardReaderSim::card() const
{
    std::lock_guard lock(m_mutex);
    return m_card;
}

void CardReaderSim::setFaults(const Faults& faults)
{
    std::lock_guard lock(m_mutex);
    m_faults = faults;
}

CardReaderSim::Faults CardReaderSim::faults() const
{
    std::lock_guard lock(m_mutex);
    return m_faults;
}

std::vector<int> CardReaderSim::blocksWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

std::vector<int> CardReaderSim::blocksRead() const
{
    std::lock_guard lock(m_mutex);
    return m_read;
}

std::vector<int> CardReaderSim::recordsWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

int CardReaderSim::beeps() const
{
    std::lock_guard lock(m_mutex);
    return m_beeps;
}

int CardReaderSim::badFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_badFrames;
}

void CardReaderSim::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_written.clear();
    m_read.clear();
    m_records.clear();
    m_beeps = 0;
    m_badFrames = 0;
}

int CardReaderSim::frameLength(const Bytes& buffer) const
{
    if (buffer.empty())
        return 0;
    if (buffer[0] != 0xEE)
        return -1; // not a frame start: skip the byte
    if (buffer.size() < 2)
        return 0;
    const int total = buffer[1] + 4; // EE LEN CMD parameters CHK DD
    return int(buffer.size()) >= total ? total : 0;
}

// EE, LEN, status fields, data, CHK, DD. Block-card replies carry the status at byte 2; CPU-card
// replies carry the command's answer code at byte 2 and the status at byte 3.
Bytes CardReaderSim::reply(std::uint8_t cmd, std::uint8_t status, const Bytes& data) const
{
    Bytes r{0xEE, 0x00};
    if (cmd == 0x82 || cmd == 0x83)
        r.push_back(cmd == 0x82 ? 0x70 : cmd);
    r.push_back(status);
    r.insert(r.end(), data.begin(), data.end());
    r[1] = std::uint8_t(r.size() - 1);
    unsigned sum = 0;
    for (std::uint8_t b : r)
        sum += b;
    r.push_back(std::uint8_t(sum));
    r.push_back(0xDD);
    return r;
}

std::optional<Bytes> CardReaderSim::cut(std::uint8_t cmd, Bytes r)
{
    if (m_faults.silent || m_faults.silentCmd == cmd)
        return std::nullopt;
    if (m_faults.shortCmd == cmd && m_faults.shortLength < int(r.size()))
        r.resize(std::size_t(std::max(0, m_faults.shortLength)));
    if (r.empty())
        return std::nullopt;
    if (m_faults.zeroStream)
        r.assign(r.size(), 0x00);
    if (m_faults.strayAfterCmd == cmd) {
        if (m_faults.strayDelayMs == 0)
            r.insert(r.end(), m_faults.strayBytes.begin(), m_faults.strayBytes.end());
        else
            putStrayLate(m_faults.strayBytes, m_faults.strayDelayMs);
    }
    return r;
}

// Whether block blk (-1: a malformed frame) may be read or written now: 00, or the failure status.
// Sector key blocks, the failing block and blocks past the card's 64 always fail; the system never
// touches a sector's key block. Called with m_mutex held.
std::uint8_t CardReaderSim::blockStatus(int blk) const
{
    if (blk < 0 || !m_card)
        return StatusNoCard;
    const bool keyAccepted =
        m_selected && m_loadedKey && *m_loadedKey == CardSectorKey(m_card->serial, m_keys);
    if (!keyAccepted)
        return StatusKeyRefused;
    if (blk % 4 == 3 || blk == m_faults.failingBlock || blk >= 64)
        return StatusBlockFailed;
    return 0x00;
}

std::optional<Bytes> CardReaderSim::answer(const Bytes& f)
{
    std::lock_guard lock(m_mutex);
    const std::uint8_t cmd = f[2];
    const int params = int(f.size()) - 5;
    if (f.back() != 0xDD || f[f.size() - 2] != expectedCheck(f)) {
        ++m_badFrames;
        if (!m_faults.answerBadFrames)
            return std::nullopt;
        return cut(cmd, reply(cmd, StatusBadFrame, {}));
    }
    switch (cmd) {
    case 0x14: { // request card
        m_selected = m_authenticated = false;
        m_loadedKey.reset();
        if (!m_card || m_faults.requestFailures > 0) {
            if (m_faults.requestFailures > 0)
                --m_faults.requestFailures;
            return cut(cmd, reply(cmd, StatusNoCard, {0, 0, 0, 0}));
        }
        m_selected = true;
        const auto& s = m_card->serial;
        return cut(cmd, reply(cmd, 0x00, {s[0], s[1], s[2], s[3]}));
    }
    case 0x11: { // load key: 00 00 k0..k5
        if (params != 8)
            return cut(cmd, reply(cmd, StatusBadFrame, {0, 0, 0, 0}));
        CardKeyBytes key{};
        std::copy(f.begin() + 5, f.begin() + 11, key.begin());
        m_loadedKey = key;
        return cut(cmd, reply(cmd, 0x00, {0, 0, 0, 0}));
    }
    case 0x12: { // read block: blk 00
        const int blk = params == 2 ? f[3] : -1;
        const std::uint8_t b = std::uint8_t(std::max(blk, 0));
        const std::uint8_t status = blockStatus(blk);
        if (status != 0)
            return cut(cmd, reply(cmd, status, {b}));
        m_read.push_back(blk);
        const auto& src = m_card->blocks[std::size_t(blk)];
        Bytes payload(17, b);
        std::copy(src.begin(), src.end(), payload.begin() + 1);
        return cut(cmd, reply(cmd, 0x00, payload));
    }
    case 0x15: { // write block: blk d0..d15
        const int blk = params == 17 ? f[3] : -1;
        const std::uint8_t b = std::uint8_t(std::max(blk, 0));
        const std::uint8_t status = blockStatus(blk);
        if (status == 0) {
            std::copy(f.begin() + 4, f.begin() + 20, m_card->blocks[std::size_t(blk)].begin());
            m_written.push_back(blk);
        }
        return cut(cmd, reply(cmd, status, {b}));
    }
    case 0x18: // beep: no answer
        ++m_beeps;
        return std::nullopt;
    case 0x19: { // card-key change
        Bytes r = reply(cmd, 0x00, {f[3], 0, 0, 0});
        r.resize(std::size_t(std::max(0, m_faults.changeKeyReplyLength)), 0x00);
        return cut(cmd, r);
    }
    case 0x82: { // CPU authentication: 05 01 00 00
        bool accept = m_card && m_card->cpu && m_selected && params == 4;
        if (accept && m_faults.authRefusals > 0) {
            --m_faults.authRefusals;
            accept = false;
        }
        m_authenticated = accept;
        // 0x70, accepted 01 / refused 00, then 14 bytes of the card's answer.
        Bytes data{0x90, 0x00, 0x12, 0x34};
        data.resize(14, 0x00);
        return cut(cmd, reply(cmd, accept ? 0x01 : 0x00, data));
    }
    case 0x83: { // CPU record: 00 00 n d0..d47
        std::uint8_t status = 0x00;
        if (params != 51 || !m_card || !m_authenticated)
            status = StatusNotSelected;
        else if (f[5] == m_faults.failingBlock)
            status = StatusBlockFailed;
        if (status == 0) {
            std::array<std::uint8_t, 48> rec{};
            std::copy(f.begin() + 6, f.begin() + 54, rec.begin());
            m_card->records[f[5]] = rec;
            m_records.push_back(f[5]);
        }
        return cut(cmd, reply(cmd, status, {}));
    }
    default:
        return cut(cmd, reply(cmd, StatusBadFrame, {}));
    }
}
