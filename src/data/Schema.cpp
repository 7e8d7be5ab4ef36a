/*
 * Lists the ten tables a new community database is built with, each with its columns in field
 * order.
 */
#include "Schema.h"

namespace Schema {

namespace {

QStringList ownerColumns()
{
    QStringList c = {"卡号", "姓名", "住址", "电话", "注销", "限制类型", "有效次数", "有效日期",
                     "收费标准", "收费标志", "星期限制", "起始时间", "截止时间", "时段标志", "创建日期",
                     "创建时间", "备注信息"};
    // Each k adds six columns ending in its digit (kzqname1 … 顶层楼层1 for k = 1), so the owner table
    // gets 17 + 8 × 6 + 4 = 69 columns.
    for (int k = 1; k <= 8; ++k) {
        const QString d = QString::number(k);
        c << "kzqname" + d << "kzqno" + d << "lc" + d << "auto" + d << "地下楼层" + d << "顶层楼层" + d;
    }
    c << "PassDev" << "PassNo" << "PassCount" << "PassNew";
    return c;
}

} // namespace

const std::vector<TableSchema>& tables()
{
    // A function-local static: it is built on the first call, and the same list is then returned
    // by reference to every caller.
    static const std::vector<TableSchema> all = {
        {"controlinfo",
         {"ControlNo", "ControlName", "sxtime", "dxtime", "kzqtime", "fkldtime", "地下楼层", "顶层楼层", "公共楼层"}},
        {"UserIcinfo", ownerColumns()},
        {"wuyecard", {"卡号", "持卡人姓名", "持卡人电话", "所属部门", "注销状态", "有效期至", "备注"}},
        {"config", {"xqno", "ComPort", "sSec", "eSec", "sysp", "业主安全级别", "物业安全级别"}},
        {"login", {"用户名", "用户密码", "用户权限"}},
        {"SaveUser", {"用户名", "密码", "用户权限", "记住标志"}},
        {"CardRecord",
         {"缴费日期", "缴费时间", "卡号", "姓名", "住址", "注销", "次数限制", "日期限制", "创建时间", "操作员"}},
        {"charge", {"限制类型", "收费标准"}},
        {"hmd", {"卡号", "控制器号"}},
        {"用户发卡", {"控制器号", "卡ID", "存储地址"}},
    };
    return all;
}

} // namespace Schema
