// Creates a new, empty community database: the ten tables, the one config and charge rows, and
// a first administrator account. Used by the set-up tool and by tests, never by the program.
#pragma once

#include <QString>

struct NewDatabaseOptions {
    QString adminName;
    QString adminPassword; // stored hashed
    QString communityNumber = QStringLiteral("1");
    QString comPort = QStringLiteral("COM1");
    QString firstSector = QStringLiteral("1");
    QString lastSector = QStringLiteral("5");
    QString systemPassword; // set later in the factory settings; no built-in value
    // Adds one elevator and one owner allowed on it, so that an owner card can be made at once
    // (a trial without entering records first).
    bool sampleRecords = false;
};

// Raises DataError when the file exists already or cannot be written; nothing is left behind then.
void createDatabase(const QString& path, const NewDatabaseOptions& options);

// Creates path with the given tables only (tests build old-shaped databases with it).
void createTables(const QString& path, const std::vector<std::pair<QString, QStringList>>& tables);
