// Which serial device stands behind each "COMn" name. By default the machine's serial devices
// (/dev/ttyS* with a UART behind it, /dev/ttyUSB*, /dev/ttyACM*, each group in natural number
// order, in that group order) are COM1, COM2, ... in turn. When the local settings group "ports"
// holds entries ("COM3=/dev/pts/7"), those entries are the whole map instead.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace PortMap {

// The device path for COM number, or the empty text when the map has no such port.
QString devicePath(int comNumber);

// The ports a port search offers, as "COM" + number, in the map's fixed order (by number).
// nullopt when the machine's device list cannot be read.
std::optional<QStringList> listPorts();

// The serial devices of the machine in the default order (without the settings).
QStringList machineDevices();

} // namespace PortMap
