/*
 * Reruns the current gtest case in a child process as user 65534. It finds a temporary directory
 * every user can pass through, copies the running binary there, gives that user the directory and
 * its home, tmp and runtime subdirectories, and starts the copy through setpriv with a filter
 * naming only this test and a JSON report path. The report, read by childOutcome, and the child's
 * exit status decide whether the parent records a failure. An environment marker lets a child that
 * still runs as root refuse to hand the test on again.
 */
#include "UnprivilegedRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int UnprivilegedId = 65534; // nobody / nogroup, as Debian numbers them
// Four minutes; past that the child is killed and its output goes into the failure.
constexpr int ChildTimeoutMs = 240000;
// Set in the child's environment: a child that still runs as root must not hand the test on again.
constexpr char ChildMarker[] = "VANTREL_TEST_UNPRIVILEGED_CHILD";

// Whether every directory from the top down to path lets others pass through.
bool othersCanReach(const QString& path)
{
    // canonicalFilePath resolves symlinks and is empty for a path that does not exist, so the walk
    // checks the real directories.
    QString dir = QFileInfo(path).canonicalFilePath();
    if (dir.isEmpty())
        return false;
    for (;;) {
        struct stat st {};
        // Each level needs the execute bit for others; a failed stat counts as unreachable.
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
        if (dir == QStringLiteral("/"))
            return true;
        // path() drops the last component, e.g. /tmp/a becomes /tmp and then /, where the loop
        // ends.
        dir = QFileInfo(dir).path();
    }
}

// A fresh directory in the temporary directory, or in /tmp when that one is out of the
// unprivileged user's reach (a TMPDIR under root's home, say).
std::unique_ptr<QTemporaryDir> reachableDirectory()
{
    // The temporary path first, then /tmp; a base is skipped when any directory above it lacks the
    // execute bit for others.
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        if (!othersCanReach(base))
            continue;
        auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/vantrel-unprivileged-XXXXXX"));
        // A directory that could not be created moves on to the next base.
        if (dir->isValid())
            return dir;
    }
    // Null when neither base works; the caller asserts on it.
    return nullptr;
}

bool giveToUnprivilegedUser(const QString& path)
{
    // Owner and group both become 65534; this change of owner needs root's privilege.
    return ::chown(QFile::encodeName(path).constData(), UnprivilegedId, UnprivilegedId) == 0;
}

// The outcome of the one test the child was asked to run, from its JSON report; empty when it
// ran to its end and passed.
QString childOutcome(const QString& reportPath, const QString& suite, const QString& name)
{
    QFile file(reportPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the child wrote no report");
    // An unreadable or non-JSON body gives an empty object, so the loops find nothing and the last
    // return names no tests.
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    QStringList seen;
    for (const QJsonValue& s : report.value(QStringLiteral("testsuites")).toArray()) {
        for (const QJsonValue& t : s.toObject().value(QStringLiteral("testsuite")).toArray()) {
            const QJsonObject test = t.toObject();
            const QString testName = test.value(QStringLiteral("classname")).toString() + u'.' +
                                     test.value(QStringLiteral("name")).toString();
            // Every test met is kept with its status and result for the messages below.
            seen << testName + u' ' + test.value(QStringLiteral("status")).toString() + u' ' +
                        test.value(QStringLiteral("result")).toString();
            if (testName != suite + u'.' + name)
                continue;
            // gtest marks a skipped test with a result other than COMPLETED, so a skip fails here.
            if (test.value(QStringLiteral("status")).toString() != QStringLiteral("RUN") ||
                test.value(QStringLiteral("result")).toString() != QStringLiteral("COMPLETED"))
                return QStringLiteral("the child did not run the test to its end: ") + seen.last();
            if (!test.value(QStringLiteral("failures")).toArray().isEmpty())
                return QStringLiteral("the test failed in the child");
            // The report counts every test the child ran; more than one means the filter selected
            // others as well.
            if (report.value(QStringLiteral("tests")).toInt() != 1)
                return QStringLiteral("the child ran more than this test");
            return {};
        }
    }
    return QStringLiteral("the child's report does not hold the test; it holds: ") + seen.join(QStringLiteral(", "));
}

} // namespace

// The effective user id decides what the modes of files allow.
bool runsAsRoot() { return ::geteuid() == 0; }

void runThisTestAsUnprivilegedUser()
{
    // Only children carry the marker, so meeting it here means a child would hand the test on yet
    // again.
    ASSERT_FALSE(qEnvironmentVariableIsSet(ChildMarker)) << "the child process still runs as root";
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(test, nullptr);
    const QString suite = QString::fromUtf8(test->test_suite_name());
    const QString name = QString::fromUtf8(test->name());
    const QString fullName = suite + u'.' + name;
    // These would be read as patterns by the filter.
    for (const QChar c : QStringLiteral(":-*?"))
        ASSERT_FALSE(fullName.contains(c)) << fullName.toStdString();

    const auto dir = reachableDirectory();
    ASSERT_TRUE(dir) << "no temporary directory that user " << UnprivilegedId << " can reach";
    const QString program = dir->filePath(QStringLiteral("test-program"));
    const QString report = dir->filePath(QStringLiteral("report.json"));
    // /proc/self/exe is the running binary; a copy in the reachable directory needs nothing from
    // the build tree or root's home.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/proc/self/exe"), program));
    // Mode 0755 lets user 65534 read and execute the copy, which root owns.
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                   QFile::ExeOther));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each of home, tmp and runtime is mode 0700 and then owned by the unprivileged user, so the
    // child can use them.
    for (const char* own : {"home", "tmp", "runtime"}) {
        const QString path = dir->filePath(QString::fromLatin1(own));
        ASSERT_TRUE(QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) << path.toStdString();
        ASSERT_TRUE(giveToUnprivilegedUser(path)) << path.toStdString();
    }
    // The directory itself goes to that user too, so the child can write the report and other
    // files in its working directory.
    ASSERT_TRUE(giveToUnprivilegedUser(dir->path()));
    env.insert(QStringLiteral("HOME"), dir->filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("TMPDIR"), dir->filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir->filePath(QStringLiteral("runtime")));
    // Inherited sharding variables could keep the child from running its one test, and inherited
    // config and data locations could point into root's files.
    for (const char* unset : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "VANTREL_CONFIG", "GTEST_FILTER",
                              "GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(unset));
    env.insert(QString::fromLatin1(ChildMarker), QStringLiteral("1"));

    // setpriv is looked up only in /usr/bin and /bin, not along PATH.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"), {QStringLiteral("/usr/bin"),
                                                                                       QStringLiteral("/bin")});
    ASSERT_FALSE(setpriv.isEmpty()) << "setpriv (util-linux) is needed to run this test as root";
    QProcess child;
    child.setWorkingDirectory(dir->path());
    child.setProcessEnvironment(env);
    // One merged stream gives the failure message the child's whole output.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // --reuid and --regid set the real and effective ids, --clear-groups drops root's
    // supplementary groups, and the filter names exactly this test.
    child.start(setpriv, {QStringLiteral("--reuid=%1").arg(UnprivilegedId),
                          QStringLiteral("--regid=%1").arg(UnprivilegedId), QStringLiteral("--clear-groups"),
                          QStringLiteral("--"), program, QStringLiteral("--gtest_filter=") + fullName,
                          QStringLiteral("--gtest_output=json:") + report, QStringLiteral("--gtest_color=no")});
    ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    // On timeout the child is killed and waited for again so it does not outlive the test; FAIL
    // then returns from this function.
    if (!child.waitForFinished(ChildTimeoutMs)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "the child did not end within " << ChildTimeoutMs / 1000 << " s:\n"
               << child.readAll().toStdString();
    }
    const std::string output = child.readAll().toStdString();
    // The report is read even after a crash, so the message also shows how far the child got.
    QString outcome = childOutcome(report, suite, name);
    if (child.exitStatus() != QProcess::NormalExit)
        outcome = QStringLiteral("the child crashed; ") + outcome;
    else if (outcome.isEmpty() && child.exitCode() != 0)
        outcome = QStringLiteral("the child ended with status %1").arg(child.exitCode());
    // The child's output follows the outcome so the failure can be traced in it.
    if (!outcome.isEmpty())
        ADD_FAILURE() << "as user " << UnprivilegedId << ": " << outcome.toStdString()
                      << "\n--- the child's output ---\n"
                      << output;
}
