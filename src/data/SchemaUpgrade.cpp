/*
 * Compares each table's current columns, read through the data module's query for that table, with
 * the columns it should have, and adds each absent one as varchar(20) through the module's
 * execute.
 */
#include "SchemaUpgrade.h"

#include "DataModule.h"

namespace {

void addMissing(TDM4& dm, TableQuery& query, const QString& statementTable, const QStringList& wanted)
{
    for (const QString& column : wanted) {
        // Column names are matched without regard to case, so a database whose column differs
        // only in case is not altered again on every start.
        if (!query.hasField(column))
            dm.execute(QStringLiteral("alter table ") + statementTable + QStringLiteral(" add ") + column +
                       QStringLiteral(" varchar(20)"));
    }
}

} // namespace

void UpdateTableFields(TDM4& dm)
{
    addMissing(dm, dm.RecordADO, QStringLiteral("CardRecord"), {QStringLiteral("操作员")});
    addMissing(dm, dm.devADO, QStringLiteral("controlinfo"),
               {QStringLiteral("地下楼层"), QStringLiteral("顶层楼层"), QStringLiteral("公共楼层")});

    QStringList owner;
    for (int k = 1; k <= 8; ++k) {
        const QString d = QString::number(k);
        // For k = 1 this asks for 地下楼层1, 顶层楼层1, kzqno1 and auto1; the kzqname and lc columns of
        // each slot are not in this list and are never added here.
        owner << QStringLiteral("地下楼层") + d << QStringLiteral("顶层楼层") + d << QStringLiteral("kzqno") + d
              << QStringLiteral("auto") + d;
    }
    owner << QStringLiteral("PassDev") << QStringLiteral("PassNo") << QStringLiteral("PassCount")
          << QStringLiteral("PassNew");
    // SQLite matches table names without regard to case, so usericinfo names the UserIcinfo table.
    addMissing(dm, dm.yuserADO, QStringLiteral("usericinfo"), owner);

    addMissing(dm, dm.SyssetADO, QStringLiteral("config"),
               {QStringLiteral("业主安全级别"), QStringLiteral("物业安全级别")});
    addMissing(dm, dm.wuyeADO, QStringLiteral("wuyecard"), {QStringLiteral("有效期至")});
}
