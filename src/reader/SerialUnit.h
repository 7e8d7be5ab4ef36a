// The one serial port of the reader link: open at the reader's speed, send a frame, wait for the
// reply and read it into the shared receive buffer, close. Every operation pairs its open with
// CloseCom (a ComSession does it on every path).
#pragma once

#include <cstdint>
#include <functional>

inline constexpr int ComRxBufSize = 304;

// Shared buffer for replies. Each read fills it starting at index 0 and leaves the bytes after the
// delivered count untouched, so they may still hold older replies.
extern std::uint8_t ComRxBuf[ComRxBufSize];
// Bytes the last read delivered.
extern std::uint32_t ComRxCount;
// Bytes queued when the last reply wait ended (0 when nothing arrived).
extern std::int32_t ComRxQueued;

// Results of OpenCom / OpenCom19200.
inline constexpr int ComOpened = 0;
inline constexpr int ComNotOpened = 2;      // no such port, or in use
inline constexpr int ComSettingsRefused = 3; // opened, line settings refused; CloseCom closes it

// Opens COM port (through the port map) at 9600 baud, raw 8N1, exclusively.
int OpenCom(int port);
// The same at 19200 baud (the record reader).
int OpenCom19200(int port);
// Closes the port; no effect when none is open, or while a ComHold keeps it.
void CloseCom();
bool ComIsOpen();

// Keeps the open port for one long operation (the usage-record reading lets the window run
// meanwhile): while it lives, every OpenCom / OpenCom19200 is refused with ComNotOpened and
// CloseCom leaves the port alone, so no second operation can take or close the port. The hold
// ends with the holder's scope; the holder then closes the port itself.
class ComHold {
public:
    ComHold();
    ~ComHold();
    ComHold(const ComHold&) = delete;
    ComHold& operator=(const ComHold&) = delete;
};
bool ComIsHeld();

// Closes the port when the operation that opened it ends, whichever way it ends.
class ComSession {
public:
    ComSession() = default;
    ~ComSession() { CloseCom(); }
    ComSession(const ComSession&) = delete;
    ComSession& operator=(const ComSession&) = delete;
};

// Waits ms milliseconds (0 returns at once).
void DelayMs(int ms);

// The settling pauses card operations make (after opening the port, before a CPU-card write) go
// through here so tests can record them instead of waiting. Returns the previous hook; an empty
// hook restores real sleeping.
using SleepHook = std::function<void(int ms)>;
SleepHook SetSleepHook(SleepHook hook);
void SleepMs(int ms);

// The spacing the poll limits were sized for: LocalConfig "reader/pollMs" (default 16), read
// when a port opens. A reply wait of POLLS polls lasts at most POLLS x this.
int ReplyPollMs();

// One command exchange: discard what waits in the input queue (and, with purgeFirst, unsent
// output), write the frame, wait until at least minReply bytes are queued or polls x ReplyPollMs()
// have passed (ComRxQueued), then, when anything is queued, read it into ComRxBuf (ComRxCount):
// the queued bytes (at most the buffer), or readCount bytes when readCount > 0. A reply made only
// of zero bytes (a line in break, a dead line) counts as none: ComRxQueued and ComRxCount are 0.
// Returns ComRxQueued.
int ComExchange(const std::uint8_t* frame, int size, int minReply, int polls, bool purgeFirst, int readCount = 0);

// Empties the input queue by reading it, and returns how many bytes waited there (0: the line was
// quiet). They answer no request: noise, the tail of an earlier reply, a reply that came too late.
// Nothing is flushed unread, so a byte that arrives while the queue is emptied is counted too, or
// stays queued in front of what comes next.
int ComDiscardInput();

// The moments at which the serial unit deals with the line. A simulated device shares the machine
// with the program, so a test cannot time its late bytes against the program's waits by the clock;
// a hook lets it act at the moment itself, as a real device acting in real time would. The program
// sets none.
enum class LineMoment {
    Sent,      // a frame was written
    ReplyWait, // the wait for a reply begins (wanted: the bytes the read waits for)
    Look,      // the look for more bytes right after a reply begins
    Quiet,     // a wait for a quiet line begins, with no request outstanding
    Emptying,  // the input is being emptied: what waited was read, the emptying has not ended
};
struct LineEvent {
    LineMoment moment;
    int waitMs = 0; // the longest the program waits from here for a byte to come
    int wanted = 0; // ReplyWait: the bytes the read waits for
};
using LineHook = std::function<void(const LineEvent&)>;
// Returns the previous hook; an empty hook removes it.
LineHook SetLineHook(LineHook hook);

// Empties the input (ComDiscardInput) and writes a frame; waits for nothing. Returns how many
// bytes were found waiting and discarded.
int ComSend(const std::uint8_t* frame, int size);
// The same, but the frame goes out only when nothing was found waiting.
int ComSendIfQuiet(const std::uint8_t* frame, int size);

// The second half of ComExchange, for a caller that sent its frame earlier (and did other work
// while the reply was on the line): the same wait and read. Returns ComRxQueued.
int ComAwaitReply(int minReply, int polls, int readCount = 0);

// How the last reply wait and read ended on the line, whatever the bytes were (a reply of zero
// bytes, which counts as none, ends like any other).
enum class ComReadEnd {
    Nothing, // nothing arrived within the wait
    Count,   // the read got every byte it asked for: more may still be on the way
    Gap,     // it got fewer, and ended when the line stayed quiet for SerialPort::InterByteGap
    Lost,    // the line hung up or failed
};
ComReadEnd ComLastReadEnd();

// After a reply was read: waits up to quietMs for more input and returns how much is queued
// (0: the reply ended where the read ended). A device sends its reply as one stream, so a byte
// that follows within a few byte times belongs to the reply: it was longer than expected.
int ComTrailingInput(int quietMs);

// With no request outstanding: waits until the line has stayed quiet for quietMs, discarding what
// was queued and what arrives meanwhile. With owedBytes, the bytes a reply is known still to owe
// are waited for first (until limitMs at most), however late they come. Returns how many bytes
// were discarded (0: the line was quiet all along), or -1 when the line is lost or not open, or
// still busy after limitMs.
int ComSettle(int quietMs, int limitMs, int owedBytes = 0);
