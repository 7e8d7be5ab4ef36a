// Account passwords are kept as salted, slow, self-identifying hashes (the system's libcrypt).
#pragma once

#include <QString>

namespace PasswordHash {

// A new hash of password with a fresh random salt ("$y$..." or "$6$...").
QString hash(const QString& password);

// True when stored is a hash this module recognises (as opposed to a legacy clear text).
bool isHash(const QString& stored);

// True when password matches stored, whether stored is a hash or a legacy clear text.
bool verify(const QString& password, const QString& stored);

} // namespace PasswordHash
