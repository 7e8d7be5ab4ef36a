// Factory settings in table config.
#include "FactorySettings.h"

#include "CardIO.h"
#include "Conversions.h"
#include "DataModule.h"

std::optional<FactorySettings> LoadFactorySettings()
{
    const auto row = DM4->SyssetADO.findFirst();
    if (!row)
        return std::nullopt;
    return FactorySettings{row->value(u"xqno"), row->value(u"sSec"), row->value(u"eSec"), row->value(u"sysp")};
}

QString FactorySettingsProblem(const FactorySettings& values)
{
    int community = 0;
    if (!tryStrToInt(values.xqno, community) || community < 0 || community > 0xFFFF)
        return QStringLiteral("小区编号必须是0-65535之间的整数!");
    int first = 0, last = 0;
    if (!tryStrToInt(values.sSec, first) || !tryStrToInt(values.eSec, last) || first < 1 || last > 15 ||
        first > last || last - first + 1 > MaxImageSectors)
        return QStringLiteral("开始扇区和截止扇区必须是1-15之间的整数，开始扇区不能大于截止扇区，且最多5个扇区!");
    return {};
}

void StoreFactorySettings(const FactorySettings& values, bool keepPassword)
{
    DM4->SyssetADO.editFirst([&](Record& row) {
        row.setValue(u"xqno", values.xqno);
        row.setValue(u"sSec", values.sSec);
        row.setValue(u"eSec", values.eSec);
        if (!keepPassword)
            row.setValue(u"sysp", values.sysp);
    });
}
