// The empty database a benchmark starts from, in a temporary folder that also holds the local
// settings.
#pragma once

#include "LocalConfig.h"
#include "NewDatabase.h"

#include <QTemporaryDir>

namespace bench {

// Points the local settings into dir and creates CardDbase.mdb there (administrator admin, reader
// port comPort); returns its path.
inline QString createBenchDatabase(const QTemporaryDir& dir, const QString& comPort = QStringLiteral("COM1"))
{
    LocalConfig::usePath(dir.filePath(QStringLiteral("vantrel.conf")));
    NewDatabaseOptions options;
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("admin123");
    options.comPort = comPort;
    const QString path = dir.filePath(QStringLiteral("CardDbase.mdb"));
    createDatabase(path, options);
    return path;
}

} // namespace bench
