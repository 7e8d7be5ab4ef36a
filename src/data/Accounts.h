// The accounts of table login: rights, the account list, creating, deleting and changing a
// password. Passwords are stored as hashes (PasswordHash); names travel as bound values.
#pragma once

#include <QString>
#include <optional>
#include <vector>

// 用户权限 of the account's first row; the empty text when there is none.
QString AccountRight(const QString& name);

struct AccountRow {
    QString name;
    QString right;
    qint64 rowId = -1;
};

// Every account in table order.
std::vector<AccountRow> ListAccounts();

// Appends the account with the hash of password; none when the name exists already. The name and
// the password must not be empty (the caller refuses them).
std::optional<qint64> CreateAccount(const QString& name, const QString& password, const QString& right);

// Deletes this one account row; false when it no longer exists.
bool DeleteAccount(qint64 rowId);

enum class PasswordChange {
    Changed,
    WrongPassword, // no such account, or current does not match
    Mismatch,      // the new password and its confirmation differ
    EmptyPassword, // the new password is empty
};

// Changes the account's password after checking current. On success the remembered sign-in of
// the account (table SaveUser) loses its password token in the same transaction, so it cannot
// be used with the old password.
PasswordChange ChangePassword(const QString& name, const QString& current, const QString& newPassword,
                              const QString& confirmation);
