// Runs a simulated device on the program's clock. The device shares the machine with the program:
// bytes it sends "5 ms late" by the machine's clock can come 300 ms late on a loaded machine, after
// waits of the program they were meant to fall in. On the program's clock the device's late bytes
// arrive at the moments of the program's dealings with the line (SetLineHook), as a real device,
// which sends in real time whatever the load of the office PC, would have them arrive when the
// program itself loses no time between its waits:
// - late bytes come in the first wait of the program that lasts at least as long as they are
//   late: the look after a reply (1 ms), a quiet wait (its length, or the whole time it waits for
//   bytes a reply owes), the wait for the next reply, in front of that reply;
// - a reply's own late tail comes within its read when the read waits for it (the bytes sent at
//   once fall short of what the read asks for);
// - bytes held until released (PtyDevice::OnRelease) come only when the test releases them, or,
//   with releaseWhileEmptying, while the program empties its input.
// Before the program acts at any such moment, the device has dealt with every frame it was sent,
// so its own pace on a loaded machine does not matter either.
#pragma once

#include "PtyDevice.h"
#include "SerialUnit.h"

#include <cstdint>

class ProgramClock {
public:
    // The line must be quiet, with no frame on its way to the device.
    explicit ProgramClock(PtyDevice& device);
    ~ProgramClock();
    ProgramClock(const ProgramClock&) = delete;
    ProgramClock& operator=(const ProgramClock&) = delete;

    void releaseWhileEmptying(bool on) { m_whileEmptying = on; }
    // Waits until the device has dealt with every frame the program sent it, or waits itself for
    // held bytes to be released; false when that takes more than 10 s. What it counts (beeps,
    // requests) is then final.
    bool awaitDevice() const { return m_device.awaitIdle(m_frames); }

private:
    void at(const LineEvent& event);

    PtyDevice& m_device;
    std::uint64_t m_frames; // the frames the program has sent, counted as the device counts them
    bool m_whileEmptying = false;
    LineHook m_previous;
};
