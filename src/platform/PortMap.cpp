// COM-name to device mapping from the settings or from the machine's device list.
#include "PortMap.h"

#include "LocalConfig.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>

namespace {

const QString Group = QStringLiteral("ports");

// "COM12" -> 12, anything else -> nullopt.
std::optional<int> comNumberOf(const QString& key)
{
    // Accepts COM1 to COM9999 in any letter case, so "com3" gives 3, while "COM0", "COM03" and
    // "COM12a" give nullopt; the pattern is static, so it is compiled once.
    static const QRegularExpression re(QStringLiteral("^COM([1-9][0-9]{0,3})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(key);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

// Configured entries by number; empty when the settings name no port.
std::map<int, QString> configured()
{
    std::map<int, QString> map;
    // Keys that are not COM names are skipped and blank values dropped; two keys for one number
    // ("COM3" and "com3") land on the same entry, the later in childKeys order winning.
    for (const QString& key : LocalConfig::childKeys(Group)) {
        if (const auto n = comNumberOf(key)) {
            const QString device = LocalConfig::value(Group + u'/' + key).toString().trimmed();
            if (!device.isEmpty())
                map[*n] = device;
        }
    }
    return map;
}

// A ttyS node exists for every possible UART slot; only those with a UART detected count.
bool hasUart(const QString& name)
{
    QFile type(QStringLiteral("/sys/class/tty/%1/type").arg(name));
    if (!type.open(QIODevice::ReadOnly))
        return true; // no serial-core information: trust the node
    // A type of "0" means the serial core found no UART in that slot.
    return type.readAll().trimmed() != "0";
}

} // namespace

namespace PortMap {

QStringList machineDevices()
{
    QDir dev(QStringLiteral("/dev"));
    QCollator natural;
    natural.setNumericMode(true);
    QStringList devices;
    for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM"}) {
        QStringList names = dev.entryList({QString::fromLatin1(prefix) + u'*'}, QDir::System | QDir::Files);
        // The glob also lists names like "ttyS" alone; only a prefix followed by nothing but
        // digits is kept.
        static const QRegularExpression exact(QStringLiteral("^tty(S|USB|ACM)[0-9]+$"));
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const QString& n) { return !exact.match(n).hasMatch(); }),
                    names.end());
        // Numeric collation puts ttyS2 before ttyS10, which plain text order would not.
        std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return natural.compare(a, b) < 0; });
        for (const QString& n : names)
            if (!n.startsWith(QStringLiteral("ttyS")) || hasUart(n))
                devices << dev.filePath(n);
    }
    return devices;
}

QString devicePath(int comNumber)
{
    // A non-empty settings map is the only source: a number it lacks gives the empty text, with no
    // fallback to the machine list.
    const auto map = configured();
    if (!map.empty()) {
        const auto it = map.find(comNumber);
        return it == map.end() ? QString() : it->second;
    }
    const QStringList devices = machineDevices();
    // Otherwise COMn is the nth machine device: with /dev/ttyS0 and /dev/ttyUSB0 present, COM2 is
    // /dev/ttyUSB0, and COM0 or COM3 give the empty text.
    return comNumber >= 1 && comNumber <= devices.size() ? devices[comNumber - 1] : QString();
}

std::optional<QStringList> listPorts()
{
    QStringList ports;
    const auto map = configured();
    if (!map.empty()) {
        // Numbers come in ascending map order with gaps kept: entries COM7 and COM3 list as COM3,
        // COM7.
        for (const auto& [n, device] : map)
            ports << QStringLiteral("COM%1").arg(n);
        return ports;
    }
    // Checked only when the settings name no port, so configured ports are listed even when /dev
    // cannot be read.
    if (!QDir(QStringLiteral("/dev")).isReadable())
        return std::nullopt;
    const int count = int(machineDevices().size());
    for (int n = 1; n <= count; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    return ports;
}

} // namespace PortMap
