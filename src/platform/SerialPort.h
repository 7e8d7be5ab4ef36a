// One serial device opened exclusively in raw 8N1 mode over POSIX termios, with the few
// operations the reader link needs: emptying the input (counting what it held) and purging
// unsent output, a count of queued input, a wait for enough input,
// a read of a given count that ends after a 100 ms silence, a write, and a close whose wait for
// unsent output is bounded. Breaks and garbled bytes on the line are dropped by the driver.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>

class SerialPort {
public:
    enum class OpenResult { Ok, NotOpened, SettingsRefused };

    // What the driver queue holds at most; input beyond it is left in the kernel.
    static constexpr int QueueSize = 1000;
    // A read ends when this much time passes between two bytes.
    static constexpr std::chrono::milliseconds InterByteGap{100};
    // Closing waits at most this long for unsent output (the longest frame takes 60 ms at 9600).
    static constexpr std::chrono::milliseconds CloseDrainLimit{500};

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens device exclusively (TIOCEXCL and an flock, so a second open fails, also for root)
    // and sets raw 8N1 at baud (9600 or 19200); where the driver allows, it hands on received
    // bytes without delay (low latency). NotOpened: missing, busy or not openable.
    // SettingsRefused: opened but not a line that takes these settings; the port then stays open
    // until close().
    OpenResult open(const QString& device, int baud);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // The line hung up or failed (an unplugged adapter): waits and reads return at once from
    // then on, with what they have, until the port is opened again.
    bool lineLost() const { return m_lost; }
    int baud() const { return m_baud; }

    // Reads and discards everything received and not yet read, the kernel's queue included, and
    // returns how many bytes that was. Nothing is flushed unread: a byte arriving while this runs
    // is either counted here or left queued for the next read, never dropped unseen.
    int discardInput();
    // Discards what was written and not sent.
    void purgeOutput();

    // Bytes received and not yet read (at most QueueSize): the driver's input queue, taken off
    // the non-blocking descriptor into the port's own queue.
    int queued();

    // Waits until at least count bytes are queued or budget has passed, sleeping on the
    // descriptor meanwhile; returns the queued count.
    int waitQueued(int count, std::chrono::milliseconds budget);

    // Writes all of data; returns the number of bytes written.
    int write(const std::uint8_t* data, int size);

    // Reads up to count bytes: returns as soon as count bytes are in hand, or when
    // InterByteGap passes without a byte. Returns the number read.
    int read(std::uint8_t* into, int count);

private:
    // Moves what the kernel holds into m_pending (up to QueueSize).
    void fill();

    int m_fd = -1;
    int m_baud = 0;
    bool m_lost = false;
    QByteArray m_pending; // received bytes taken off the descriptor but not yet read
};
