// The one place that turns dates and times into the texts the database stores, and back.
// Short date "yyyy/MM/dd" matches the date edits' mask "9999/99/99"; long time is "HH:mm:ss".
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace RegionalFormat {

inline constexpr const char* ShortDatePattern = "yyyy/MM/dd";
inline constexpr const char* LongTimePattern = "HH:mm:ss";

QString shortDate(const QDate& date);
QString longTime(const QTime& time);

// Accept exactly what shortDate / longTime write (single-digit month, day or hour too).
std::optional<QDate> parseShortDate(const QString& text);
std::optional<QTime> parseLongTime(const QString& text);

// Raise ConvertError("'<text>' is not a valid date") when the text is not a date.
QDate strToDate(const QString& text);

} // namespace RegionalFormat

// The wall clock, injectable so stamps and expiry rules are testable on any day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The clock the program uses; tests install a FixedClock.
    static const Clock& current();
    static void install(const Clock* clock); // nullptr restores the system clock
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }

private:
    QDateTime m_at;
};
