// Local settings between the settings row and the main window.
#include "LocalSettings.h"

#include "DataModule.h"
#include "MessageService.h"

QString ComStatusCaption(const QString& comPort) { return QStringLiteral("COM口：") + comPort; }

std::optional<LocalSet> LoadLocalSet()
{
    // Only the first row of table config is read.
    const auto row = DM4->SyssetADO.findFirst();
    if (!row)
        return std::nullopt;
    LocalSet s;
    s.comPort = row->value(u"ComPort");
    // Exact text match: any other value, the empty text included, leaves the switch false.
    s.sx1 = row->value(u"物业安全级别") == QStringLiteral("01");
    s.sx2 = row->value(u"业主安全级别") == QStringLiteral("11");
    return s;
}

void SaveLocalSet(const LocalSet& settings, MessageBoxes& spsm1)
{
    // Only ComPort is written; the two switches are not stored here.
    DM4->SyssetADO.editFirst([&](Record& row) { row.setValue(u"ComPort", settings.comPort); });
    // Shown only after editFirst has returned without raising.
    spsm1.MessageDlg(QStringLiteral("保存参数成功！"), QStringLiteral("信息提示"), MsgType::Information, mbOK);
}
