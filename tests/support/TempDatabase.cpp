/*
 * Creates a database in its own temporary directory and installs its opened TDM4 as the global
 * DM4, putting the earlier DM4 back on close.
 */
#include "TempDatabase.h"

#include "LocalConfig.h"

TempDatabase::TempDatabase(bool)
{
    LocalConfig::usePath(m_dir.filePath(QStringLiteral("vantrel.conf")));
}

TempDatabase::TempDatabase() : TempDatabase(true)
{
    NewDatabaseOptions options;
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("admin123");
    createDatabase(path(), options);
    open();
}

TempDatabase::~TempDatabase() { close(); }

QString TempDatabase::path() const { return m_dir.filePath(QStringLiteral("CardDbase.mdb")); }

TDM4& TempDatabase::open(int busyWaitMs)
{
    close();
    m_dm = std::make_unique<TDM4>(path(), busyWaitMs);
    // close() has run first, so a second open() remembers the DM4 from before this database, not
    // this object's earlier connection.
    m_previous = DM4;
    DM4 = m_dm.get();
    return *m_dm;
}

void TempDatabase::close()
{
    if (m_dm) {
        if (DM4 == m_dm.get())
            DM4 = m_previous;
        m_dm.reset();
    }
}
