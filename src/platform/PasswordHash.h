// Account passwords are kept as salted, slow, self-identifying hashes (the system's libcrypt).
//
// One rule for every password, in hash() and verify() alike: the password's UTF-8 bytes go to
// libcrypt as they are, unless libcrypt cannot take them (512 bytes or more, or a NUL byte);
// such a password goes in as the 64 lowercase hexadecimal digits of its SHA-256 digest. Every
// password that could be hashed before keeps its hash, and no password is refused.
#pragma once

#include <QString>

namespace PasswordHash {

// A new hash of password with a fresh random salt ("$y$..." or "$6$..."). Raises
// std::runtime_error only when the system offers no hashing method.
QString hash(const QString& password);

// True when stored is a hash this module recognises (as opposed to a legacy clear text).
bool isHash(const QString& stored);

// True when password matches stored, whether stored is a hash or a legacy clear text.
bool verify(const QString& password, const QString& stored);

} // namespace PasswordHash
