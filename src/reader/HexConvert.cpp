// The hexadecimal helpers; each keeps its own tolerance of case, stray characters and widths.
#include "HexConvert.h"

#include "Conversions.h"

namespace {

// Value of one hexadecimal digit of either case, or -1.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The platform conversion of "$" + text: hexadecimal digits only, at most 32 bits, read as a
// signed 32-bit number.
int strictHexToInt(const QString& text)
{
    quint64 value = 0;
    bool any = false;
    for (QChar c : text) {
        const int d = digitValue(c);
        if (d < 0 || value > 0xFFFFFFFull)
            throw ConvertError(QStringLiteral("'$%1' is not a valid integer value").arg(text));
        value = value * 16 + quint64(d);
        any = true;
    }
    if (!any)
        throw ConvertError(QStringLiteral("'$%1' is not a valid integer value").arg(text));
    return int(quint32(value));
}

const char* const UpperDigits = "0123456789ABCDEF";

} // namespace

QString HexToBitStr(const QString& hex)
{
    QString bits;
    bits.reserve(hex.size() * 4);
    for (qsizetype i = hex.size() - 1; i >= 0; --i) {
        const int v = strictHexToInt(QString(hex[i]));
        for (int b = 0; b < 4; ++b)
            bits += (v >> b) & 1 ? u'1' : u'0';
    }
    return bits;
}

int BitStrToInt(const QString& bits)
{
    quint32 value = 0;
    for (qsizetype i = bits.size() - 1; i >= 0; --i)
        value = value * 2 + (bits[i] == u'1' ? 1u : 0u);
    return int(value);
}

int HexByteToInt(const QString& text)
{
    auto weightless = [](QChar c) { return std::max(digitValue(c), 0); };
    const int high = text.size() >= 1 ? weightless(text[0]) : 0;
    const int low = text.size() >= 2 ? weightless(text[1]) : 0;
    return high * 16 + low;
}

QString ByteToHex(int value)
{
    const int b = value & 0xFF;
    return QString(QChar(UpperDigits[b >> 4])) + QChar(UpperDigits[b & 0x0F]);
}

QString IntStrToHex(const QString& decimal, int width)
{
    // Raises on a non-number for every width, also the ones that return the text unchanged.
    const quint32 v = quint32(strToInt(decimal));
    if (width == 2)
        return ByteToHex(int(v & 0xFF));
    if (width == 4)
        return ByteToHex(int((v >> 8) & 0xFF)) + ByteToHex(int(v & 0xFF));
    return decimal;
}

int HexStrToInt(const QString& text)
{
    quint32 value = 0;
    for (QChar c : text) {
        const int d = digitValue(c);
        if (d >= 0)
            value = (value << 4) + quint32(d);
    }
    return int(value);
}

int HexToInt(const QString& text)
{
    quint32 value = 0;
    quint32 weight = 1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const int d = digitValue(text[i]);
        if (d > 0)
            value += quint32(d) * weight;
        weight *= 16;
    }
    return int(value);
}

QString HexToDecStr(const QString& hex)
{
    if (hex.isEmpty())
        return QStringLiteral("0");
    return QString::number(strictHexToInt(hex));
}
