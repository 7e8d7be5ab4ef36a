// The data module: the one connection to the community database and one accessor per table,
// named as the rest of the system knows them. Created first at start-up, lives until the end.
#pragma once

#include "TableQuery.h"

#include <QString>

class TDM4 {
public:
    // Opens dbPath. Raises DataError when the file is missing or is not a database this
    // program can open; the file is never created here.
    explicit TDM4(const QString& dbPath);
    ~TDM4();
    TDM4(const TDM4&) = delete;
    TDM4& operator=(const TDM4&) = delete;

    // The database path of the current directory.
    static QString defaultPath();

    const QString& path() const { return m_path; }
    const QString& connectionName() const { return m_connection; }

    // ADOCommand1: runs one schema statement; raises DataError when it fails.
    void execute(const QString& statement);

    // Runs fn in one transaction: all of its writes land, or none.
    void transaction(const std::function<void()>& fn);

private:
    QString m_path;
    QString m_connection; // declared before the queries, which are built from it

public:
    TableQuery devADO;    // controlinfo
    TableQuery SyssetADO; // config
    TableQuery SUserADO;  // SaveUser
    TableQuery yuserADO;  // UserIcinfo
    TableQuery chargeADO; // charge
    TableQuery loginADO;  // login
    TableQuery HmdADO;    // hmd
    TableQuery wuyeADO;   // wuyecard
    TableQuery RecordADO; // CardRecord
    TableQuery ICcardADO; // 用户发卡

private:
    void connect();
    void ensureLookupIndexes();
    void refreshAllFields();
};

// The program's one data module; set by start-up (and by tests).
extern TDM4* DM4;
