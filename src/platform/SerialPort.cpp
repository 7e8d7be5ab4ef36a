// Serial device access over termios.
#include "SerialPort.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

speed_t speedOf(int baud)
{
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

enum class Wait { Timeout, Readable, HungUp };

// Waits up to ms for the descriptor to become readable. A line that hung up (an unplugged
// adapter, a closed pseudo-terminal) or reports an error says so at once.
Wait waitReadable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, ms);
        if (r < 0 && errno == EINTR)
            continue;
        if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
            return Wait::HungUp;
        return r > 0 && (p.revents & POLLIN) ? Wait::Readable : Wait::Timeout;
    }
}

// True once the driver holds nothing more to send (and, where the driver tells, the transmitter is
// empty too); false when limit passes first.
bool waitOutputSent(int fd, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int pending = 0;
        if (::ioctl(fd, TIOCOUTQ, &pending) != 0)
            pending = 0; // no output queue to ask: nothing to wait for
        unsigned lsr = TIOCSER_TEMT;
        if (::ioctl(fd, TIOCSERGETLSR, &lsr) != 0)
            lsr = TIOCSER_TEMT;
        if (pending <= 0 && (lsr & TIOCSER_TEMT))
            return true;
        if (Clock::now() >= deadline)
            return false;
        ::usleep(1000);
    }
}

// Asks the driver to hand on received bytes at once. A USB serial adapter otherwise holds a
// reply's last bytes until its latency timer runs out (16 ms on the common ones), so they may
// arrive only after the next request went out. A line whose driver does not know the flag (a
// pseudo-terminal) or refuses it works as before.
void askLowLatency(int fd)
{
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) != 0 || (info.flags & ASYNC_LOW_LATENCY))
        return;
    info.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &info);
}

} // namespace

SerialPort::~SerialPort() { close(); }

SerialPort::OpenResult SerialPort::open(const QString& device, int baud)
{
    close();
    if (device.isEmpty())
        return OpenResult::NotOpened;
    const QByteArray path = device.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return OpenResult::NotOpened;
    // The lock keeps a second opener out even when it has the rights to ignore TIOCEXCL.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return OpenResult::NotOpened;
    }
    m_fd = fd;
    m_baud = baud;
    m_lost = false;
    m_pending.clear();

    termios t{};
    const speed_t speed = speedOf(baud);
    if (speed == B0 || ::tcgetattr(fd, &t) != 0)
        return OpenResult::SettingsRefused;
    ::ioctl(fd, TIOCEXCL);
    ::cfmakeraw(&t);
    // A break, or a byte the line garbled, is not data: the driver drops them instead of handing
    // the program a 00 byte in their place.
    t.c_iflag |= IGNBRK | IGNPAR;
    t.c_cflag &= ~(CSTOPB | PARENB | CSIZE);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0 || ::tcsetattr(fd, TCSANOW, &t) != 0)
        return OpenResult::SettingsRefused;
    askLowLatency(fd);
    // A fresh port starts with nothing received, whatever the line carried before it was opened.
    // Output is left alone: what the previous opening sent last (a beep) is still on its way.
    ::tcflush(fd, TCIFLUSH);
    return OpenResult::Ok;
}

void SerialPort::close()
{
    if (m_fd < 0)
        return;
    // The last frame (a beep, typically) goes out before the port is let go. A line that holds
    // output back (flow control with the other side silent) must not hold the program: after
    // CloseDrainLimit what is still unsent is dropped and flow control released, so that neither
    // this wait nor the driver's own at close can last.
    if (!waitOutputSent(m_fd, CloseDrainLimit)) {
        ::tcflush(m_fd, TCOFLUSH);
        termios t{};
        if (::tcgetattr(m_fd, &t) == 0) {
            t.c_cflag &= ~CRTSCTS;
            t.c_cflag |= CLOCAL;
            t.c_iflag &= ~(IXON | IXOFF);
            ::tcsetattr(m_fd, TCSANOW, &t);
        }
        ::tcflow(m_fd, TCOON);
        ::tcflush(m_fd, TCOFLUSH);
    }
    // Exclusivity belongs to this opening only; the line may stay open elsewhere.
    ::ioctl(m_fd, TIOCNXCL);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}

int SerialPort::discardInput()
{
    int discarded = int(m_pending.size());
    m_pending.clear();
    if (m_fd < 0)
        return discarded;
    for (;;) {
        char chunk[QueueSize];
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n > 0) {
            discarded += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            m_lost = true;
        return discarded;
    }
}

void SerialPort::purgeOutput()
{
    if (m_fd >= 0)
        ::tcflush(m_fd, TCOFLUSH);
}

void SerialPort::fill()
{
    if (m_fd < 0)
        return;
    while (m_pending.size() < QueueSize) {
        char chunk[QueueSize];
        const ssize_t n = ::read(m_fd, chunk, size_t(QueueSize - m_pending.size()));
        if (n > 0) {
            m_pending.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN or 0: nothing more for now. Any other error (EIO) means the line is gone.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            m_lost = true;
        break;
    }
}

int SerialPort::queued()
{
    // What the driver holds is taken off the descriptor into the port's own queue, so a wait for
    // more sleeps until new bytes arrive instead of waking at once for bytes already counted.
    fill();
    return int(m_pending.size());
}

int SerialPort::waitQueued(int count, std::chrono::milliseconds budget)
{
    const auto deadline = Clock::now() + budget;
    for (;;) {
        const int q = queued();
        if (q >= count || m_pending.size() >= QueueSize || m_fd < 0 || m_lost)
            return q;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return q;
        const Wait w = waitReadable(m_fd, int(left));
        if (w == Wait::HungUp && queued() == q)
            m_lost = true;
        else if (w == Wait::Readable && queued() == q)
            ::usleep(1000);
    }
}

int SerialPort::write(const std::uint8_t* data, int size)
{
    if (m_fd < 0)
        return 0;
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n > 0) {
            done += int(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
        } else {
            if (n < 0)
                m_lost = true;
            break;
        }
    }
    return done;
}

int SerialPort::read(std::uint8_t* into, int count)
{
    if (m_fd < 0 || count <= 0)
        return 0;
    int got = 0;
    auto lastByte = Clock::now();
    for (;;) {
        fill();
        const int take = std::min<int>(count - got, int(m_pending.size()));
        if (take > 0) {
            std::copy_n(reinterpret_cast<const std::uint8_t*>(m_pending.constData()), take, into + got);
            m_pending.remove(0, take);
            got += take;
            lastByte = Clock::now();
        }
        if (got >= count)
            return got;
        const auto quiet = std::chrono::ceil<std::chrono::milliseconds>(lastByte + InterByteGap - Clock::now()).count();
        if (quiet <= 0 || m_lost)
            return got;
        const Wait w = waitReadable(m_fd, int(quiet));
        if (w == Wait::HungUp && queued() == 0)
            m_lost = true;
        else if (w == Wait::Readable && queued() == 0)
            ::usleep(1000);
    }
}
