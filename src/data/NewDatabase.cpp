/*
 * Creates a fresh database file that must not exist yet. A private, uniquely named connection
 * opens the file, which creates it. Each table is built with text columns sized by their names.
 * createDatabase seeds the settings, charge and administrator rows, plus optionally one sample
 * elevator and owner, all in one transaction, and removes the file on any failure. createTables
 * only builds the empty tables it is given.
 */
#include "NewDatabase.h"

#include "PasswordHash.h"
#include "RegionalFormat.h"
#include "Record.h"
#include "Schema.h"
#include "TableQuery.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Owns a connection under a fresh UUID name, so it never clashes with the data module's vantrel-db
// names, and closes and removes it when destroyed.
class Connection {
public:
    explicit Connection(const QString& path) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Opening is what creates the file; the error names the path and the engine's text.
        if (!db.open())
            throw DataError(QStringLiteral("无法创建数据库文件 %1: %2").arg(path, db.lastError().text()));
    }
    ~Connection()
    {
        {
            // The handle lives in its own scope so that no copy of it remains when removeDatabase
            // runs.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    void exec(const QString& sql, const QStringList& values = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        // Values are bound by position, one per ? in the statement; a failure reports the
        // statement and the engine's text.
        q.prepare(sql);
        for (const auto& v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw DataError(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
    }
    QSqlDatabase db() { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

QString createStatement(const QString& table, const QStringList& columns)
{
    QStringList defs;
    for (const auto& c : columns) {
        // Mask and free-text columns get room; the rest follow the old widths.
        const bool wide = c.startsWith(QStringLiteral("lc")) || c == QStringLiteral("住址") ||
                          c == QStringLiteral("备注信息") || c == QStringLiteral("备注") ||
                          c == QStringLiteral("用户密码") || c == QStringLiteral("密码");
        defs << quoteIdentifier(c) + (wide ? QStringLiteral(" varchar(255)") : QStringLiteral(" varchar(50)"));
    }
    return QStringLiteral("CREATE TABLE ") + quoteIdentifier(table) + u'(' + defs.join(u',') + u')';
}

void insert(Connection& c, const QString& table, const QStringList& columns, const QStringList& values)
{
    QStringList quoted, marks;
    for (const auto& col : columns) {
        quoted << quoteIdentifier(col);
        marks << QStringLiteral("?");
    }
    // One ? per column: three columns give VALUES (?,?,?), and values must come in the same order
    // and count as columns.
    c.exec(QStringLiteral("INSERT INTO ") + quoteIdentifier(table) + u'(' + quoted.join(u',') +
               QStringLiteral(") VALUES (") + marks.join(u',') + u')',
           values);
}

// Elevator 1 (1号梯, floors 1 to 20) and owner 1 (张三) allowed on its floors 1 to 3, without
// limits.
void insertSampleRecords(Connection& c)
{
    insert(c, QStringLiteral("controlinfo"), {"ControlNo", "ControlName", "地下楼层", "顶层楼层"},
           {"1", "1号梯", "0", "20"});
    // The floor mask: groups of eight characters, each highest floor first.
    const QString floors = QStringLiteral("00000111") + QString(56, u'0');
    // The creation date and time are stored as text in the regional short-date and long-time
    // forms.
    const QDateTime now = Clock::current().now();
    insert(c, QStringLiteral("UserIcinfo"),
           {"卡号", "姓名", "住址", "电话", "注销", "限制类型", "时段标志", "星期限制", "创建日期", "创建时间",
            "kzqname1", "lc1", "地下楼层1", "顶层楼层1"},
           {"1", "张三", "1栋101", "13800000000", "1", "00", "0", "0000000", RegionalFormat::shortDate(now.date()),
            RegionalFormat::longTime(now.time()), "1号梯", floors, "0", "20"});
}

void refuseExisting(const QString& path)
{
    // Any file already at the path, even an empty one, is refused, so neither function overwrites
    // anything.
    if (QFileInfo::exists(path))
        throw DataError(QStringLiteral("文件 %1 已存在").arg(path));
}

} // namespace

void createTables(const QString& path, const std::vector<std::pair<QString, QStringList>>& tables)
{
    refuseExisting(path);
    Connection c(path);
    // Tables are created one by one, in the order given, each as its own statement outside any
    // transaction.
    for (const auto& [name, columns] : tables)
        c.exec(createStatement(name, columns));
}

void createDatabase(const QString& path, const NewDatabaseOptions& o)
{
    // Checked before the path is examined or anything on disk is touched.
    if (o.adminName.isEmpty() || o.adminPassword.isEmpty())
        throw DataError(QStringLiteral("管理员帐户名和密码不能为空"));
    refuseExisting(path);
    // Hashed before the file exists: a failure here leaves nothing behind.
    const QString adminHash = PasswordHash::hash(o.adminPassword);
    try {
        Connection c(path);
        // Everything below lands in one transaction, committed only once every row is in.
        if (!c.db().transaction())
            throw DataError(c.db().lastError().text());
        for (const auto& t : Schema::tables())
            c.exec(createStatement(t.name, t.columns));
        insert(c, QStringLiteral("config"),
               {"xqno", "ComPort", "sSec", "eSec", "sysp", "业主安全级别", "物业安全级别"},
               {o.communityNumber, o.comPort, o.firstSector, o.lastSector, o.systemPassword, "02", "FF"});
        insert(c, QStringLiteral("charge"), {"限制类型", "收费标准"}, {"IC", "0"});
        // The administrator row holds the hash, not the password, with 用户权限 1 (administrator).
        insert(c, QStringLiteral("login"), {"用户名", "用户密码", "用户权限"},
               {o.adminName, adminHash, "1"});
        if (o.sampleRecords)
            insertSampleRecords(c);
        if (!c.db().commit())
            throw DataError(c.db().lastError().text());
    } catch (...) {
        // By now c is destroyed and the file closed, since c lives in the try block.
        // refuseExisting showed the path was free before, so only the file made here is removed.
        QFile::remove(path); // never leave a half-made database behind
        throw;
    }
}
