/*
 * Refuses operator accounts, whose right text is exactly "0", with an information box.
 */
#include "Rights.h"

#include "LoginSession.h"

bool refuseOperator(MessageBoxes& boxes)
{
    if (LoginUserRight != QStringLiteral("0"))
        return false;
    boxes.MessageDlg(QStringLiteral("您没有权限操作，请使用管理员账户登录!"), QStringLiteral("提示"),
                     MsgType::Information, mbOK);
    return true;
}
