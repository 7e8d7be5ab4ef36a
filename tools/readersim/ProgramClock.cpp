// A simulated device's late bytes at the moments of the program's dealings with the line.
#include "ProgramClock.h"

#include <cstdio>

namespace {

bool comesWithin(const PtyDevice::LateBytes& late, int waitMs) { return late.lateMs > 0 && late.lateMs <= waitMs; }

} // namespace

ProgramClock::ProgramClock(PtyDevice& device)
    : m_device(device), m_frames(device.framesDealtWith()),
      m_previous(SetLineHook([this](const LineEvent& event) { at(event); }))
{
    m_device.setProgramClock(true);
}

ProgramClock::~ProgramClock()
{
    SetLineHook(m_previous);
    m_device.setProgramClock(false);
}

void ProgramClock::at(const LineEvent& event)
{
    if (event.moment == LineMoment::Sent) {
        ++m_frames;
        return;
    }
    if (!m_device.awaitIdle(m_frames))
        std::fputs("ProgramClock: the simulated device did not deal with its frames within 10 s\n", stderr);
    switch (event.moment) {
    case LineMoment::ReplyWait: {
        // Late bytes of earlier replies that have not come yet come now, in front of this reply.
        const int before = m_device.release([&](const PtyDevice::LateBytes& late) {
            return late.frame < m_frames && comesWithin(late, event.waitMs);
        });
        m_device.awaitIdle(m_frames);
        // This reply's own late bytes come within its wait as long as the read still waits.
        int have = before + m_device.replyBytes(m_frames);
        m_device.release([&](const PtyDevice::LateBytes& late) {
            if (have >= event.wanted || late.frame != m_frames || !comesWithin(late, event.waitMs))
                return false;
            have += late.size;
            return true;
        });
        break;
    }
    case LineMoment::Emptying:
        if (m_whileEmptying)
            m_device.release([](const PtyDevice::LateBytes& late) { return late.lateMs == PtyDevice::OnRelease; });
        break;
    default:
        m_device.release([&](const PtyDevice::LateBytes& late) { return comesWithin(late, event.waitMs); });
        break;
    }
}
