// A simulated serial device on a pseudo-terminal: the program opens the slave path like any
// serial port, the device answers on the master side from a thread of its own. Optionally paces
// its traffic at the line speed the program set, so timing is that of a real line.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class PtyDevice {
public:
    // As the lateness of late bytes: they wait until they are released (releaseHeld, or a
    // ProgramClock that lets them come while the program empties its input).
    static constexpr int OnRelease = -1;

    // Bytes a reply leaves on the line after it (its late tail, stray bytes), lateMs after the
    // bytes before them (or OnRelease), in reply to the device's frame-th frame (from 1).
    struct LateBytes {
        std::uint64_t frame;
        int lateMs;
        int size;
    };

    explicit PtyDevice(int defaultBaud);
    virtual ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    // The slave path, e.g. /dev/pts/7.
    QString path() const { return m_path; }

    // Paced: a frame counts as received only after its bytes x 10 / baud on the line, and each
    // reply byte leaves 10 / baud after the previous one. Baud is what the program set on the line
    // (the device's default while it set none).
    void setPaced(bool paced) { m_paced = paced; }
    bool paced() const { return m_paced; }

    // Unplugs the device: its side of the line closes, so the program's port reports a hang-up
    // (reads fail with an I/O error) until the device is destroyed.
    void hangUp();

    // Every complete frame received, in order.
    std::vector<Bytes> received() const;
    // How many times stray bytes were put on the line after their reply (putStrayLate).
    int straysSent() const;
    void clearReceived();

    // On the program's clock late bytes wait, however late they are, until they are released: a
    // ProgramClock releases them at the moment of the program's dealings with the line at which
    // they would arrive, so that a loaded machine cannot move them to another. Off (the
    // default), they go out on the machine's clock.
    void setProgramClock(bool on);
    // Late bytes now held back: released, they go out in this order.
    std::vector<LateBytes> held() const;
    // Their bytes (0: none).
    int heldBytes() const;
    // Lets the held bytes go, from the first, as long as pick accepts them, and returns once they
    // are in the input queue of the line's other end (or after 10 s). Returns how many bytes it
    // let go. Safe to call from the thread that reads the line (a hook of the program's).
    int release(const std::function<bool(const LateBytes&)>& pick);
    // Lets every held byte go; false when none was held or they did not arrive.
    bool releaseHeld();
    // How many frames the device has dealt with: answered (the reply's bytes written, its late
    // bytes set aside) or left unanswered.
    std::uint64_t framesDealtWith() const;
    // How many bytes it wrote at once in reply to its frame-th frame: 0 when it gave none, or has
    // not yet dealt with that frame, or has dealt with a later one since.
    int replyBytes(std::uint64_t frame) const;
    // Waits until the device has dealt with frames frames, or waits itself for held bytes to be
    // released, or is unplugged; false when none of that happens within 10 s.
    bool awaitIdle(std::uint64_t frames) const;

    // Bytes x 10 / baud.
    static std::chrono::nanoseconds lineTime(std::size_t bytes, int baud);
    // The speed currently set on the line.
    int lineBaud() const;

protected:
    // Starts the device thread; derived constructors call it last.
    void start();
    // Stops the device thread; derived destructors call it first.
    void stop();

    // How many leading bytes of buffer form the next frame: > 0 a complete frame of that length,
    // 0 more bytes needed, < 0 that many bytes are garbage to drop.
    virtual int frameLength(const Bytes& buffer) const = 0;
    // The reply to one frame; nullopt for none. Called on the device thread.
    virtual std::optional<Bytes> answer(const Bytes& frame) = 0;

    // Called from answer() (m_mutex held): after this frame's reply, and lateMs later (or
    // OnRelease), the device puts bytes on the line that answer nothing, so they wait in the
    // program's input queue.
    void putStrayLate(const Bytes& bytes, int lateMs);
    // Called from answer() (m_mutex held): the reply's last bytes leave lateMs after the rest
    // (or OnRelease), as a USB adapter hands them on only when its latency timer runs out. Frames
    // that arrive meanwhile are answered after them. Sent before any stray bytes of the same
    // reply.
    void putTailLate(const Bytes& tail, int lateMs);

    mutable std::mutex m_mutex; // guards the device state of derived classes too

private:
    struct Later {
        Bytes bytes;
        int lateMs;
        bool stray;
        std::uint64_t frame;
        std::uint64_t number; // in the order they were set aside
        bool released = false;
    };

    void run();
    void sendReply(const Bytes& reply, std::chrono::steady_clock::time_point start, int baud);
    // Sends the late bytes of the reply just sent, each when its time comes. Device thread.
    void sendLater(int baud);
    bool holds(const Later& later) const;
    void putLate(const Bytes& bytes, int lateMs, bool stray, bool first);

    int m_master = -1;
    int m_slave = -1; // kept open so the line never hangs up between the program's opens
    int m_wake[2] = {-1, -1};
    int m_defaultBaud;
    QString m_path;
    std::atomic<bool> m_paced{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_hangUp{false};
    std::atomic<bool> m_programClock{false};
    // Guarded by m_mutex:
    std::vector<Bytes> m_received;
    std::deque<Later> m_later; // the late bytes of the reply just sent, in the order they go out
    std::uint64_t m_laterSetAside = 0;
    std::uint64_t m_frames = 0;   // frames dealt with
    int m_lastReplyBytes = 0;     // written at once in reply to the last of them
    bool m_waitingForRelease = false;
    int m_straysSent = 0;
    mutable std::condition_variable m_changed; // any of the above changed; or a stop, a hang-up
    std::thread m_thread;
};
