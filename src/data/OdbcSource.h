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
// otherwise (also when there was nothing to write). A path the ODBC file cannot hold as one
// line of text is refused before anything is written (false, with the reason): one whose bytes
// are not UTF-8 (a directory named in another encoding), one holding CR, LF or NUL (a line break
// would start entries of its own, a NUL cut the value), or one longer than MaxPathBytes.
bool registerOdbcSource(QString* error = nullptr);

namespace OdbcSource {
// The installer library keeps a line in a 1000-byte buffer: "Database=" and a value of up to 990
// bytes fit, a longer value is cut, and from 1000 bytes on the library reads past the buffer.
// What is accepted stays well below that.
inline constexpr int MaxPathBytes = 900;
} // namespace OdbcSource
