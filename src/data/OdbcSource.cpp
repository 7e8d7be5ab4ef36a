// ODBC user data source registration through unixODBC's installer interface.
#include "OdbcSource.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include <odbcinst.h>

namespace {

const QString FileName = QStringLiteral("CardDbase.mdb");

QString installerError()
{
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH] = {};
    WORD length = 0;
    if (SQLInstallerError(1, &code, message, sizeof message, &length) == SQL_NO_DATA)
        return QStringLiteral("ODBC 数据源写入失败");
    return QString::fromLocal8Bit(message);
}

// Keeps user-source mode for the writes and gives the installer back its default afterwards.
class UserSourceMode {
public:
    UserSourceMode() { SQLSetConfigMode(ODBC_USER_DSN); }
    ~UserSourceMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    UserSourceMode(const UserSourceMode&) = delete;
    UserSourceMode& operator=(const UserSourceMode&) = delete;
};

} // namespace

// Relative, so that the file is found whatever bytes the directory's name holds.
bool DbFileExists()
{
    return QFileInfo(FileName).isFile();
}

bool registerOdbcSource(QString* error)
{
    if (!DbFileExists())
        return true;
    const auto refuse = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The path as the system holds it: Qt's text of the directory replaces bytes that are not
    // UTF-8, which would name a file that does not exist.
    std::error_code failed;
    const std::filesystem::path file = std::filesystem::current_path(failed) / FileName.toStdString();
    if (failed)
        return refuse(QStringLiteral("无法取得当前目录，ODBC 数据源未写入"));
    const QByteArray path = QByteArray::fromStdString(file.native());
    if (!path.isValidUtf8())
        return refuse(QStringLiteral("数据库路径不是有效的 UTF-8 文本，ODBC 数据源未写入"));
    if (path.contains('\n') || path.contains('\r') || path.contains('\0'))
        return refuse(QStringLiteral("数据库路径含有换行符或空字符，ODBC 数据源未写入"));
    if (path.size() > OdbcSource::MaxPathBytes)
        return refuse(QStringLiteral("数据库路径超过 %1 字节，ODBC 数据源未写入").arg(OdbcSource::MaxPathBytes));
    const QByteArray description = QStringLiteral("我的数据源。").toUtf8();
    UserSourceMode mode;
    const bool ok = SQLWriteDSNToIni(OdbcSource::Name, OdbcSource::Driver) &&
                    SQLWritePrivateProfileString(OdbcSource::Name, "Database", path.constData(), "odbc.ini") &&
                    SQLWritePrivateProfileString(OdbcSource::Name, "Description", description.constData(), "odbc.ini") &&
                    SQLWritePrivateProfileString(OdbcSource::Name, "NoCreat", "1", "odbc.ini");
    if (!ok && error)
        *error = installerError();
    return ok;
}
