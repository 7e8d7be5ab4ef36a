// One guard around every event handler: an error raised inside is shown in an error box and the
// handler is abandoned, instead of ending the program. Tests replace the handler.
#pragma once

#include <QString>
#include <functional>
#include <utility>

namespace ErrorGuard {

using Handler = std::function<void(const QString& message)>;

// Installs the handler that reports a caught error; returns the previous one.
Handler setHandler(Handler handler);

// Reports message through the installed handler (the error box by default).
void report(const QString& message);

// Runs fn; any std::exception or unknown exception is reported and swallowed.
// Returns true when fn ran to its end.
bool run(const std::function<void()>& fn);

// Wraps a handler for use in a connect(): guarded(this, [&]{ ... }).
template <typename F>
auto guarded(F&& fn)
{
    return [fn = std::forward<F>(fn)](auto&&...) { run(fn); };
}

} // namespace ErrorGuard
