// Account rows of table login.
#include "Accounts.h"

#include "DataModule.h"
#include "PasswordHash.h"

namespace {
const QString ColName = QStringLiteral("用户名");
const QString ColPassword = QStringLiteral("用户密码");
const QString ColRight = QStringLiteral("用户权限");
} // namespace

QString AccountRight(const QString& name)
{
    // The first row with this name decides; with no row the result is the empty text.
    const auto row = DM4->loginADO.findFirst({{ColName, name}});
    return row ? row->value(ColRight) : QString();
}

std::vector<AccountRow> ListAccounts()
{
    std::vector<AccountRow> rows;
    // Reads only the name and the right; rows come in table order, each with its row id.
    DM4->loginADO.forEach({}, {ColName, ColRight},
                          [&](const Record& r) { rows.push_back({r.value(ColName), r.value(ColRight), r.rowId()}); });
    return rows;
}

std::optional<qint64> CreateAccount(const QString& name, const QString& password, const QString& right)
{
    std::optional<qint64> created;
    // The name check and the append run in one transaction; an existing name returns without
    // appending, and created stays empty.
    DM4->transaction([&] {
        if (DM4->loginADO.findFirst({{ColName, name}}))
            return;
        Record row = DM4->loginADO.newRecord();
        row.setValue(ColName, name);
        row.setValue(ColPassword, PasswordHash::hash(password));
        row.setValue(ColRight, right);
        created = DM4->loginADO.append(row).rowId();
    });
    return created;
}

bool DeleteAccount(qint64 rowId)
{
    const auto row = DM4->loginADO.findByRowId(rowId);
    if (!row)
        return false;
    DM4->loginADO.remove(*row);
    return true;
}

PasswordChange ChangePassword(const QString& name, const QString& current, const QString& newPassword,
                              const QString& confirmation)
{
    auto row = DM4->loginADO.findFirst({{ColName, name}});
    // An unknown name and a wrong current password give the same WrongPassword.
    if (!row || !PasswordHash::verify(current, row->value(ColPassword)))
        return PasswordChange::WrongPassword;
    // The checks run in this order, so an empty new password with a non-empty confirmation reports
    // Mismatch.
    if (newPassword != confirmation)
        return PasswordChange::Mismatch;
    if (newPassword.isEmpty())
        return PasswordChange::EmptyPassword;
    // The new hash and the cleared remembered passwords commit together.
    DM4->transaction([&] {
        row->setValue(ColPassword, PasswordHash::hash(newPassword));
        DM4->loginADO.post(*row);
        // Every SaveUser row for the name has its 密码 set to the empty text, whatever it held
        // before.
        for (Record remembered : DM4->SUserADO.findAll({{ColName, name}})) {
            remembered.setValue(u"密码", QString());
            DM4->SUserADO.post(remembered);
        }
    });
    return PasswordChange::Changed;
}
