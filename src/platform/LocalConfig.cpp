/*
 * Keeps one lazily opened QSettings in a function-local static, on the file that path() chooses.
 * usePath replaces the path and drops that instance, so the next settings() call reopens on the
 * new file. value, setValue and childKeys all go through settings(). number reads a value as text
 * and checks it with parseNumber and the caller's range.
 */
#include "LocalConfig.h"

#include "Conversions.h"

#include <QDir>
#include <QStandardPaths>

namespace {
std::unique_ptr<QSettings>& instance()
{
    static std::unique_ptr<QSettings> s;
    return s;
}
QString& overridePath()
{
    static QString p;
    return p;
}
} // namespace

QString LocalConfig::path()
{
    // Precedence: the path set by usePath, then VANTREL_CONFIG, then the default under the home
    // directory.
    if (!overridePath().isEmpty())
        return overridePath();
    const QString env = qEnvironmentVariable("VANTREL_CONFIG");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.config/Vantrel/vantrel.conf");
}

QSettings& LocalConfig::settings()
{
    auto& s = instance();
    if (!s)
        s = std::make_unique<QSettings>(path(), QSettings::IniFormat);
    return *s;
}

void LocalConfig::usePath(const QString& p)
{
    overridePath() = p;
    // Without this reset, the cached QSettings would keep reading and writing the old file.
    instance().reset();
}

QVariant LocalConfig::value(const QString& key, const QVariant& fallback)
{
    return settings().value(key, fallback);
}

void LocalConfig::setValue(const QString& key, const QVariant& v)
{
    settings().setValue(key, v);
    // sync writes the file at once instead of leaving it to a later automatic write.
    settings().sync();
}

QStringList LocalConfig::childKeys(const QString& group)
{
    QSettings& s = settings();
    s.beginGroup(group);
    QStringList keys = s.childKeys();
    // endGroup restores the prefix, so later keys on the shared instance are not read inside
    // group.
    s.endGroup();
    return keys;
}

std::optional<qint64> LocalConfig::parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    const bool hex = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QStringView digits = QStringView(t).mid(hex ? 2 : 0);
    // The digit limit bounds the value before the loop: 10 decimal digits or 8 hex digits cannot
    // overflow a qint64. A decimal value can still pass 32 bits, such as "4294967296", and the
    // check below refuses it.
    if (digits.isEmpty() || digits.size() > (hex ? 8 : 10))
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (hex && u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (hex && u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        if (d < 0)
            return std::nullopt;
        // For "0x1F" the value goes to 1, then 1 × 16 + 15 = 31.
        value = value * (hex ? 16 : 10) + d;
    }
    if (value > 0xFFFFFFFFLL)
        return std::nullopt;
    return value;
}

int LocalConfig::number(const QString& key, int fallback, int low, int high)
{
    const QVariant v = value(key);
    // An INI value with a comma comes back as a list; it is no number either.
    const QString text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
    if (text.trimmed().isEmpty())
        return fallback;
    const auto n = parseNumber(text);
    // The range is checked in 64 bits before narrowing, so int(*n) below cannot wrap.
    if (!n || *n < low || *n > high)
        throw ConvertError(QStringLiteral("本机设置 %1 的值“%2”无效：须为%3到%4之间的十进制数或0x开头的十六进制数")
                               .arg(key, text)
                               .arg(low)
                               .arg(high));
    return int(*n);
}
