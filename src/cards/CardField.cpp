// Card field range checks.
#include "CardField.h"

#include "Conversions.h"

namespace {

// The value is computed in qint64 so that a 4-byte field gives 4294967295 without overflow. A
// 2-byte field gives 65535.
qint64 fieldMaximum(int bytes) { return (qint64(1) << (8 * bytes)) - 1; }

[[noreturn]] void refuse(const QString& text, qint64 maximum, const QString& name)
{
    // The message names the field, the text as typed and the range that was allowed.
    throw ConvertError(QStringLiteral("%1“%2”无效：须为0到%3之间的整数").arg(name, text).arg(maximum));
}

} // namespace

qint64 CardFieldValueUpTo(const QString& text, qint64 maximum, const QString& name)
{
    int value = 0;
    // One test covers text that is not a number, a negative value and a value above maximum.
    if (!tryStrToInt(text, value) || value < 0 || value > maximum)
        refuse(text, maximum, name);
    return value;
}

qint64 CardFieldValue(const QString& text, int bytes, const QString& name)
{
    return CardFieldValueUpTo(text, fieldMaximum(bytes), name);
}

QString CardFieldHex(const QString& text, int bytes, const QString& name)
{
    // The value is padded to 2 × bytes digits. For example, "300" in a 2-byte field becomes
    // "012C".
    return QStringLiteral("%1").arg(CardFieldValue(text, bytes, name), 2 * bytes, 16, QLatin1Char('0')).toUpper();
}

void CheckCardField(qint64 value, int bytes, const QString& name)
{
    if (value < 0 || value > fieldMaximum(bytes))
        refuse(QString::number(value), fieldMaximum(bytes), name);
}

int CardControllerByte(const QString& text, const QString& elevatorName)
{
    int value = 0;
    // Only the low byte is tested for FF. So 300 is accepted as 44 (0x2C), while 511 and 255 are
    // refused.
    if (!tryStrToInt(text, value) || value < 0 || (value & 0xFF) == 0xFF)
        throw ConvertError(
            QStringLiteral("电梯“%1”的电梯编号“%2”无效：须为0到254之间的整数").arg(elevatorName, text));
    return value & 0xFF;
}

QString CardStorageAddress(const QString& text, const QString& elevatorName)
{
    static constexpr qsizetype Digits = 4;
    // The length is tested first. After that, the loop keeps valid false from the first character
    // that is not a hexadecimal digit.
    bool valid = text.size() == Digits;
    for (const QChar c : text)
        valid = valid && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'));
    if (!valid)
        throw ConvertError(
            QStringLiteral("电梯“%1”的存储地址“%2”无效：须为4位十六进制数字").arg(elevatorName, text));
    return text.toUpper();
}
