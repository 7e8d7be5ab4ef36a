#include "LocalConfig.h"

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
    instance().reset();
}

QVariant LocalConfig::value(const QString& key, const QVariant& fallback)
{
    return settings().value(key, fallback);
}

void LocalConfig::setValue(const QString& key, const QVariant& v)
{
    settings().setValue(key, v);
    settings().sync();
}

QStringList LocalConfig::childKeys(const QString& group)
{
    QSettings& s = settings();
    s.beginGroup(group);
    QStringList keys = s.childKeys();
    s.endGroup();
    return keys;
}
