// vantrel-newdb: creates a new, empty community database (CardDbase.mdb by default) with the
// ten tables, the settings rows and a first administrator account chosen by the person running it.
#include "NewDatabase.h"
#include "Record.h"
#include "Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line of in without echo on a terminal. One stream serves every read: a stream of its
// own per read would buffer lines meant for the next one.
QString readSecret(QTextStream& in, const QString& prompt)
{
    QTextStream err(stderr);
    err << prompt;
    err.flush();
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const QString line = in.readLine();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        err << "\n";
    }
    return line;
}

// Why path cannot become the new database (empty when it can), found before the password is
// asked for: typing it twice only to learn that the file exists wastes the person's time.
// createDatabase checks the file again when it makes it.
QString refusal(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists() || file.isSymLink())
        return QStringLiteral("文件 %1 已存在").arg(path);
    const QString dir = file.absolutePath();
    if (!QFileInfo(dir).isDir())
        return QStringLiteral("目录 %1 不存在").arg(dir);
    if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("目录 %1 不可写").arg(dir);
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrel-newdb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a new Vantrel community database."));
    parser.addHelpOption();
    QCommandLineOption file({"f", "file"}, "Database file to create.", "path",
                            QDir::current().absoluteFilePath(QString::fromUtf8(Schema::DatabaseFileName)));
    QCommandLineOption admin({"a", "admin"}, "Name of the first administrator account.", "name");
    QCommandLineOption passwordStdin("password-stdin", "Read the administrator's password from standard input.");
    QCommandLineOption community("community", "Community number.", "number", "1");
    QCommandLineOption port("port", "Reader port, COM followed by its number.", "COMn", "COM1");
    QCommandLineOption sample("sample", "Add one elevator (1号梯) and one owner (card number 1, 张三) allowed on "
                                        "its floors 1 to 3, to try card making at once.");
    parser.addOptions({file, admin, passwordStdin, community, port, sample});
    parser.process(app);

    QTextStream err(stderr);
    NewDatabaseOptions options;
    options.adminName = parser.value(admin);
    options.communityNumber = parser.value(community);
    options.comPort = parser.value(port);
    options.sampleRecords = parser.isSet(sample);
    if (options.adminName.isEmpty()) {
        err << "vantrel-newdb: name the administrator account with --admin NAME\n";
        return 2;
    }
    if (const QString why = refusal(parser.value(file)); !why.isEmpty()) {
        err << "vantrel-newdb: " << why << "\n";
        return 1;
    }
    QTextStream in(stdin);
    if (parser.isSet(passwordStdin)) {
        options.adminPassword = in.readLine();
    } else {
        options.adminPassword = readSecret(in, QStringLiteral("Password for %1: ").arg(options.adminName));
        if (readSecret(in, QStringLiteral("Repeat the password: ")) != options.adminPassword) {
            err << "vantrel-newdb: the passwords differ\n";
            return 2;
        }
    }
    try {
        createDatabase(parser.value(file), options);
    } catch (const std::exception& e) {
        // createDatabase removes what it made before the failure leaves it.
        err << "vantrel-newdb: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    err << "created " << parser.value(file) << "\n";
    return 0;
}
