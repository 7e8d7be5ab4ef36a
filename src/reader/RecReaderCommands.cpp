// Record reader frames and the judging of their replies.
#include "RecReaderCommands.h"

#include "ReaderCommands.h"
#include "SerialUnit.h"

#include <algorithm>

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

int RecReaderTakeBlock(RecordBlockData& block, int next)
{
    RecordBlockData data;
    int status = RecReaderBlockReply(data);
    const int after = next > 0 ? RecReaderRequestBlock(next) : ComTrailingInput(RecReaderTailMs);
    if (status == 0 && after > 0)
        status = RecReaderLongReply;
    if (status == 0)
        block = data;
    return status;
}
