// Registers the community database as the ODBC user data source "CardDbase" for the SQLite3
// driver of unixODBC, so that other programs can read it. The program itself never uses it.
#pragma once

#include <QString>

namespace OdbcSource {
inline constexpr const char* Name = "CardDbase";
inline constexpr const char* Driver = "SQLite3";
} // namespace OdbcSource

// True when "CardDbase.mdb" exists in the current directory.
bool DbFileExists();

// Writes the user data source "CardDbase" for the database of the current directory: Database
// (its absolute path), Description and NoCreat = 1, so that opening the source never creates an
// empty database. Without the file nothing is written (writing the source would replace the
// whole section). Returns false with the installer's message when a write failed, true
// otherwise (also when there was nothing to write).
bool registerOdbcSource(QString* error = nullptr);
