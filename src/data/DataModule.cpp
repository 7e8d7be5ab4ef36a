#include "DataModule.h"

#include "Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <sqlite3.h>

TDM4* DM4 = nullptr;

namespace {
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vantrel-db-%1").arg(++counter);
}
} // namespace

TDM4::TDM4(const QString& dbPath, int busyWaitMs)
    : m_path(dbPath), m_connection(nextConnectionName()), m_busyWaitMs(busyWaitMs),
      devADO(m_connection, QStringLiteral("controlinfo")), SyssetADO(m_connection, QStringLiteral("config")),
      SUserADO(m_connection, QStringLiteral("SaveUser")), yuserADO(m_connection, QStringLiteral("UserIcinfo")),
      chargeADO(m_connection, QStringLiteral("charge")), loginADO(m_connection, QStringLiteral("login")),
      HmdADO(m_connection, QStringLiteral("hmd")), wuyeADO(m_connection, QStringLiteral("wuyecard")),
      RecordADO(m_connection, QStringLiteral("CardRecord")), ICcardADO(m_connection, QStringLiteral("用户发卡"))
{
    connect();
}

TDM4::~TDM4()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid())
            db.close();
    }
    forgetFile(m_connection);
    QSqlDatabase::removeDatabase(m_connection);
}

QString TDM4::defaultPath() { return QDir::current().absoluteFilePath(QString::fromUtf8("CardDbase.mdb")); }

void TDM4::connect()
{
    const QFileInfo file(m_path);
    const QString where = QStringLiteral("数据库文件 %1 (目录 %2)").arg(file.fileName(), file.absolutePath());
    if (!file.exists() || !file.isFile())
        throw DataError(QStringLiteral("找不到%1").arg(where));
    // The engine would take an empty file for a new, empty database; this program never
    // creates one, so it is refused untouched like any other file that is not a database.
    if (file.size() == 0)
        throw DataError(QStringLiteral("%1 不是本系统能打开的数据库: 文件是空的").arg(where));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // Every statement, the first read included, waits this long for another program's lock.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyWaitMs));
    if (!openAndRememberFile(m_connection))
        throw DataError(QStringLiteral("无法打开%1: %2").arg(where, db.lastError().text()));
    // A file that is not a database opens, but fails on its first read. So does a database that
    // another program holds locked (that one is fine, only in use), and one that holds a change
    // another program left unfinished when the file cannot be written (the engine must roll the
    // change back before anything can be read).
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError error = probe.lastError();
        if (isBusy(error))
            throw DataError(QStringLiteral("%1 是一个数据库，但正被其他程序使用并锁定，本系统现在无法读取它。%2，"
                                           "再启动本系统。")
                                .arg(where, closeOtherProgramsAdvice()),
                            DataError::Cause::Busy);
        const int code = error.nativeErrorCode().toInt();
        if (isReadOnlyCode(code)) {
            // The engine's own word for a journal it must roll back, or the journal itself.
            const bool unfinished =
                code == SQLITE_READONLY_ROLLBACK || QFileInfo::exists(m_path + QStringLiteral("-journal"));
            const QString why = unfinished ? QStringLiteral("而其中有一项没有完成的修改（修改它的程序中途停止了）："
                                                            "本系统要先撤销这项修改才能读取它")
                                           : QStringLiteral("本系统现在无法读取它");
            throw DataError(QStringLiteral("%1 不能写入，%2。%3，再启动本系统。").arg(where, why, makeWritableAdvice()),
                            DataError::Cause::ReadOnly);
        }
        throw DataError(QStringLiteral("%1 不是本系统能打开的数据库: %2").arg(where, error.text()));
    }
    ensureLookupIndexes();
}

void TDM4::ensureLookupIndexes()
{
    // Rows are looked up one at a time by these columns; the indexes keep a look-up fast at
    // 65,000 owners. Nothing relies on them, so a database that refuses them still works.
    static const struct {
        const char* table;
        const char* columns;
    } lookups[] = {
        {"UserIcinfo", "\"卡号\""},     {"UserIcinfo", "\"注销\""},   {"wuyecard", "\"卡号\""},
        {"controlinfo", "ControlName"}, {"controlinfo", "ControlNo"}, {"CardRecord", "\"卡号\""},
        {"login", "\"用户名\""},        {"用户发卡", "\"控制器号\", \"卡ID\""},
    };
    QSqlQuery q(connectionFor(m_connection, StatementUse::Write));
    int n = 0;
    for (const auto& l : lookups) {
        q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"vantrel_lookup_%1\" ON %2 (%3)")
                   .arg(++n)
                   .arg(quoteIdentifier(QString::fromUtf8(l.table)), QString::fromUtf8(l.columns)));
    }
}

void TDM4::refreshAllFields()
{
    for (TableQuery* t : {&devADO, &SyssetADO, &SUserADO, &yuserADO, &chargeADO, &loginADO, &HmdADO, &wuyeADO,
                          &RecordADO, &ICcardADO})
        t->refreshFields();
}

void TDM4::run(const QString& statement)
{
    QSqlQuery q(connectionFor(m_connection, StatementUse::Write));
    if (!q.exec(statement))
        throw statementError(q, statement);
}

void TDM4::execute(const QString& statement)
{
    QSqlQuery q(connectionFor(m_connection, StatementUse::Write));
    const bool ok = q.exec(statement);
    refreshAllFields();
    if (!ok)
        throw statementError(q, statement);
}

void TDM4::transaction(const std::function<void()>& fn)
{
    Transaction t(*this);
    fn();
    t.commit();
}

TDM4::Transaction::Transaction(TDM4& dm, Lock lock) : m_dm(dm), m_level(dm.m_depth)
{
    // Each statement here runs through run(), which readies the connection for the outermost
    // one (connectionFor).
    if (m_level > 0) {
        m_dm.run(QStringLiteral("SAVEPOINT ") + savepoint());
    } else if (lock == Lock::Exclusive) {
        m_dm.run(QStringLiteral("BEGIN EXCLUSIVE"));
        try {
            m_dm.proveWritable();
        } catch (...) {
            QSqlQuery(QSqlDatabase::database(m_dm.m_connection, false)).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } else {
        m_dm.run(QStringLiteral("BEGIN"));
    }
    ++m_dm.m_depth;
    m_open = true;
}

void TDM4::proveWritable()
{
    // The lock alone proves nothing: a file opened read-only refuses it, but in a directory that
    // cannot be written it is granted, and the journal beside the file is created only at the
    // first page written. So page 1 is written for real (the user version set to its own value)
    // and the write undone.
    QSqlQuery q(connectionFor(m_connection, StatementUse::Read));
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw statementError(q, QStringLiteral("PRAGMA user_version"));
    const QString rewrite = QStringLiteral("PRAGMA user_version = %1").arg(q.value(0).toLongLong());
    q.finish();
    run(QStringLiteral("SAVEPOINT vantrel_writable"));
    if (!q.exec(rewrite)) {
        const DataError refused = statementError(q, rewrite);
        q.exec(QStringLiteral("ROLLBACK TO vantrel_writable")); // quietly: the refusal is what counts
        q.exec(QStringLiteral("RELEASE vantrel_writable"));
        throw refused;
    }
    run(QStringLiteral("ROLLBACK TO vantrel_writable"));
    run(QStringLiteral("RELEASE vantrel_writable"));
}

TDM4::Transaction::~Transaction() { rollback(); }

QString TDM4::Transaction::savepoint() const { return QStringLiteral("vantrel_%1").arg(m_level); }

void TDM4::Transaction::commit()
{
    if (!m_open)
        return;
    try {
        m_dm.run(m_level > 0 ? QStringLiteral("RELEASE ") + savepoint() : QStringLiteral("COMMIT"));
    } catch (...) {
        rollback();
        throw;
    }
    m_open = false;
    --m_dm.m_depth;
}

void TDM4::Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    --m_dm.m_depth;
    // Quietly: the engine may have rolled back already (a full disk, for example).
    QSqlQuery q(QSqlDatabase::database(m_dm.m_connection, false));
    if (m_level > 0) {
        q.exec(QStringLiteral("ROLLBACK TO ") + savepoint());
        q.exec(QStringLiteral("RELEASE ") + savepoint());
    } else {
        q.exec(QStringLiteral("ROLLBACK"));
    }
}
