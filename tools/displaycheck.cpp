// vantrel-displaycheck: opens the display the program would open, and exits. scripts/run.sh asks
// it first, so that a display that does not answer stops the set-up with one plain line before a
// password is asked for, instead of the program aborting with Qt's own advice after it.
// Exit status 0: the display answered; 1: it did not, or not within AnswerLimitSeconds (nothing is
// printed either way).
#include <QGuiApplication>

#include <csignal>
#include <unistd.h>

namespace {

void quietly(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // Qt reports an unreachable display as a fatal message and would abort (status 134, a core
    // file where they are enabled); the caller only needs the answer.
    if (type == QtFatalMsg)
        _exit(1);
}

// A server that accepts the connection and never answers (a hung X server, a stale forwarded
// socket) would hold the connection attempt for ever; a live one answers well within this.
constexpr unsigned AnswerLimitSeconds = 5;

void noAnswerInTime(int) { _exit(1); }

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietly);
    std::signal(SIGALRM, noAnswerInTime);
    alarm(AnswerLimitSeconds);
    QGuiApplication app(argc, argv);
    return 0;
}
