// What a card or record operation may show while it runs: the main window's progress bar and
// its card-content memo. Logic talks to this, never to widgets.
#pragma once

#include <QString>

class OperationView {
public:
    virtual ~OperationView() = default;
    virtual void setProgress(int position) = 0; // 0 .. 100
    virtual void appendMemo(const QString& line) = 0;
    // Lets the user interface repaint between long steps (usage records).
    virtual void processEvents() {}
};

// For callers that show nothing.
class NullOperationView : public OperationView {
public:
    void setProgress(int) override {}
    void appendMemo(const QString&) override {}
};
