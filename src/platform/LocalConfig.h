// Machine-local settings that do not belong in the community database: the serial device behind
// each "COMn" name, reader timing, and the card keys and check constants. An INI file, found at
// $VANTREL_CONFIG when set, else ~/.config/Vantrel/vantrel.conf. Code supplies every default.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class LocalConfig {
public:
    // The file in use (see above).
    static QString path();

    // Reads key ("group/name") or gives fallback.
    static QVariant value(const QString& key, const QVariant& fallback = {});
    static void setValue(const QString& key, const QVariant& value);
    static QStringList childKeys(const QString& group);

    // The one rule for every number in the local settings: decimal digits ("010" is ten, "09"
    // nine) or "0x" followed by hexadecimal digits, blanks around it allowed, nothing else (no
    // sign, no octal, no other base). Nullopt for any other text or a value beyond 32 bits.
    static std::optional<qint64> parseNumber(const QString& text);
    // The number under key, from low to high; fallback when the key is absent or empty. Raises
    // ConvertError naming the key, the value and the accepted range on any other value.
    static int number(const QString& key, int fallback, int low, int high);

    // Tests point the settings at a file of their own.
    static void usePath(const QString& path);

private:
    static QSettings& settings();
};
