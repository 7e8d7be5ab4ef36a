// Owner and elevator rows for tests, and the floor mask texts the owner rows carry.
#pragma once

#include "DataModule.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

namespace testrows {

// A FloorMaskText with the given floor items set (item k is character 8(k div 8) + 8 - (k mod 8)).
inline QString floorText(std::initializer_list<int> items)
{
    QString text(64, u'0');
    for (int k : items)
        text[8 * (k / 8) + 8 - (k % 8) - 1] = u'1';
    return text;
}

// An elevator row; the floor counts stay NULL unless given.
inline void addElevator(const QString& name, const QString& number, const std::optional<QString>& top = {},
                        const std::optional<QString>& basement = {})
{
    Record row = DM4->devADO.newRecord();
    row.setValue(u"ControlName", name);
    row.setValue(u"ControlNo", number);
    if (top)
        row.setValue(u"顶层楼层", *top);
    if (basement)
        row.setValue(u"地下楼层", *basement);
    DM4->devADO.append(row);
}

// The columns of a plain valid owner without limits; card number and time window are left out.
inline QMap<QString, QString> plainOwner()
{
    return {{"姓名", "张三"},        {"住址", "1栋101"}, {"电话", "13800000000"},
            {"注销", "1"},           {"限制类型", "00"}, {"时段标志", "0"},
            {"星期限制", "0000000"}, {"创建日期", "2024/05/06"}, {"创建时间", "09:10:11"}};
}

// An owner row: the given columns over base.
inline void addOwner(const QMap<QString, QString>& columns, QMap<QString, QString> base = plainOwner())
{
    for (auto it = columns.begin(); it != columns.end(); ++it)
        base[it.key()] = it.value();
    Record row = DM4->yuserADO.newRecord();
    for (auto it = base.begin(); it != base.end(); ++it)
        row.setValue(it.key(), it.value());
    DM4->yuserADO.append(row);
}

// A 用户发卡 row as another program may have written it; no address stores NULL.
inline void addStorageAddress(const QString& elevator, const QString& cardId,
                              const std::optional<QString>& address)
{
    QSqlQuery q(QSqlDatabase::database(DM4->connectionName()));
    q.prepare(QStringLiteral("INSERT INTO 用户发卡 (控制器号, 卡ID, 存储地址) VALUES (?, ?, ?)"));
    q.addBindValue(elevator);
    q.addBindValue(cardId);
    q.addBindValue(address ? QVariant(*address) : QVariant());
    q.exec();
}

// Every 用户发卡 row as SQL literals, in table order: NULL and an empty text stay apart.
inline QStringList storageRowTexts()
{
    QSqlQuery q(QSqlDatabase::database(DM4->connectionName()));
    q.exec(
        QStringLiteral("SELECT quote(控制器号) || ',' || quote(卡ID) || ',' || quote(存储地址) FROM 用户发卡 "
                       "ORDER BY rowid"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

} // namespace testrows
