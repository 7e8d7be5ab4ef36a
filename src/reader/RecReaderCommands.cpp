// Record reader frames and the judging of their replies.
#include "RecReaderCommands.h"

#include "ReaderCommands.h"
#include "SerialUnit.h"

#include <algorithm>
#include <stdexcept>

std::array<std::uint8_t, 6> RecReaderFrame(int n)
{
    return {0xFE, std::uint8_t(n & 0xFF), 0xFF, 0x00, 0x00, 0xFD};
}

bool RecReaderCheck()
{
    const auto frame = RecReaderFrame(0xFF);
    const int q = ComExchange(frame.data(), int(frame.size()), 22, 46, false);
    return q > 0 && ComRxCount >= 4 && ComRxBuf[0] == 0xFE && ComRxBuf[1] == 0xFF && ComRxBuf[3] == 0x00;
}

int RecReaderReadBlock(RecordBlockData& block, int n)
{
    RecReaderRequestBlock(n);
    return RecReaderBlockReply(block);
}

int RecReaderRequestBlock(int n)
{
    const auto frame = RecReaderFrame(n);
    return ComSend(frame.data(), int(frame.size()));
}

int RecReaderBlockReply(RecordBlockData& block)
{
    const int q = ComAwaitReply(255, 46, 256);
    if (q == 0)
        return ReaderNoReply;
    // Bytes still coming after the 256: the reply was longer than a block (something came before
    // it) and every record would be shifted.
    if (ComRxCount == 256 && ComTrailingInput(RecReaderQuietMs) > 0)
        return RecReaderLongReply;
    if (q < 22) {
        // A short reply is the device's refusal; one that says 0 still delivered no records.
        const int status = ComRxCount >= 3 ? ComRxBuf[2] : ReaderShortReply;
        return status == 0 ? ReaderShortReply : status;
    }
    if (ComRxCount != 256)
        return ReaderShortReply; // cut off: the block was not read, whatever the header says
    std::copy_n(ComRxBuf + 3, 250, block.begin());
    return 0;
}

RecReaderBlockStream::RecReaderBlockStream(int last, int checkpointEvery)
    : m_last(last), m_every(std::max(checkpointEvery, 1))
{
}

void RecReaderBlockStream::begin()
{
    // What the check left on the line is dropped; a line that does not fall quiet taints the
    // first blocks.
    m_trouble = ComSettle(RecReaderTailMs, RecReaderSettleLimitMs) < 0;
    m_asked = 1;
    if (RecReaderRequestBlock(m_asked) > 0)
        m_trouble = true;
}

int RecReaderBlockStream::take()
{
    if (m_asked == 0)
        throw std::logic_error("RecReaderBlockStream: no block was asked for");
    const int n = m_asked;
    m_asked = 0;
    RecordBlockData data;
    const int status = RecReaderBlockReply(data);
    if (status == 0)
        m_held.push_back({n, data});
    judge(status, ComLastReadEnd());
    if (m_trouble || (!m_held.empty() && (n == m_last || n % m_every == 0)))
        checkpoint(n == m_last ? RecReaderLastTailMs : RecReaderTailMs);
    if (n < m_last) {
        m_asked = n + 1;
        if (RecReaderRequestBlock(m_asked) > 0)
            m_trouble = true;
    }
    return status;
}

void RecReaderBlockStream::finish()
{
    const bool asked = m_asked != 0;
    m_asked = 0;
    if (!asked || m_held.empty())
        return;
    RecordBlockData ignored;
    judge(RecReaderBlockReply(ignored), ComLastReadEnd());
    if (!m_held.empty())
        checkpoint(RecReaderLastTailMs);
}

std::vector<RecReaderBlockStream::Block> RecReaderBlockStream::takeVerified()
{
    std::vector<Block> out;
    out.swap(m_verified);
    return out;
}

void RecReaderBlockStream::judge(int status, ComReadEnd end)
{
    switch (end) {
    case ComReadEnd::Nothing:
        // Nothing at all in a whole reply wait (46 polls, longer than RecReaderTailMs): no excess
        // was on its way, every read before was exactly its reply.
        close(true);
        break;
    case ComReadEnd::Gap:
        // The read took every byte since the request, then the line stayed quiet for longer than
        // RecReaderTailMs. Exactly a status frame's bytes, with a status in them: the device
        // answered this request and nothing else came, so no reply before it ran on. Any other
        // length may begin with another reply's tail.
        close(ComRxCount == RecReaderStatusReplyBytes && ComRxBuf[2] != 0);
        break;
    case ComReadEnd::Lost:
        close(false);
        break;
    case ComReadEnd::Count:
        if (status != 0)
            m_trouble = true;
        break;
    }
}

void RecReaderBlockStream::checkpoint(int quietMs) { close(ComSettle(quietMs, RecReaderSettleLimitMs) == 0); }

void RecReaderBlockStream::close(bool quiet)
{
    if (quiet && !m_trouble)
        m_verified.insert(m_verified.end(), m_held.begin(), m_held.end());
    else
        m_unverified += int(m_held.size());
    m_held.clear();
    m_trouble = false;
}
