// The factory settings of the community in the settings row of table config: community number,
// first and last card sector and the system password text.
#pragma once

#include <QString>
#include <optional>

struct FactorySettings {
    QString xqno;
    QString sSec;
    QString eSec;
    QString sysp;
};

// The settings row's values; none when table config is empty.
std::optional<FactorySettings> LoadFactorySettings();

// The message that refuses values the card routines could not use, or the empty text: the
// community number must be a whole number 0-65535; the sectors whole numbers 1-15, first not
// after last, at most MaxImageSectors of them.
QString FactorySettingsProblem(const FactorySettings& values);

// Stores the values in the settings row (inserting it into an empty table); keepPassword leaves
// the stored sysp as it is.
void StoreFactorySettings(const FactorySettings& values, bool keepPassword);
