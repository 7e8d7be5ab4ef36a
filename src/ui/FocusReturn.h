// Gives the activation and the keyboard focus back to the window a modal box or dialog was
// opened from, once it closes.
#pragma once

#include <QPointer>
#include <QWidget>

// Made just before a modal window opens; when it goes out of scope the window that was active
// then is raised and activated again, and the widget that had the keyboard focus gets it back.
// Window managers do not reliably do this themselves: when a box and the dialog under it close
// one right after the other, the focus can end up on no window at all, and keys go nowhere
// until the operator clicks.
class FocusReturn {
public:
    // fallback stands for the opening window when no window of the program is active.
    explicit FocusReturn(QWidget* fallback = nullptr);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // The window that gets the activation back (null when there is none).
    QWidget* window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};
