#include "PasswordHash.h"

#include <QCryptographicHash>
#include <crypt.h>
#include <cstring>
#include <stdexcept>

namespace PasswordHash {

namespace {

// What libcrypt is given for a password (see the rule in the header).
QByteArray passphrase(const QString& password)
{
    const QByteArray utf8 = password.toUtf8();
    if (utf8.size() < CRYPT_MAX_PASSPHRASE_SIZE && !utf8.contains('\0'))
        return utf8;
    return QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex();
}

QString cryptWith(const QString& password, const QByteArray& setting)
{
    crypt_data data;
    std::memset(&data, 0, sizeof data);
    const QByteArray pw = passphrase(password);
    const char* out = crypt_r(pw.constData(), setting.constData(), &data);
    if (!out || out[0] == '*')
        return {};
    return QString::fromLatin1(out);
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString hash(const QString& password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // nullptr random bytes: libcrypt draws the salt from the system's random source.
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) {
        if (!crypt_gensalt_rn("$6$", 0, nullptr, 0, setting, sizeof setting))
            throw std::runtime_error("no password hashing method available");
    }
    const QString h = cryptWith(password, QByteArray(setting));
    if (h.isEmpty())
        throw std::runtime_error("password hashing failed");
    return h;
}

bool isHash(const QString& stored)
{
    if (!stored.startsWith(u'$'))
        return false;
    const QByteArray s = stored.toLatin1();
    return crypt_checksalt(s.constData()) == CRYPT_SALT_OK && stored.count(u'$') >= 3;
}

bool verify(const QString& password, const QString& stored)
{
    if (isHash(stored)) {
        const QString computed = cryptWith(password, stored.toLatin1());
        return !computed.isEmpty() && constantTimeEqual(computed.toLatin1(), stored.toLatin1());
    }
    // A row written elsewhere may still hold the clear text: compared exactly, case counts.
    return constantTimeEqual(password.toUtf8(), stored.toUtf8());
}

} // namespace PasswordHash
