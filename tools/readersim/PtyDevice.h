// A simulated serial device on a pseudo-terminal: the program opens the slave path like any
// serial port, the device answers on the master side from a thread of its own. Optionally paces
// its traffic at the line speed the program set, so timing is that of a real line.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class PtyDevice {
public:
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
    // How many times stray bytes were put on the line after a delay (putStrayAfterReply).
    int straysSent() const;
    // Sends the bytes held back by putTailOnRelease or putStrayOnRelease and returns once they are in the input queue
    // of the line's other end; false when nothing is held back or they do not get there within a
    // second. Safe to call from the thread that reads the line (a hook of the program's).
    bool releaseHeld();
    // Bytes held back, waiting for releaseHeld (0: none).
    int heldBytes() const { return m_holding; }
    void clearReceived();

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

    // Called from answer() (m_mutex held): after this frame's reply, and delay later, the device
    // puts bytes on the line that answer nothing, so they wait in the program's input queue.
    void putStrayAfterReply(const Bytes& bytes, std::chrono::milliseconds delay);
    // Called from answer() (m_mutex held): the reply's last bytes leave delay after the rest, as
    // a USB adapter hands them on only when its latency timer runs out. Frames that arrive
    // meanwhile are answered after them. Sent before any stray bytes of the same reply.
    void putTailLate(const Bytes& tail, std::chrono::milliseconds delay);
    // The same two, but the bytes wait until releaseHeld() is called (or the device stops).
    void putTailOnRelease(const Bytes& tail);
    void putStrayOnRelease(const Bytes& bytes);

    mutable std::mutex m_mutex; // guards the device state of derived classes too

private:
    void run();
    void sendReply(const Bytes& reply, std::chrono::steady_clock::time_point start, int baud);
    void hold(const Bytes& bytes);

    int m_master = -1;
    int m_slave = -1; // kept open so the line never hangs up between the program's opens
    int m_wake[2] = {-1, -1};
    int m_defaultBaud;
    QString m_path;
    std::atomic<bool> m_paced{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_hangUp{false};
    std::vector<Bytes> m_received;
    // Bytes sent after the reply, each its delay after the one before (guarded by m_mutex).
    struct Later {
        Bytes bytes;
        std::chrono::milliseconds delay;
        bool stray;
        bool onRelease = false;
    };
    std::vector<Later> m_later;
    std::atomic<int> m_straysSent{0};
    std::atomic<int> m_holding{0};
    std::atomic<bool> m_release{false};
    std::thread m_thread;
};
