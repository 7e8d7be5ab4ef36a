// The elevator of the elevator-number card examples, as a TDeviceinfo.
#pragma once

#include "DeviceInfo.h"

namespace testrows {

// "1号梯": controller conno, times 5, 1, 5 and 120 seconds, floors 4 below, 56 on top, public 1.
inline TDeviceinfo sampleElevator(const QString& conno = QStringLiteral("3"))
{
    TDeviceinfo d;
    d.ConName = QStringLiteral("1号梯");
    d.conno = conno;
    d.Con_sxtime = QStringLiteral("5");
    d.Con_dxtime = QStringLiteral("1");
    d.Con_kzqtime = QStringLiteral("5");
    d.Con_fkldtime = QStringLiteral("120");
    d.dixia = QStringLiteral("4");
    d.ding = QStringLiteral("56");
    d.gg = QStringLiteral("1");
    return d;
}

} // namespace testrows
