// The message-box double: records every box and answers it from a queue of results
// (OK when the queue is empty). Queue the answers before the click.
#pragma once

#include "MessageService.h"

#include <QList>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();  // also records what the error guard reports, while it lives
    ~ScriptedMessages() override;

    int show(const MessageRequest& request) override;

    void answer(int result) { m_answers.push_back(result); }
    // Runs action once, while the next box with this text is open (what happens elsewhere while
    // the operator reads it).
    void whenShown(const QString& text, std::function<void()> action) { m_actions.push_back({text, std::move(action)}); }

    const QList<MessageRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    const MessageRequest& last() const { return m_shown.back(); }
    void clear() { m_shown.clear(); }

    // Errors that went through the error guard.
    const QStringList& errors() const { return m_errors; }

private:
    QList<MessageRequest> m_shown;
    std::deque<int> m_answers;
    std::vector<std::pair<QString, std::function<void()>>> m_actions;
    QStringList m_errors;
};
