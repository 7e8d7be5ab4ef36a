// A simulated card reader-writer with one card on it: it checks every frame it receives, keeps
// the card's memory and refuses block access unless the loaded key is the one the card expects.
// Faults can be switched on to see how the program copes.
#pragma once

#include "CardKeys.h"
#include "PtyDevice.h"

#include <array>
#include <map>

struct SimCard {
    CardSerial serial{0x11, 0x22, 0x33, 0x44};
    std::array<std::array<std::uint8_t, 16>, 64> blocks{}; // 16 sectors of 4 blocks
    bool cpu = false;
    std::map<int, std::array<std::uint8_t, 48>> records; // CPU card: record n -> its 48 bytes
};

class CardReaderSim : public PtyDevice {
public:
    struct Faults {
        bool silent = false;        // no reply to anything
        int silentCmd = -1;         // no reply to this command code only
        int shortCmd = -1;          // replies to this command code are cut ...
        int shortLength = 0;        // ... to this many bytes
        int failingBlock = -1;      // reading or writing this absolute block (CPU card: record n) fails
        int requestFailures = 0;    // the next card requests fail (1: the card answers the second)
        int authRefusals = 0;       // the next CPU authentications are refused
        bool answerBadFrames = false; // a malformed frame gets a failure status instead of silence
        int changeKeyReplyLength = 9; // length of the answer to the card-key change
        // Stray bytes before a reply: after its reply to this command code the device puts
        // strayBytes on the line, strayDelayMs later (0: right behind the reply, in one piece;
        // OnRelease: when released).
        // Left in the program's input queue they stand before its next reply.
        int strayAfterCmd = -1;
        Bytes strayBytes{0x5A, 0xA5};
        int strayDelayMs = 0;
        bool zeroStream = false; // a line in break: every reply arrives as that many zero bytes
    };

    // Failure statuses the device sends.
    static constexpr std::uint8_t StatusNoCard = 0x01;
    static constexpr std::uint8_t StatusNotSelected = 0x02;
    static constexpr std::uint8_t StatusKeyRefused = 0x04;
    static constexpr std::uint8_t StatusBlockFailed = 0x05;
    static constexpr std::uint8_t StatusBadFrame = 0x0E;

    // The card's expected key follows keys (the same configured rule the program uses).
    explicit CardReaderSim(const CardKeys& keys = CardKeys::load());
    ~CardReaderSim() override;

    void insertCard(const SimCard& card);
    void removeCard();
    std::optional<SimCard> card() const;

    void setFaults(const Faults& faults);
    Faults faults() const;

    // Absolute blocks written and read, in order; records written (n); beeps sounded.
    std::vector<int> blocksWritten() const;
    std::vector<int> blocksRead() const;
    std::vector<int> recordsWritten() const;
    int beeps() const;
    int badFrames() const;
    void clearLog();

protected:
    int frameLength(const Bytes& buffer) const override;
    std::optional<Bytes> answer(const Bytes& frame) override;

private:
    Bytes reply(std::uint8_t cmd, std::uint8_t status, const Bytes& data) const;
    // The reply as the faults let it out (silenced, cut, zeroed, stray bytes behind it).
    std::optional<Bytes> cut(std::uint8_t cmd, Bytes reply);
    std::uint8_t blockStatus(int blk) const;

    CardKeys m_keys;
    std::optional<SimCard> m_card;
    Faults m_faults;
    bool m_selected = false;
    bool m_authenticated = false;
    std::optional<CardKeyBytes> m_loadedKey;
    std::vector<int> m_written, m_read, m_records;
    int m_beeps = 0;
    int m_badFrames = 0;
};
