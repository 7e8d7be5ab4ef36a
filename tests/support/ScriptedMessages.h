// The message-box double: records every box and answers it from a queue of results
// (OK when the queue is empty). Queue the answers before the click.
#pragma once

#include "MessageService.h"

#include <QList>
#include <deque>

class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();  // also records what the error guard reports, while it lives
    ~ScriptedMessages() override;

    int show(const MessageRequest& request) override;

    void answer(int result) { m_answers.push_back(result); }

    const QList<MessageRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    const MessageRequest& last() const { return m_shown.back(); }
    void clear() { m_shown.clear(); }

    // Errors that went through the error guard.
    const QStringList& errors() const { return m_errors; }

private:
    QList<MessageRequest> m_shown;
    std::deque<int> m_answers;
    QStringList m_errors;
};
