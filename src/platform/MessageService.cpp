/*
 * Gives each message type its fixed caption, and builds the plain OK box that ShowMessage asks a
 * service for.
 */
#include "MessageService.h"

QString defaultCaption(MsgType type)
{
    switch (type) {
    case MsgType::Warning:
        return QStringLiteral("警告");
    case MsgType::Error:
        return QStringLiteral("错误");
    case MsgType::Information:
        return QStringLiteral("信息");
    case MsgType::Confirmation:
        return QStringLiteral("确认");
    }
    // Reached only for a value outside the four enumerators, which gets an empty caption.
    return {};
}

void ShowMessage(MessageService& service, const QString& text)
{
    service.show({text, std::nullopt, MsgType::Information, mbOK, true});
}
