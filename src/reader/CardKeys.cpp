// Card key and check-byte constants from the local settings, and the rules that use them.
#include "CardKeys.h"

#include "Conversions.h"
#include "LocalConfig.h"

namespace {

CardKeyBytes parseMask(const QString& text)
{
    CardKeyBytes mask{};
    bool ok = text.size() == 12;
    for (int i = 0; ok && i < 6; ++i) {
        const uint v = text.mid(2 * i, 2).toUInt(&ok, 16);
        mask[i] = std::uint8_t(v);
    }
    if (!ok)
        throw ConvertError(QStringLiteral("cardkeys/mask '%1' is not 12 hexadecimal digits").arg(text));
    return mask;
}

int parseNumber(const QString& key, const QString& text, int low, int high)
{
    bool ok = false;
    const int v = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                              : text.toInt(&ok, 10);
    if (!ok || v < low || v > high)
        throw ConvertError(QStringLiteral("cardkeys/%1 '%2' is not a number from %3 to %4")
                               .arg(key, text)
                               .arg(low)
                               .arg(high));
    return v;
}

} // namespace

CardKeys CardKeys::defaults()
{
    CardKeys k;
    k.mask = parseMask(QString::fromLatin1(DefaultMask));
    k.shift = DefaultShift;
    k.addend = std::uint8_t(DefaultAddend);
    k.addend12 = std::uint8_t(DefaultAddend12);
    return k;
}

CardKeys CardKeys::load()
{
    CardKeys k = defaults();
    auto text = [](const char* name) {
        return LocalConfig::value(QStringLiteral("cardkeys/") + QLatin1String(name)).toString().trimmed();
    };
    if (const QString v = text("mask"); !v.isEmpty())
        k.mask = parseMask(v);
    if (const QString v = text("shift"); !v.isEmpty())
        k.shift = parseNumber(QStringLiteral("shift"), v, 0, 7);
    if (const QString v = text("addend"); !v.isEmpty())
        k.addend = std::uint8_t(parseNumber(QStringLiteral("addend"), v, 0, 255));
    if (const QString v = text("addend12"); !v.isEmpty())
        k.addend12 = std::uint8_t(parseNumber(QStringLiteral("addend12"), v, 0, 255));
    return k;
}

CardKeyBytes CardSectorKey(const CardSerial& serial, const CardKeys& keys)
{
    CardKeyBytes key{};
    for (int i = 0; i < 6; ++i)
        key[i] = std::uint8_t(serial[i % 4] ^ keys.mask[i]);
    return key;
}

std::uint8_t CardCheckByte(const std::uint8_t* bytes, int count, std::uint8_t addend, const CardKeys& keys)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return std::uint8_t(((sum & 0xFF) >> keys.shift) + addend);
}
