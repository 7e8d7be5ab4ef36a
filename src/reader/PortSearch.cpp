// Reader port search over the port map.
#include "PortSearch.h"

#include "Conversions.h"
#include "PortMap.h"
#include "ReaderCommands.h"

PortSearchResult Testallserial()
{
    PortSearchResult result;
    const auto ports = PortMap::listPorts();
    if (!ports) {
        result.caption = QStringLiteral("串口没有正确连接");
        return result;
    }
    result.listed = true;
    result.items = *ports;
    if (result.items.isEmpty())
        return result;
    result.caption = QString();
    for (int k = 0; k < result.items.size(); ++k) {
        int port = 0;
        if (!tryStrToInt(result.items[k].mid(3), port))
            break; // a name without a number ends the search where it stands
        if (ProbeReader(port) > ProbeAnswerThreshold) {
            result.caption = QStringLiteral("读写器连接的串口：COM") + QString::number(port);
            result.selectedIndex = k;
        }
    }
    return result;
}
