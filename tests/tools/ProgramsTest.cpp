// The programs run as a user runs them: vantrel refusing a database file at start-up,
// vantrel-newdb ending every run with a message and a status, never with half a file, and
// scripts/run.sh refusing to start without a display that answers.
#include "DataModule.h"
#include "NewDatabase.h"
#include "OtherProgram.h"
#include "PasswordHash.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <algorithm>
#include <arpa/inet.h>
#include <cstddef>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QString errors;
};

Outcome run(const QString& program, const QStringList& arguments, const QString& dir, const QByteArray& input = {})
{
    QProcess p;
    p.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VANTREL_CONFIG"), dir + QStringLiteral("/vantrel.conf"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return {p.exitCode(), p.exitStatus(), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A program on a pseudo-terminal, as a person runs it in a terminal window: it reads what the
// program writes, types keys and sends signals.
class TerminalRun {
public:
    TerminalRun(const QString& program, const QStringList& arguments, const QString& dir)
    {
        // Everything the child needs is made before the fork: after it, only exec may follow.
        std::vector<std::string> words{program.toStdString()};
        for (const QString& a : arguments)
            words.push_back(a.toStdString());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        const std::string where = dir.toStdString();
        m_pid = forkpty(&m_master, nullptr, nullptr, nullptr);
        if (m_pid == 0) {
            if (chdir(where.c_str()) == 0)
                execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~TerminalRun()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0)
            close(m_master);
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    bool started() const { return m_pid > 0; }

    // Reads what the program writes until text has appeared (true) or 20 s have passed.
    bool waitFor(const QString& text)
    {
        const QDeadlineTimer deadline(20000);
        while (!output().contains(text)) {
            if (deadline.hasExpired() || !readSome(int(deadline.remainingTime())))
                return false;
        }
        return true;
    }
    void type(const QByteArray& keys)
    {
        EXPECT_EQ(write(m_master, keys.constData(), size_t(keys.size())), keys.size());
    }
    void signal(int sig) { kill(m_pid, sig); }
    // Whether the terminal echoes what is typed.
    bool echoes() const
    {
        termios t{};
        EXPECT_EQ(tcgetattr(m_master, &t), 0);
        return t.c_lflag & ECHO;
    }

    struct Ending {
        bool exited = false;
        int status = -1; // the exit status, or the signal that ended the program
    };
    // Waits up to 20 s for the program to end, reading what it still writes.
    Ending wait()
    {
        const QDeadlineTimer deadline(20000);
        int raw = 0;
        while (waitpid(m_pid, &raw, WNOHANG) == 0) {
            if (deadline.hasExpired())
                return {};
            if (!readSome(20))
                QThread::msleep(10); // the terminal is closed: only the ending is left to come
        }
        m_ended = true;
        while (readSome(0)) {
        }
        if (WIFEXITED(raw))
            return {true, WEXITSTATUS(raw)};
        return {false, WIFSIGNALED(raw) ? WTERMSIG(raw) : -1};
    }
    QString output() const { return QString::fromUtf8(m_output); }

private:
    // Reads what is there within ms; false when nothing came.
    bool readSome(int ms)
    {
        pollfd p{m_master, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN))
            return false;
        char buffer[4096];
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_output.append(buffer, n);
        return true;
    }

    int m_master = -1;
    pid_t m_pid = -1;
    bool m_ended = false;
    QByteArray m_output;
};

} // namespace

TEST(VantrelStartUp, RefusesAFileItCannotOpenNamingItAndLeavingItAsItWas)
{
    for (const QByteArray& content : {QByteArray(), QByteArray(4096, 'x')}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("CardDbase.mdb"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const Outcome r = run(QStringLiteral(VANTREL_PROGRAM), {}, dir.path());
        EXPECT_EQ(r.exit, QProcess::NormalExit);
        EXPECT_EQ(r.status, 1) << content.size();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("CardDbase.mdb"))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("不是本系统能打开的数据库"))) << r.errors.toStdString();
        EXPECT_EQ(contentOf(path), content);
    }
}

// A good database that another program holds with an exclusive lock: the program waits its usual
// time, then says the file is in use and what to do, and ends as for any other start failure.
TEST(VantrelStartUp, ADatabaseAnotherProgramHoldsIsReportedAsInUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CardDbase.mdb"));
    NewDatabaseOptions options;
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("admin123");
    createDatabase(path, options);
    OtherProgram other(path);
    other.hold(OtherProgram::Hold::Exclusive);
    const Outcome r = run(QStringLiteral(VANTREL_PROGRAM), {}, dir.path());
    EXPECT_EQ(r.exit, QProcess::NormalExit);
    EXPECT_EQ(r.status, 1);
    const QString inUse = QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 是一个数据库，但正被其他程序使用并锁定");
    EXPECT_TRUE(r.errors.contains(inUse.arg(dir.path()))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("再启动本系统"))) << r.errors.toStdString();
}

TEST(NewDatabaseTool, CreatesADatabaseForAnyPassword)
{
    QTemporaryDir dir;
    const QString password = QStringLiteral("长") + QString(700, u'p'); // past what libcrypt takes
    const Outcome r = run(QStringLiteral(VANTREL_NEWDB), {"--admin", "admin", "--password-stdin", "--port", "COM3", "--sample"},
                      dir.path(), password.toUtf8() + '\n');
    ASSERT_EQ(r.exit, QProcess::NormalExit);
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    TDM4 dm(dir.filePath(QStringLiteral("CardDbase.mdb")));
    EXPECT_TRUE(PasswordHash::verify(password, dm.loginADO.findFirst()->value(u"用户密码")));
    EXPECT_EQ(dm.SyssetADO.findFirst()->value(u"ComPort"), QStringLiteral("COM3"));
    // The sample: an owner allowed on the sample elevator.
    const auto owner = dm.yuserADO.findFirst();
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->value(u"卡号"), QStringLiteral("1"));
    EXPECT_EQ(dm.devADO.recordCount({{QStringLiteral("ControlName"), owner->value(u"kzqname1")}}), 1);

    // Typed twice, as on a terminal (here through a pipe).
    const Outcome twice = run(QStringLiteral(VANTREL_NEWDB), {"--admin", "a", "--file", "second.mdb"}, dir.path(),
                              "pw 2\npw 2\n");
    ASSERT_EQ(twice.status, 0) << twice.errors.toStdString();
    TDM4 second(dir.filePath(QStringLiteral("second.mdb")));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("pw 2"), second.loginADO.findFirst()->value(u"用户密码")));
}

TEST(NewDatabaseTool, EveryFailureEndsWithAMessageAStatusAndNoFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.mdb"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    const struct {
        const char* what;
        QStringList arguments;
        QByteArray input;
        int status;
        QString leftAlone; // a file that must stay as it was ("" : no file may appear)
    } cases[] = {
        {"no account name", {"--password-stdin"}, "pw\n", 2, ""},
        {"no password", {"--admin", "a", "--password-stdin"}, "", 1, ""},
        {"passwords differ", {"--admin", "a"}, "pw\nPW\n", 2, ""},
        {"file exists", {"--admin", "a", "--password-stdin", "--file", existing}, "pw\n", 1, existing},
        {"no such directory", {"--admin", "a", "--password-stdin", "--file", dir.filePath("no/such/x.mdb")}, "pw\n", 1, ""},
    };
    for (const auto& c : cases) {
        const Outcome r = run(QStringLiteral(VANTREL_NEWDB), c.arguments, dir.path(), c.input);
        EXPECT_EQ(r.exit, QProcess::NormalExit) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_TRUE(r.errors.contains(QStringLiteral("vantrel-newdb: "))) << c.what << ": " << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("CardDbase.mdb")))) << c.what;
        if (!c.leftAlone.isEmpty()) {
            EXPECT_EQ(contentOf(c.leftAlone), QByteArray("keep")) << c.what;
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no"))));
}

TEST(NewDatabaseTool, RefusesAFileItCannotCreateBeforeAskingForThePassword)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.mdb"));
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    const QString readOnly = dir.filePath(QStringLiteral("readonly"));
    for (const QString& path : {existing, plainFile}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("readonly")));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool permissionsBind = ::geteuid() != 0; // root writes into any directory
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {existing, QStringLiteral("已存在")},
        {dir.filePath(QStringLiteral("no/such/x.mdb")), QStringLiteral("不存在")},
        {plainFile + QStringLiteral("/x.mdb"), QStringLiteral("不存在")},
        {readOnly + QStringLiteral("/x.mdb"), QStringLiteral("不可写")},
    };
    for (const auto& c : cases) {
        if (c.reason == QStringLiteral("不可写") && !permissionsBind)
            continue;
        // No password on the input: a prompt would wait for it in vain.
        const Outcome r = run(QStringLiteral(VANTREL_NEWDB), {"--admin", "a", "--file", c.file}, dir.path());
        EXPECT_EQ(r.exit, QProcess::NormalExit) << c.file.toStdString();
        EXPECT_EQ(r.status, 1) << c.file.toStdString();
        EXPECT_FALSE(r.errors.contains(QStringLiteral("密码"))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(c.reason)) << r.errors.toStdString();
        EXPECT_EQ(QFile::exists(c.file), c.file == existing) << c.file.toStdString();
    }
    EXPECT_EQ(contentOf(existing), QByteArray("keep"));
    EXPECT_EQ(contentOf(plainFile), QByteArray("keep"));
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Interrupted while it waits for the password, the tool puts the terminal's echo back, ends by
// the signal (a shell reports 128 + its number) and leaves no file.
TEST(NewDatabaseTool, ASignalAtThePasswordRestoresTheTerminalAndLeavesNoFile)
{
    const struct {
        const char* what;
        int sig;
        bool atRepeat; // at the second prompt, after the password was typed once
        bool typed;    // Ctrl+C typed on the terminal, else the signal sent to the tool
    } cases[] = {
        {"Ctrl+C", SIGINT, false, true},
        {"SIGTERM", SIGTERM, false, false},
        {"SIGHUP", SIGHUP, false, false},
        {"Ctrl+C at the repeat", SIGINT, true, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        TerminalRun tool(QStringLiteral(VANTREL_NEWDB), {"--admin", "admin"}, dir.path());
        ASSERT_TRUE(tool.started()) << c.what;
        ASSERT_TRUE(tool.waitFor(QStringLiteral("请输入管理员 admin 的密码：")))
            << c.what << ": " << tool.output().toStdString();
        if (c.atRepeat) {
            tool.type("secret\r");
            ASSERT_TRUE(tool.waitFor(QStringLiteral("请再次输入密码："))) << c.what;
        }
        EXPECT_FALSE(tool.echoes()) << c.what;
        if (c.typed)
            tool.type("\x03");
        else
            tool.signal(c.sig);
        const TerminalRun::Ending end = tool.wait();
        EXPECT_FALSE(end.exited) << c.what;
        EXPECT_EQ(end.status, c.sig) << c.what;
        EXPECT_TRUE(tool.echoes()) << c.what;
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << c.what;
    }
}

// On a terminal: Chinese prompts and messages only, the password never shown, an empty one
// refused at the first prompt.
TEST(NewDatabaseTool, OnATerminalItAsksInChineseAndRefusesAnEmptyPasswordAtOnce)
{
    const struct {
        const char* what;
        QByteArray keys; // typed at each prompt in turn
        int status;
        QString message;
        bool repeated; // the second prompt came
    } cases[] = {
        {"empty", "\r", 1, "vantrel-newdb: 密码不能为空", false},
        {"differ", "pw 1\rpw 2\r", 2, "vantrel-newdb: 两次输入的密码不一致", true},
        {"created", "pw 1\rpw 1\r", 0, "已创建数据库 ", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        TerminalRun tool(QStringLiteral(VANTREL_NEWDB), {"--admin", "admin"}, dir.path());
        ASSERT_TRUE(tool.waitFor(QStringLiteral("请输入管理员 admin 的密码："))) << c.what;
        const QList<QByteArray> lines = c.keys.split('\r');
        tool.type(lines[0] + '\r');
        if (lines.size() > 2) {
            ASSERT_TRUE(tool.waitFor(QStringLiteral("请再次输入密码："))) << c.what;
            tool.type(lines[1] + '\r');
        }
        const TerminalRun::Ending end = tool.wait();
        EXPECT_TRUE(end.exited) << c.what;
        EXPECT_EQ(end.status, c.status) << c.what;
        QString out = tool.output();
        EXPECT_TRUE(out.contains(c.message)) << c.what << ": " << out.toStdString();
        EXPECT_EQ(out.contains(QStringLiteral("请再次输入密码：")), c.repeated) << c.what;
        EXPECT_FALSE(out.contains(QStringLiteral("pw "))) << c.what << ": the password was shown";
        EXPECT_TRUE(tool.echoes()) << c.what;
        const QString path = dir.filePath(QStringLiteral("CardDbase.mdb"));
        EXPECT_EQ(QFile::exists(path), c.status == 0) << c.what;
        // Apart from names, every word is Chinese.
        out.remove(path).remove(QStringLiteral("vantrel-newdb")).remove(QStringLiteral("admin"));
        EXPECT_FALSE(out.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << c.what << ": " << out.toStdString();
        if (c.status == 0) {
            TDM4 dm(path);
            const QString stored = dm.loginADO.findFirst()->value(u"用户密码");
            EXPECT_TRUE(PasswordHash::verify(QStringLiteral("pw 1"), stored));
        }
    }
}

// A display of this machine that accepts connections and never answers, as a hung X server or a
// stale forwarded display does: the kernel completes every connection on the listening socket. It
// listens on TCP port 6000+N of the loopback address, or on the abstract socket named
// /tmp/.X11-unix/XN (where the X library looks before the socket file), for the first free display
// number N from first on that has no socket file.
class SilentDisplay {
public:
    enum class On { Tcp, AbstractSocket };
    SilentDisplay(On on, int first)
    {
        for (int number = first; number < first + 100; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            m_fd = ::socket(on == On::Tcp ? AF_INET : AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (m_fd < 0)
                return;
            sockaddr_storage address{};
            socklen_t size = 0;
            if (on == On::Tcp) {
                auto* tcp = reinterpret_cast<sockaddr_in*>(&address);
                tcp->sin_family = AF_INET;
                tcp->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                tcp->sin_port = htons(std::uint16_t(6000 + number));
                size = sizeof(sockaddr_in);
            } else {
                auto* local = reinterpret_cast<sockaddr_un*>(&address);
                local->sun_family = AF_UNIX;
                const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
                std::copy(name.begin(), name.end(), local->sun_path + 1); // sun_path[0] == 0: abstract
                size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            }
            if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(m_fd, 8) == 0) {
                m_number = number;
                return;
            }
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SilentDisplay()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;
    // N; -1 when no socket could be had.
    int number() const { return m_number; }
    // The number as DISPLAY writes it.
    QString digits() const { return QString::number(m_number); }

private:
    int m_fd = -1;
    int m_number = -1;
};

// scripts/run.sh stops with one line and status 1 when there is no X11 display to show the
// windows on: at once when none is named or a display of this machine has no server where the X
// library looks for one (before it installs or builds), and after the build when the named one
// does not answer, or not within a few seconds, before the database tool asks for a password or
// the program starts. It runs here from a copy whose package installer, cmake, database tool and
// program only note that they were reached; the display is asked by the real
// vantrel-displaycheck.
TEST(RunScript, WithoutAnAnsweringDisplayItStopsBeforeAPasswordIsAsked)
{
    // A display number no server answers on this machine.
    const QString deadDisplay = QStringLiteral(":4093");
    ASSERT_FALSE(QFile::exists(QStringLiteral("/tmp/.X11-unix/X4093")));
    // A display reached over TCP by its address, and the same number as a display of this
    // machine, which the X library tries on TCP when it has no socket.
    const SilentDisplay tcp(SilentDisplay::On::Tcp, 4000);
    ASSERT_NE(tcp.number(), -1);
    ASSERT_NE(tcp.number(), 4093);
    const QString silent = QStringLiteral("127.0.0.1:") + tcp.digits();
    // A display of this machine whose server listens on the abstract socket alone.
    const SilentDisplay local(SilentDisplay::On::AbstractSocket, 4100);
    ASSERT_NE(local.number(), -1);
    // A name holding a line break and an escape sequence: the line shows them escaped.
    const QString oddDisplay = QStringLiteral(":4093\n\x1b[31m");

    QTemporaryDir top;
    const QString called = top.filePath(QStringLiteral("called"));
    const QByteArray stub = "#!/bin/sh\necho \"$0\" >> '" + called.toUtf8() + "'\nexit 0\n";
    const auto put = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    for (const char* dir : {"scripts", "bin", "build/tools"})
        ASSERT_TRUE(QDir(top.path()).mkpath(QString::fromLatin1(dir)));
    put(top.filePath(QStringLiteral("scripts/run.sh")), contentOf(QStringLiteral(VANTREL_RUN_SCRIPT)));
    put(top.filePath(QStringLiteral("scripts/install-deps.sh")), stub);
    put(top.filePath(QStringLiteral("bin/cmake")), stub);
    put(top.filePath(QStringLiteral("build/tools/vantrel-newdb")), stub);
    put(top.filePath(QStringLiteral("build/vantrel")), stub);
    put(top.filePath(QStringLiteral("build/tools/vantrel-displaycheck")), contentOf(QStringLiteral(VANTREL_DISPLAYCHECK)));

    enum Outcome { RefusedAtOnce, RefusedAfterBuild, Started };
    const struct {
        const char* what;
        QStringList variables; // NAME=value
        Outcome outcome;
        QStringList said; // in the refusal's line
    } cases[] = {
        {"no display", {}, RefusedAtOnce, {"需要 X11 显示", "DISPLAY", "XWayland"}},
        {"empty DISPLAY", {"DISPLAY="}, RefusedAtOnce, {"需要 X11 显示", "DISPLAY"}},
        {"Wayland alone", {"WAYLAND_DISPLAY=wayland-0"}, RefusedAtOnce, {"需要 X11 显示", "XWayland"}},
        {"a display of this machine without a server", {"DISPLAY=" + deadDisplay}, RefusedAtOnce, {deadDisplay, "没有应答", "XWayland"}},
        {"a screen of that display", {"DISPLAY=" + deadDisplay + ".1"}, RefusedAtOnce, {deadDisplay + ".1", "没有应答"}},
        {"a display that never answers", {"DISPLAY=" + silent}, RefusedAfterBuild, {silent, "没有应答"}},
        // The display number is decimal, its leading zeros do not count, and "unix:" names the
        // same socket: the server is found before the build, and the display asked after it.
        {"leading zeros", {"DISPLAY=:0" + local.digits()}, RefusedAfterBuild, {":0" + local.digits(), "没有应答"}},
        {"unix: and a screen", {"DISPLAY=unix:00" + local.digits() + ".0"}, RefusedAfterBuild, {"没有应答"}},
        {"a display of this machine served on TCP alone", {"DISPLAY=:" + tcp.digits()}, RefusedAfterBuild, {"没有应答"}},
        {"leading zeros without a server", {"DISPLAY=:0" + deadDisplay.mid(1) + ".1"}, RefusedAtOnce, {"没有应答"}},
        {"unix: without a server", {"DISPLAY=unix" + deadDisplay}, RefusedAtOnce, {"unix" + deadDisplay, "没有应答"}},
        // "unix:" is never tried on TCP.
        {"unix: with a server on TCP alone", {"DISPLAY=unix:" + tcp.digits()}, RefusedAtOnce, {"没有应答"}},
        {"a name with control characters", {"DISPLAY=" + oddDisplay}, RefusedAfterBuild, {"$':4093\\n\\E[31m'", "没有应答"}},
        {"a platform that is not there", {"QT_QPA_PLATFORM=nosuchplatform"}, RefusedAfterBuild, {"nosuchplatform"}},
        {"a chosen platform", {"QT_QPA_PLATFORM=offscreen"}, Started, {}},
    };
    for (const auto& c : cases) {
        QFile::remove(called);
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), top.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), top.path());
        env.insert(QStringLiteral("VANTREL_HOME"), top.filePath(QStringLiteral("run")));
        for (const QString& v : c.variables)
            env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {top.filePath(QStringLiteral("scripts/run.sh"))});
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000)) << c.what;
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        const QByteArray reached = QFile::exists(called) ? contentOf(called) : QByteArray();
        if (c.outcome == Started) {
            EXPECT_EQ(p.exitCode(), 0) << c.what << ": " << errors.toStdString();
            EXPECT_TRUE(reached.contains("vantrel-newdb")) << c.what;
            EXPECT_TRUE(reached.contains("build/vantrel")) << c.what;
            continue;
        }
        EXPECT_EQ(p.exitCode(), 1) << c.what;
        EXPECT_EQ(errors.count(u'\n'), 1) << c.what << ": " << errors.toStdString();
        for (const QString& s : c.said)
            EXPECT_TRUE(errors.contains(s)) << c.what << ": " << errors.toStdString();
        EXPECT_FALSE(errors.contains(QChar(0x1b))) << c.what;
        EXPECT_EQ(reached.contains("install-deps.sh"), c.outcome == RefusedAfterBuild) << c.what;
        EXPECT_FALSE(reached.contains("vantrel-newdb")) << c.what;
        EXPECT_FALSE(reached.contains("build/vantrel")) << c.what;
        EXPECT_FALSE(QFile::exists(top.filePath(QStringLiteral("run")))) << c.what;
    }
}
