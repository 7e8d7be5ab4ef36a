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
#include <atomic>
#include <csignal>
#include <iterator>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// The signals that end the tool while it waits for the password or writes the database.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t g_caught[std::size(EndingSignals)] = {};

// The terminal's settings while a password is typed without echo, for onSignal to put back: a
// shell such as sh does not restore them for a program that a signal ended.
termios g_terminal{};
volatile sig_atomic_t g_echoOff = 0;

// Puts the terminal back and ends the tool by the same signal with its default action, so that
// whoever started it sees the usual status (128 + the signal's number in a shell).
void onSignal(int sig)
{
    if (g_echoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal);
        const char newline = '\n'; // the shell's prompt starts on a line of its own
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, &newline, 1);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void catchEndingSignals()
{
    for (size_t i = 0; i < std::size(EndingSignals); ++i) {
        struct sigaction old{};
        sigaction(EndingSignals[i], nullptr, &old);
        if (old.sa_handler == SIG_IGN)
            continue; // started to ignore it (nohup, a background job): it stays ignored
        struct sigaction action{};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(EndingSignals[i], &action, nullptr);
        g_caught[i] = 1;
    }
}

// Holds the ending signals back while it lives, so that the database file is either written
// whole or removed; a signal held back takes effect when the hold ends.
class SignalHold {
public:
    SignalHold()
    {
        sigemptyset(&m_held);
        for (int sig : EndingSignals)
            sigaddset(&m_held, sig);
        sigprocmask(SIG_BLOCK, &m_held, &m_before);
    }
    ~SignalHold() { sigprocmask(SIG_SETMASK, &m_before, nullptr); }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

    // A signal that will end the tool when the hold ends arrived meanwhile.
    bool endingSignalWaits() const
    {
        sigset_t waiting;
        sigpending(&waiting);
        for (size_t i = 0; i < std::size(EndingSignals); ++i)
            if (g_caught[i] && sigismember(&waiting, EndingSignals[i]) == 1)
                return true;
        return false;
    }

private:
    sigset_t m_held{};
    sigset_t m_before{};
};

// Reads one line of in without echo on a terminal. One stream serves every read: a stream of its
// own per read would buffer lines meant for the next one.
QString readSecret(QTextStream& in, const QString& prompt)
{
    // Echo goes off before the prompt shows: what is typed as soon as it shows stays hidden.
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        g_terminal = old;
        std::atomic_signal_fence(std::memory_order_seq_cst); // saved before the handler may use it
        g_echoOff = 1;
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream err(stderr);
    err << prompt;
    err.flush();
    const QString line = in.readLine();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        g_echoOff = 0;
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
        err << "vantrel-newdb: 请用 --admin 名称 指定第一个管理员帐户\n";
        return 2;
    }
    const QString path = parser.value(file);
    if (const QString why = refusal(path); !why.isEmpty()) {
        err << "vantrel-newdb: " << why << "\n";
        return 1;
    }
    catchEndingSignals();
    QTextStream in(stdin);
    const bool prompted = !parser.isSet(passwordStdin);
    options.adminPassword =
        prompted ? readSecret(in, QStringLiteral("请输入管理员 %1 的密码：").arg(options.adminName)) : in.readLine();
    // Refused at once: typing an empty password twice only to learn that it is refused wastes time.
    if (options.adminPassword.isEmpty()) {
        err << "vantrel-newdb: 密码不能为空\n";
        return 1;
    }
    if (prompted && readSecret(in, QStringLiteral("请再次输入密码：")) != options.adminPassword) {
        err << "vantrel-newdb: 两次输入的密码不一致\n";
        return 2;
    }
    const SignalHold hold;
    try {
        createDatabase(path, options);
    } catch (const std::exception& e) {
        // createDatabase removes what it made before the failure leaves it.
        err << "vantrel-newdb: " << QString::fromUtf8(e.what()) << "\n";
        err.flush(); // before a signal held back ends the tool
        return 1;
    }
    if (hold.endingSignalWaits()) {
        // Interrupted while the file was written: the signal ends the tool when the hold ends,
        // and nothing of the interrupted run is left.
        QFile::remove(path);
        return 1;
    }
    err << "已创建数据库 " << path << "\n";
    return 0;
}
