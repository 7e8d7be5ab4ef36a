// Card key and check-byte constants from the local settings, and the rules that use them.
#include "CardKeys.h"

#include "Conversions.h"
#include "LocalConfig.h"

#include <QRegularExpression>

namespace {

// Accepts exactly 12 hexadecimal digits of either case and nothing else, so an empty, 11-digit or
// padded text raises ConvertError naming the value. Mask byte i comes from digits 2i and 2i+1; for
// example, a text starting "0A" gives mask[0] = 10.
CardKeyBytes parseMask(const QString& text)
{
    static const QRegularExpression twelveDigits(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    if (!twelveDigits.match(text).hasMatch())
        throw ConvertError(QStringLiteral("本机设置 cardkeys/mask 的值“%1”无效：须为12位十六进制数字").arg(text));
    CardKeyBytes mask{};
    for (int i = 0; i < 6; ++i)
        mask[i] = std::uint8_t(text.mid(2 * i, 2).toUInt(nullptr, 16));
    return mask;
}

QString key(const char* name) { return QStringLiteral("cardkeys/") + QLatin1String(name); }

} // namespace

CardKeys CardKeys::defaults()
{
    CardKeys k;
    // The built-in mask goes through the same check as a configured one.
    k.mask = parseMask(QString::fromLatin1(DefaultMask));
    k.shift = DefaultShift;
    k.addend = std::uint8_t(DefaultAddend);
    k.addend12 = std::uint8_t(DefaultAddend12);
    return k;
}

CardKeys CardKeys::load()
{
    // Starting from the defaults lets each absent setting keep its default value. The mask is
    // replaced only when its trimmed text is not empty.
    CardKeys k = defaults();
    if (const QString v = LocalConfig::value(key("mask")).toString().trimmed(); !v.isEmpty())
        k.mask = parseMask(v);
    k.shift = LocalConfig::number(key("shift"), DefaultShift, 0, 7);
    k.addend = std::uint8_t(LocalConfig::number(key("addend"), DefaultAddend, 0, 255));
    k.addend12 = std::uint8_t(LocalConfig::number(key("addend12"), DefaultAddend12, 0, 255));
    return k;
}

CardKeyBytes CardSectorKey(const CardSerial& serial, const CardKeys& keys)
{
    CardKeyBytes key{};
    // The serial has 4 bytes and the key has 6, so key bytes 4 and 5 reuse serial[0] and
    // serial[1].
    for (int i = 0; i < 6; ++i)
        key[i] = std::uint8_t(serial[i % 4] ^ keys.mask[i]);
    return key;
}

std::uint8_t CardCheckByte(const std::uint8_t* bytes, int count, std::uint8_t addend, const CardKeys& keys)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    // The sum is cut to its low byte before the shift, and the addition wraps through the uint8_t
    // cast. For example, bytes summing to 500 give 244, shift 1 gives 122, and addend 200 gives
    // 322, stored as 66.
    return std::uint8_t(((sum & 0xFF) >> keys.shift) + addend);
}
