/*
 * Keeps one process-wide error handler in a function-local static, which starts as a qWarning
 * logger. run calls a function and passes the text of any exception it throws to that handler.
 */
#include "ErrorGuard.h"

#include <QDebug>
#include <exception>

namespace ErrorGuard {
namespace {
Handler& current()
{
    static Handler handler = [](const QString& message) { qWarning().noquote() << message; };
    return handler;
}
} // namespace

Handler setHandler(Handler handler)
{
    Handler previous = std::move(current());
    current() = std::move(handler);
    return previous;
}

void report(const QString& message)
{
    // An empty handler, such as one installed with setHandler({}), makes report do nothing.
    if (current())
        current()(message);
}

bool run(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("未知错误"));
    }
    return false;
}

} // namespace ErrorGuard
