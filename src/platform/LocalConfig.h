// Machine-local settings that do not belong in the community database: the serial device behind
// each "COMn" name, reader timing, and the card keys and check constants. An INI file, found at
// $VANTREL_CONFIG when set, else ~/.config/Vantrel/vantrel.conf. Code supplies every default.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

class LocalConfig {
public:
    // The file in use (see above).
    static QString path();

    // Reads key ("group/name") or gives fallback.
    static QVariant value(const QString& key, const QVariant& fallback = {});
    static void setValue(const QString& key, const QVariant& value);
    static QStringList childKeys(const QString& group);

    // Tests point the settings at a file of their own.
    static void usePath(const QString& path);

private:
    static QSettings& settings();
};
