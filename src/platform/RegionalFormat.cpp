/*
 * Turns dates and times into the database's fixed texts and parses them back with an anchored
 * pattern followed by a validity check. It also holds the program-wide clock: current() returns
 * the installed clock or, when none is installed, a static SystemClock.
 */
#include "RegionalFormat.h"

#include "Conversions.h"

#include <QRegularExpression>

namespace RegionalFormat {

QString shortDate(const QDate& date) { return date.toString(QLatin1String(ShortDatePattern)); }

QString longTime(const QTime& time) { return time.toString(QLatin1String(LongTimePattern)); }

std::optional<QDate> parseShortDate(const QString& text)
{
    // Anchored at the very end: "$" alone would also take a text ending in a line break.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{4})/(\\d{1,2})/(\\d{1,2})")));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern admits impossible values such as month 13 or day 31 of a 30-day month; QDate
    // rejects them, giving nullopt.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> parseLongTime(const QString& text)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d{1,2}):(\\d{1,2}):(\\d{1,2})")));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Hour 24 or minute 60 match the pattern but make an invalid QTime, so the result is nullopt.
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QDate strToDate(const QString& text)
{
    if (auto d = parseShortDate(text))
        return *d;
    throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

} // namespace RegionalFormat

namespace {
const SystemClock systemClock;
// Not owned: an installed clock has to stay alive until install(nullptr) or another install
// replaces it.
const Clock* installedClock = nullptr;
} // namespace

const Clock& Clock::current() { return installedClock ? *installedClock : systemClock; }

void Clock::install(const Clock* clock) { installedClock = clock; }
