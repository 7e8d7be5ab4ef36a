// Factory settings in table config.
#include "FactorySettings.h"

#include "CardField.h"
#include "CardIO.h"
#include "Conversions.h"
#include "DataModule.h"

std::optional<FactorySettings> LoadFactorySettings()
{
    // Only the first row of table config holds the settings.
    const auto row = DM4->SyssetADO.findFirst();
    if (!row)
        return std::nullopt;
    return FactorySettings{row->value(u"xqno"), row->value(u"sSec"), row->value(u"eSec"), row->value(u"sysp")};
}

QString FactorySettingsProblem(const FactorySettings& values)
{
    // The same rules the card operations apply, so a value stored here never stops a card later.
    try {
        // Converts the community number as the cards do, into the 2-byte field; the value is
        // dropped, only a thrown ConvertError matters.
        CardFieldValue(values.xqno, 2, QStringLiteral("小区编号"));
    } catch (const ConvertError&) {
        return QStringLiteral("小区编号必须是0-65535之间的整数!");
    }
    try {
        // Raises for sectors outside 1-15, a first sector after the last, or a range of more than
        // five sectors.
        CheckSectorRange(values.sSec, values.eSec);
    } catch (const ConvertError&) {
        return QStringLiteral("开始扇区和截止扇区必须是1-15之间的整数，开始扇区不能大于截止扇区，且最多5个扇区!");
    }
    return {};
}

void StoreFactorySettings(const FactorySettings& values, bool keepPassword)
{
    DM4->SyssetADO.editFirst([&](Record& row) {
        row.setValue(u"xqno", values.xqno);
        row.setValue(u"sSec", values.sSec);
        row.setValue(u"eSec", values.eSec);
        // With keepPassword the row's stored sysp is left as it was.
        if (!keepPassword)
            row.setValue(u"sysp", values.sysp);
    });
}
