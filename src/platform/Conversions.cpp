/*
 * Parses strict decimal integers by hand. tryStrToInt does the work and reports failure only
 * through its result; strToInt turns that failure into a ConvertError and strToIntDef into the
 * caller's fallback.
 */
#include "Conversions.h"

ConvertError::ConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}

bool tryStrToInt(const QString& text, int& out)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    // A lone "+" or "-" has no digits, so it is refused.
    if (i == text.size())
        return false;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
        // The loop stops as soon as the magnitude passes INT_MAX + 1. This keeps the qint64 from
        // overflowing on long digit strings but still lets "-2147483648" through. "2147483648"
        // passes here and is refused at the range check below, because it is positive.
        if (value > qint64(INT_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return false;
    out = int(value);
    return true;
}

int strToInt(const QString& text)
{
    int value = 0;
    if (!tryStrToInt(text, value))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int strToIntDef(const QString& text, int fallback)
{
    int value = 0;
    return tryStrToInt(text, value) ? value : fallback;
}
