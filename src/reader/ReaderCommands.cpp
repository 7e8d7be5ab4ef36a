// Card reader-writer frames and the judging of their replies.
#include "ReaderCommands.h"

#include "CardIO.h"
#include "MessageService.h"
#include "OperationView.h"
#include "SerialUnit.h"

#include <algorithm>

namespace {

// Callers treat the result as the number of reply bytes queued, with 0 meaning nothing arrived.
// ComRxBuf and ComRxCount then hold what was read.
int exchange(const std::vector<std::uint8_t>& frame, int minReply, int polls, bool purge)
{
    return ComExchange(frame.data(), int(frame.size()), minReply, polls, purge);
}

// The status of a reply at position pos, when the reply reached that far.
int statusAt(int queued, int pos)
{
    if (queued == 0)
        return ReaderNoReply;
    // The position must lie within both the queued count and the bytes actually read. For example,
    // pos 2 with two bytes read is ReaderShortReply.
    if (queued <= pos || int(ComRxCount) <= pos)
        return ReaderShortReply;
    return ComRxBuf[pos];
}

// A reply that says "done" but was cut off before its data carries nothing to rely on.
int dataStatus(int queued, int minReply, int pos)
{
    const int status = statusAt(queued, pos);
    // Only a "done" status is downgraded. A device error status stays as it is, since the status
    // byte itself did arrive.
    if (status == 0 && (queued < minReply || int(ComRxCount) < minReply))
        return ReaderShortReply;
    return status;
}

} // namespace

// For example, a beep gives EE 01 18 07 DD: 0xEE + 0x01 + 0x18 = 0x107, and only the low byte is
// kept.
std::vector<std::uint8_t> ReaderFrame(std::uint8_t cmd, const std::vector<std::uint8_t>& params)
{
    std::vector<std::uint8_t> f;
    f.reserve(params.size() + 5);
    f.push_back(0xEE);
    f.push_back(std::uint8_t(params.size() + 1));
    f.push_back(cmd);
    f.insert(f.end(), params.begin(), params.end());
    unsigned sum = 0;
    // For the sector write, the sum starts at CMD and skips EE and LEN.
    for (std::size_t i = (cmd == CmdWriteSector ? 2 : 0); i < f.size(); ++i)
        sum += f[i];
    f.push_back(cmd == CmdLoadKey ? 0x00 : std::uint8_t(sum));
    f.push_back(0xDD);
    return f;
}

int RequestCard(CardSerial& serial)
{
    const int q = exchange(ReaderFrame(CmdRequestCard, {}), 9, 16, false);
    const int status = dataStatus(q, 9, 2);
    if (status != 0)
        return status;
    // Bytes 3 to 6 of the reply hold the serial number.
    if (std::all_of(ComRxBuf + 3, ComRxBuf + 7, [](std::uint8_t b) { return b == 0; }))
        return ReaderZeroSerial;
    std::copy_n(ComRxBuf + 3, 4, serial.begin());
    return 0;
}

int ReadBlock(BlockData& data, int block)
{
    // The parameters are the block number and 00. The 16 data bytes sit at reply positions 4 to 19
    // of a reply of at least 22 bytes.
    const int q = exchange(ReaderFrame(CmdReadBlock, {std::uint8_t(block), 0x00}), 22, 46, false);
    const int status = dataStatus(q, 22, 2);
    if (status == 0)
        std::copy_n(ComRxBuf + 4, 16, data.begin());
    return status;
}

int WriteBlock(const BlockData& data, int block)
{
    std::vector<std::uint8_t> params{std::uint8_t(block)};
    params.insert(params.end(), data.begin(), data.end());
    const int q = exchange(ReaderFrame(CmdWriteBlock, params), 6, 36, false);
    // No length beyond the status byte is required, since a write reply carries no data.
    return statusAt(q, 2);
}

int LoadKey(const CardKeyBytes& key)
{
    std::vector<std::uint8_t> params{0x00, 0x00};
    params.insert(params.end(), key.begin(), key.end());
    // The purged exchange's result is dropped, and 0 is returned whatever arrived.
    exchange(ReaderFrame(CmdLoadKey, params), 9, 16, true);
    return 0;
}

int ReaderBeep()
{
    const auto frame = ReaderFrame(CmdBeep, {});
    // The frame is sent, and nothing is read back.
    ComSend(frame.data(), int(frame.size()));
    return 0;
}

int ReaderBeepIfQuiet()
{
    const auto frame = ReaderFrame(CmdBeep, {});
    return ComSendIfQuiet(frame.data(), int(frame.size()));
}

int ChangeCardKeyCmd(int p)
{
    ComSession closeAfter;
    const int q = exchange(ReaderFrame(CmdChangeCardKey, {std::uint8_t(p)}), 9, 16, true);
    // The length of the answer is returned rather than a status, because ChangeCardKeyOperation
    // tells the device's answers apart by their length.
    return q > 0 ? int(ComRxCount) : 0;
}

int AuthSectorCmd(std::array<std::uint8_t, 4>& answer)
{
    const int q = exchange(ReaderFrame(CmdAuthSector, {0x05, 0x01, 0x00, 0x00}), 20, 36, false);
    if (q == 0)
        return ReaderNoReply;
    // A refusal from a full reply still fills answer. Only 70 01 at positions 2 and 3 counts as
    // accepted.
    if (q >= 20 && int(ComRxCount) >= 20) {
        std::copy_n(ComRxBuf + 3, 4, answer.begin());
        return ComRxBuf[2] == 0x70 && ComRxBuf[3] == 0x01 ? 1 : 0;
    }
    // Only a full reply can accept: a cut-off one whose status byte happens to be 01 is not an
    // authentication.
    const int status = statusAt(q, 3);
    return status == 1 ? ReaderShortReply : status;
}

int WriteSectorCmd(const SectorData& data, int n)
{
    // An extra 00 00 comes before the record number, so the status sits at position 3, one later
    // than for the block commands.
    std::vector<std::uint8_t> params{0x00, 0x00, std::uint8_t(n)};
    params.insert(params.end(), data.begin(), data.end());
    const int q = exchange(ReaderFrame(CmdWriteSector, params), 6, 36, false);
    return statusAt(q, 3);
}

int ProbeReader(int port)
{
    ComSession closeAfter;
    // The result is -1 only when the port fails to open. A silent reader gives 0.
    if (OpenCom(port) != ComOpened)
        return -1;
    const int q = exchange(ReaderFrame(CmdRequestCard, {}), 9, 16, true);
    return q > 0 ? int(ComRxCount) : 0;
}

void ChangeCardKeyOperation(MessageBoxes& spsm1, OperationView& view)
{
    const QString caption = QStringLiteral("信息提示");
    Tiniinfo info;
    GetIniInfo(info);
    // Settings are converted before anything is shown or opened, and a ConvertError leaves this
    // function uncaught.
    const CardLinkSettings link = CheckCardLinkSettings(info);
    view.setProgress(0);
    SleepMs(1000);
    ComSession closeAfter;
    if (OpenCom(link.port) != ComOpened) {
        spsm1.MessageDlg(QStringLiteral("打开串口错误！"), caption, MsgType::Information, mbOK);
        return;
    }
    spsm1.MessageDlg(QStringLiteral("打开串口成功！"), caption, MsgType::Information, mbOK);
    // The first sector of the range is sent as the parameter. A count other than 1 or 2, including
    // 0, shows no message.
    const int count = ChangeCardKeyCmd(link.sectors.first);
    // The device's answers are told apart by their length; silence is not an answer.
    if (count == 1)
        spsm1.MessageDlg(QStringLiteral("已是系统密码"), caption, MsgType::Information, mbOK);
    else if (count == 2)
        spsm1.MessageDlg(QStringLiteral("不是初始密码"), caption, MsgType::Information, mbOK);
}
