// Pseudo-terminal plumbing and line pacing of the simulated devices.
#include "PtyDevice.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Maps a termios speed constant to bits per second. Any speed not listed gives 0, so lineBaud
// falls back to the device's default.
int baudOf(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

} // namespace

PtyDevice::PtyDevice(int defaultBaud) : m_defaultBaud(defaultBaud)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        throw std::runtime_error("cannot create a pseudo-terminal");
    const char* name = ::ptsname(m_master);
    if (!name)
        throw std::runtime_error("pseudo-terminal has no slave name");
    m_path = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        throw std::runtime_error("cannot open the pseudo-terminal slave");
    // A raw line with the device's speed, as a real port would be before anyone configures it.
    termios t{};
    ::tcgetattr(m_slave, &t);
    ::cfmakeraw(&t);
    // Only a default of 19200 selects B19200. Any other default starts the line at 9600, though
    // lineBaud still reports m_defaultBaud when it cannot read the line.
    const speed_t speed = defaultBaud == 19200 ? B19200 : B9600;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    ::tcsetattr(m_slave, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // stop and hangUp write a byte into this pipe to end a poll that has no timeout. The
    // non-blocking read end lets run drain it in a loop that ends once the pipe is empty.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create a pipe");
}

PtyDevice::~PtyDevice()
{
    // The thread is joined before the descriptors it polls are closed.
    stop();
    for (int fd : {m_master, m_slave, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

void PtyDevice::start()
{
    // Cleared here so that a device can be started again after stop. Derived constructors call
    // start last, so answer never runs on a half-built object.
    m_stop = false;
    m_thread = std::thread([this] { run(); });
}

void PtyDevice::stop()
{
    if (!m_thread.joinable())
        return;
    {
        // m_stop is set under the mutex so a thread checking its wait predicate cannot miss it
        // between the check and the wait.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    const char c = 1;
    [[maybe_unused]] auto n = ::write(m_wake[1], &c, 1);
    m_thread.join();
}

void PtyDevice::hangUp()
{
    // The flag only asks for the hang-up. run closes the master on its own thread at its next
    // pass, and the wake byte makes that pass happen at once.
    m_hangUp = true;
    m_changed.notify_all();
    const char c = 1;
    [[maybe_unused]] auto n = ::write(m_wake[1], &c, 1);
}

std::vector<Bytes> PtyDevice::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

int PtyDevice::straysSent() const
{
    std::lock_guard lock(m_mutex);
    return m_straysSent;
}

void PtyDevice::clearReceived()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

std::chrono::nanoseconds PtyDevice::lineTime(std::size_t bytes, int baud)
{
    // Ten bit times per byte. For example, 6 bytes at 9600 baud take 60 × 10⁹ / 9600 = 6,250,000
    // ns, which is 6.25 ms.
    return std::chrono::nanoseconds(std::int64_t(bytes) * 10 * 1'000'000'000LL / baud);
}

int PtyDevice::lineBaud() const
{
    termios t{};
    if (::tcgetattr(m_slave, &t) == 0)
        if (const int b = baudOf(::cfgetospeed(&t)))
            return b;
    return m_defaultBaud;
}

void PtyDevice::putLate(const Bytes& bytes, int lateMs, bool stray, bool first)
{
    // The frame is m_frames + 1 because answer runs before m_frames counts the frame being
    // answered. number is a running count; release uses it to tell when its bytes have left the
    // deque.
    Later later{bytes, lateMs, stray, m_frames + 1, ++m_laterSetAside};
    // The deque holds only the late bytes of the reply being answered: those of earlier replies
    // went out before the device read its next frame.
    if (first)
        m_later.push_front(later);
    else
        m_later.push_back(later);
}

void PtyDevice::putStrayLate(const Bytes& bytes, int lateMs) { putLate(bytes, lateMs, true, false); }

void PtyDevice::putTailLate(const Bytes& tail, int lateMs) { putLate(tail, lateMs, false, true); }

bool PtyDevice::holds(const Later& later) const
{
    // OnRelease bytes wait until released. On the program's clock, any positive lateness also
    // waits. Bytes with lateMs 0 are never held.
    return !later.released && (later.lateMs == OnRelease || (m_programClock && later.lateMs > 0));
}

void PtyDevice::setProgramClock(bool on)
{
    {
        std::lock_guard lock(m_mutex);
        m_programClock = on;
    }
    m_changed.notify_all();
}

std::vector<PtyDevice::LateBytes> PtyDevice::held() const
{
    std::lock_guard lock(m_mutex);
    std::vector<LateBytes> out;
    for (const Later& later : m_later)
        if (holds(later))
            out.push_back({later.frame, later.lateMs, int(later.bytes.size())});
    return out;
}

int PtyDevice::heldBytes() const
{
    int bytes = 0;
    for (const LateBytes& late : held())
        bytes += late.size;
    return bytes;
}

int PtyDevice::release(const std::function<bool(const LateBytes&)>& pick)
{
    int bytes = 0;
    std::uint64_t through = 0;
    int before = 0;
    {
        std::lock_guard lock(m_mutex);
        // Held entries are offered in deque order, and the first one pick refuses stops the walk.
        // Bytes therefore never overtake the bytes set aside before them.
        for (Later& later : m_later) {
            if (!holds(later))
                continue;
            if (!pick({later.frame, later.lateMs, int(later.bytes.size())}))
                break;
            later.released = true;
            bytes += int(later.bytes.size());
            through = later.number;
        }
        // With nothing released it returns at once without waiting. Otherwise FIONREAD records
        // what already waits at the slave, so the loop below can see the new bytes arrive.
        if (bytes == 0)
            return 0;
        ::ioctl(m_slave, FIONREAD, &before);
    }
    m_changed.notify_all();
    // Sent, and handed on to the reading side: the program finds them at its next look.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::unique_lock lock(m_mutex);
    // First it waits until the device thread has popped every entry up to the last one released.
    // Then it polls until the slave's input queue has grown by that many bytes. Both waits share
    // one 10 s deadline.
    m_changed.wait_until(lock, deadline, [&] { return m_stop || m_later.empty() || m_later.front().number > through; });
    lock.unlock();
    int now = 0;
    while ((::ioctl(m_slave, FIONREAD, &now) != 0 || now < before + bytes) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return bytes;
}

bool PtyDevice::releaseHeld()
{
    const int held = heldBytes();
    // True only when there were held bytes and release let every one of them go.
    return held > 0 && release([](const LateBytes&) { return true; }) == held;
}

std::uint64_t PtyDevice::framesDealtWith() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

int PtyDevice::replyBytes(std::uint64_t frame) const
{
    std::lock_guard lock(m_mutex);
    return m_frames == frame ? m_lastReplyBytes : 0;
}

bool PtyDevice::awaitIdle(std::uint64_t frames) const
{
    std::unique_lock lock(m_mutex);
    // Also true while the device thread is blocked on held bytes, because it deals with no further
    // frame until they are released. A hang-up or a stop also ends the wait.
    return m_changed.wait_for(lock, std::chrono::seconds(10),
                              [&] { return m_frames >= frames || m_waitingForRelease || m_hangUp || m_stop; });
}

void PtyDevice::sendReply(const Bytes& reply, Clock::time_point start, int baud)
{
    // Unpaced, the reply is written as fast as the master accepts it. When the non-blocking master
    // accepts nothing, the write is retried every 200 µs.
    if (!m_paced) {
        std::size_t done = 0;
        while (done < reply.size() && !m_stop) {
            const ssize_t n = ::write(m_master, reply.data() + done, reply.size() - done);
            if (n > 0)
                done += std::size_t(n);
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return;
    }
    // Each byte leaves when the line has carried it, measured from the start so that the small
    // lateness of every wake-up does not add up.
    for (std::size_t i = 0; i < reply.size() && !m_stop; ++i) {
        // Byte i leaves at start plus the line time of i + 1 bytes. At 19200 baud the third byte
        // leaves 30 / 19200 s = 1.5625 ms after start.
        std::this_thread::sleep_until(start + lineTime(i + 1, baud));
        while (::write(m_master, &reply[i], 1) != 1 && !m_stop)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void PtyDevice::sendLater(int baud)
{
    for (;;) {
        Later later;
        {
            std::unique_lock lock(m_mutex);
            if (m_later.empty() || m_stop)
                return;
            // The flag lets awaitIdle return while the front entry waits for a release or a stop.
            if (holds(m_later.front())) {
                m_waitingForRelease = true;
                m_changed.notify_all();
                m_changed.wait(lock, [&] { return m_stop || !holds(m_later.front()); });
                m_waitingForRelease = false;
                if (m_stop)
                    return;
            }
            later = m_later.front();
        }
        // Released bytes go out at once. Others wait their lateMs in 1 ms steps, so a stop ends
        // the wait. The max keeps a negative lateness from giving a deadline in the past.
        if (!later.released) {
            const auto until = Clock::now() + std::chrono::milliseconds(std::max(later.lateMs, 0));
            while (!m_stop && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sendReply(later.bytes, Clock::now(), baud);
        {
            std::lock_guard lock(m_mutex);
            // The entry is popped only after its bytes are written, which is what release waits
            // for.
            m_later.pop_front();
            if (later.stray)
                ++m_straysSent;
        }
        m_changed.notify_all();
    }
}

void PtyDevice::run()
{
    Bytes buffer;
    Clock::time_point firstByte{};
    while (!m_stop) {
        if (m_hangUp && m_master >= 0) {
            // The master side is closed on this thread, which is the only one that uses it.
            ::close(m_master);
            m_master = -1;
        }
        // After a hang-up only the wake pipe is watched, and it is drained each time, until a stop
        // ends the loop.
        if (m_master < 0) {
            pollfd wake{m_wake[0], POLLIN, 0};
            ::poll(&wake, 1, -1);
            char drain[16];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
            continue;
        }
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A frame left incomplete for 100 ms is line noise.
        const int timeout = buffer.empty() ? -1 : 100;
        const int r = ::poll(fds, 2, timeout);
        if (m_stop)
            break;
        if (r == 0) {
            buffer.clear();
            continue;
        }
        if (r < 0) {
            if (errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (!(fds[0].revents & POLLIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        std::uint8_t chunk[512];
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0)
            continue;
        // The arrival of a frame's first byte is the base for its paced reception time.
        if (buffer.empty())
            firstByte = Clock::now();
        buffer.insert(buffer.end(), chunk, chunk + n);
        for (;;) {
            const int len = frameLength(buffer);
            if (len < 0) {
                // Garbage is dropped, clamped to the buffer's size, and the rest is parsed again.
                buffer.erase(buffer.begin(), buffer.begin() + std::min<std::size_t>(std::size_t(-len), buffer.size()));
                if (buffer.empty())
                    break;
                continue;
            }
            if (len == 0)
                break;
            const Bytes frame(buffer.begin(), buffer.begin() + len);
            buffer.erase(buffer.begin(), buffer.begin() + len);
            {
                std::lock_guard lock(m_mutex);
                m_received.push_back(frame);
            }
            const int baud = lineBaud();
            // The frame is in only once the line has carried all of it.
            const Clock::time_point received = firstByte + lineTime(frame.size(), baud);
            if (m_paced)
                std::this_thread::sleep_until(received);
            const auto reply = answer(frame);
            if (reply)
                sendReply(*reply, std::max(received, Clock::now()), baud);
            {
                std::lock_guard lock(m_mutex);
                // The frame counts as dealt with after its reply is written and its late bytes are
                // set aside, but before they are sent. This is why replyBytes can report the reply
                // to a ProgramClock while late bytes are still held.
                ++m_frames;
                m_lastReplyBytes = reply ? int(reply->size()) : 0;
            }
            m_changed.notify_all();
            // Late bytes go out on this thread, so frames already in the buffer are answered only
            // after them.
            sendLater(baud);
            // A further frame already in the buffer is timed from now.
            firstByte = Clock::now();
        }
    }
}
