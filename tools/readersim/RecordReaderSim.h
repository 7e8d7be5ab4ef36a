// A simulated record reader holding 240 blocks of usage records (all FF until set). It answers the
// check and the block requests at 19200 baud and can be told to fail.
#pragma once

#include "PtyDevice.h"

#include <array>
#include <vector>

class RecordReaderSim : public PtyDevice {
public:
    using Block = std::array<std::uint8_t, 250>;
    static constexpr int BlockCount = 240;
    static constexpr int EveryReply = -2;

    // How the device frames its replies. Every: each reply begins FE and its request's number
    // (FF for the check), a block reply FE n 00, a status frame FE n and the status. CheckOnly:
    // only the check reply; block and status replies begin A0 in place of FE. None: no reply,
    // the check's included.
    enum class Framing { Every, CheckOnly, None };
    // "framed", "check_framed_only", "unframed": names for test cases.
    static const char* framingName(Framing framing);

    struct Faults {
        Framing framing = Framing::Every; // the device's kind rather than a fault
        bool silent = false;     // no reply to anything
        std::vector<int> failingBlocks{}; // these blocks get a 6-byte reply with failStatus at byte 2
        std::uint8_t failStatus = 0x05;
        int shortBlock = -1;     // this block's reply is cut to shortLength bytes
        int shortLength = 100;
        // The reply to this block arrives without its byte at dropAt, as a byte the line garbled
        // is dropped by the driver.
        int dropInBlock = -1;
        int dropAt = 100;
        // Stray bytes before a reply: after its reply to block strayAfter (0xFF: the check) the
        // device puts strayBytes on the line, strayDelayMs later (0: right behind the reply, in
        // one piece; OnRelease: when released). On the program's clock (setProgramClock) the
        // delays are those of late bytes there.
        int strayAfter = -1;
        Bytes strayBytes{0x5A, 0xA5};
        int strayDelayMs = 0;
        bool zeroStream = false; // a line in break: every reply arrives as that many zero bytes
        int silentFrom = -1;     // no reply to this block and every later one
        int silentBlock = -1;    // no reply to this block only
        int hangUpAt = -1;       // the device is unplugged when this block is requested
        Bytes noiseBefore{};     // put on the line right before every reply (the check's too)
        int noiseOnly = -1;      // with noiseBefore: only before the reply to this block (0xFF: the check)
        // The reply to block lateTail (0xFF: the check; EveryReply: every reply) leaves its last
        // lateTailBytes bytes lateTailMs after the rest (OnRelease: when released), as a USB
        // adapter hands on a reply's last bytes only when its latency timer runs out.
        int lateTail = -1;
        int lateTailMs = 0;
        int lateTailBytes = 2;
    };

    RecordReaderSim();
    ~RecordReaderSim() override;

    void setBlock(int n, const Block& data); // n = 1 .. BlockCount
    Block block(int n) const;
    void setFaults(const Faults& faults);
    std::vector<int> blocksRequested() const;
    int checks() const;
    // Beep frames of the card reader-writer's form (the program sounds the reader after a
    // complete reading); the record reader answers nothing to them.
    int beeps() const;

protected:
    int frameLength(const Bytes& buffer) const override;
    std::optional<Bytes> answer(const Bytes& frame) override;

private:
    std::optional<Bytes> reply(int n);

    std::vector<Block> m_blocks;
    Faults m_faults;
    std::vector<int> m_requested;
    int m_checks = 0;
    int m_beeps = 0;
};
