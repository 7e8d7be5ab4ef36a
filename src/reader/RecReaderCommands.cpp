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

int RecReaderReadBlock(RecordBlockData& block, int n, RecFraming framing)
{
    RecReaderRequestBlock(n);
    return RecReaderBlockReply(block, n, framing).result;
}

int RecReaderRequestBlock(int n)
{
    const auto frame = RecReaderFrame(n);
    return ComSend(frame.data(), int(frame.size()));
}

namespace {

// Where the header FE, number, 00 begins in a block's 256 bytes; -1 when nowhere.
int headerAt(const std::uint8_t* bytes, std::uint8_t number)
{
    for (int i = 0; i + 2 < 256; ++i)
        if (bytes[i] == 0xFE && bytes[i + 1] == number && bytes[i + 2] == 0x00)
            return i;
    return -1;
}

} // namespace

RecBlockReply RecReaderBlockReply(RecordBlockData& block, int n, RecFraming framing)
{
    const int q = ComAwaitReply(255, 46, 256);
    const ComReadEnd end = ComLastReadEnd();
    const int count = int(ComRxCount);
    if (q == 0) // nothing, or zero bytes only: no reply, though zero bytes are not silence
        return {end == ComReadEnd::Nothing ? RecReplyKind::Nothing : RecReplyKind::Short, ReaderNoReply, end};
    // Bytes still coming after the 256: the reply was longer than a block (something came before
    // it) and every record would be shifted.
    if (count == 256 && ComTrailingInput(RecReaderQuietMs) > 0)
        return {RecReplyKind::Long, RecReaderLongReply, end};
    const std::uint8_t number = std::uint8_t(n & 0xFF);
    if (count == 256) {
        const int at = framing == RecFraming::None ? -1 : headerAt(ComRxBuf, number);
        // Under Headers only the header in place makes the reply the device's. Under Unproven a
        // header further in may be a framed reply behind something else, or the records' own
        // bytes: only the line can tell (RecReaderBlockStream), so the reply is taken.
        if (framing == RecFraming::Headers && at != 0)
            return {RecReplyKind::Foreign, RecReaderForeignReply, end, at};
        std::copy_n(ComRxBuf + 3, 250, block.begin());
        return {RecReplyKind::Block, 0, end, at};
    }
    // The status frame: the device answered this request with its status alone, and the silence
    // that ended the read shows nothing else followed.
    const bool framedForThis = ComRxBuf[0] == 0xFE && ComRxBuf[1] == number;
    if (count == RecReaderStatusReplyBytes && ComRxBuf[2] != 0 && end == ComReadEnd::Gap
        && (framing != RecFraming::Headers || framedForThis))
        return {RecReplyKind::Status, ComRxBuf[2], end};
    // Cut off, or odd: no records, whatever its header says; it may begin with another reply's tail.
    return {RecReplyKind::Short, ReaderShortReply, end};
}

RecReaderBlockStream::RecReaderBlockStream(int last, bool checkFramed, int checkpointEvery)
    : m_last(last), m_every(std::max(checkpointEvery, 1)),
      m_framing(checkFramed ? RecFraming::Unproven : RecFraming::None)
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

RecBlockReply RecReaderBlockStream::take()
{
    if (m_asked == 0)
        throw std::logic_error("RecReaderBlockStream: no block was asked for");
    Block block{m_asked, {}};
    m_asked = 0;
    RecBlockReply reply = RecReaderBlockReply(block.data, block.number, m_framing);
    learn(reply);
    judge(reply, block, true);
    const int n = block.number;
    const bool last = n == m_last;
    const bool timing = m_framing != RecFraming::Headers;
    if (m_trouble || m_slide.block != 0 || (!m_held.empty() && (last || (timing && n % m_every == 0))))
        if (checkpoint(last))
            reply = {RecReplyKind::Foreign, RecReaderForeignReply, reply.end, reply.headerAt};
    if (!last) {
        m_asked = n + 1;
        if (RecReaderRequestBlock(m_asked) > 0)
            m_trouble = true;
    }
    return reply;
}

void RecReaderBlockStream::finish()
{
    const int asked = m_asked;
    m_asked = 0;
    if (asked == 0 || m_held.empty())
        return;
    Block ignored{asked, {}};
    const RecBlockReply reply = RecReaderBlockReply(ignored.data, asked, m_framing);
    learn(reply);
    judge(reply, ignored, false);
    if (!m_held.empty())
        checkpoint(true);
}

bool RecReaderBlockStream::conclude(int waiting)
{
    const bool verified = waiting == 0 && !m_trouble;
    close(waiting == 0);
    return verified;
}

std::vector<RecReaderBlockStream::Block> RecReaderBlockStream::takeVerified()
{
    std::vector<Block> out;
    out.swap(m_verified);
    return out;
}

void RecReaderBlockStream::learn(const RecBlockReply& reply)
{
    // This block's header in place, in a read that no held reply came before: nothing of an
    // earlier reply (whose records could hold those bytes) can stand in front of it, so the
    // device frames its block replies. A header further in is weighed by the line (m_slide).
    if (m_framing == RecFraming::Unproven && reply.kind == RecReplyKind::Block && reply.headerAt == 0
        && m_held.empty())
        m_framing = RecFraming::Headers;
}

void RecReaderBlockStream::judge(const RecBlockReply& reply, const Block& block, bool hold)
{
    const bool taken = hold && reply.kind == RecReplyKind::Block;
    if (reply.end == ComReadEnd::Lost) {
        // A lost line cannot show what was still on its way.
        if (taken)
            m_held.push_back(block);
        close(false);
        return;
    }
    switch (reply.kind) {
    case RecReplyKind::Nothing:
        // Nothing at all in a whole reply wait (46 polls, longer than RecReaderTailMs): no excess
        // was on its way, every read before was exactly its reply.
    case RecReplyKind::Status:
        // The device answered this request with its status and nothing else came, so no reply
        // before it ran on.
        close(true);
        break;
    case RecReplyKind::Block:
        // Its header in place: nothing of an earlier reply came in front of it.
        if (m_framing == RecFraming::Headers)
            close(true);
        if (taken)
            m_held.push_back(block);
        // A header k bytes in: a framed reply behind k bytes of something else still owes the
        // line its last k bytes; records that merely hold those bytes owe nothing. The wait
        // made at once for them tells which.
        if (m_framing == RecFraming::Unproven && reply.headerAt > 0) {
            m_slide = {block.number, reply.headerAt};
            m_owed = std::max(m_owed, reply.headerAt);
        }
        break;
    case RecReplyKind::Foreign:
        // Slid k bytes in: its last k bytes are still to come, however late.
        m_owed = std::max(m_owed, reply.headerAt);
        m_trouble = true;
        break;
    case RecReplyKind::Short:
    case RecReplyKind::Long:
        m_trouble = true;
        break;
    }
}

bool RecReaderBlockStream::checkpoint(bool last)
{
    const int settled = ComSettle(last ? RecReaderLastTailMs : RecReaderTailMs, RecReaderSettleLimitMs, m_owed);
    m_owed = 0;
    // Exactly the bytes the slide owed came: the header was the device's, behind as many bytes of
    // something else, so its block replies are framed and this one was not its reply to the
    // request. Any other count of bytes is trouble for the timing rules, as in any checkpoint;
    // none at all makes the wait a verified point, the header being the records' own bytes.
    const bool slid = m_slide.block != 0 && settled == m_slide.bytes;
    if (slid) {
        if (!m_held.empty() && m_held.back().number == m_slide.block)
            m_held.pop_back();
        m_framing = RecFraming::Headers;
    }
    m_slide = {};
    // The blocks held at the last checkpoint wait for the caller's last look at the line.
    if (last)
        m_trouble = m_trouble || settled != 0;
    else
        close(settled == 0);
    return slid;
}

void RecReaderBlockStream::close(bool quiet)
{
    if (quiet && !m_trouble)
        m_verified.insert(m_verified.end(), m_held.begin(), m_held.end());
    else
        m_unverified += int(m_held.size());
    m_held.clear();
    m_trouble = false;
}
