/*
 * Records every message request, runs the first queued action whose text matches the box, and
 * answers from the queued results; while an instance lives, error-guard reports go to its error
 * list.
 */
#include "ScriptedMessages.h"

#include "ErrorGuard.h"

namespace {
ErrorGuard::Handler previousHandler;
}

ScriptedMessages::ScriptedMessages()
{
    // The handler in place before is kept so that the destructor can put it back.
    previousHandler = ErrorGuard::setHandler([this](const QString& message) { m_errors << message; });
}

ScriptedMessages::~ScriptedMessages() { ErrorGuard::setHandler(previousHandler); }

int ScriptedMessages::show(const MessageRequest& request)
{
    m_shown << request;
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        if (it->first == request.text) {
            // Only the first matching action runs, and it is removed before running; the break
            // matters because erase invalidates the iterator.
            const auto action = std::move(it->second);
            m_actions.erase(it);
            action();
            break;
        }
    }
    if (m_answers.empty())
        return (request.buttons & mbOK) ? mrOk : mrNone;
    const int result = m_answers.front();
    m_answers.pop_front();
    return result;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& r : m_shown)
        out << r.text;
    return out;
}
