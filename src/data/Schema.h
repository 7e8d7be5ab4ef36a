// The ten tables of the community database with their columns, as a new database gets them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct TableSchema {
    QString name;
    QStringList columns;
};

namespace Schema {

// Every table in full, the columns that the schema upgrade adds included.
const std::vector<TableSchema>& tables();

// The file name the program opens in its current directory.
inline constexpr const char* DatabaseFileName = "CardDbase.mdb";

} // namespace Schema
