// Gives the activation and the keyboard focus back to the window a modal box or dialog was
// opened from, once it closes.
#pragma once

#include <QPointer>
#include <QWidget>

// Made just before a modal window opens; when it goes out of scope the window it was opened from
// is raised and activated again, and the widget that had the keyboard focus there gets it back.
// Window managers do not reliably do this themselves: when a box and the dialog under it close
// one right after the other, the focus can end up on no window at all, and keys go nowhere
// until the operator clicks.
class FocusReturn {
public:
    // The window a modal window opened now belongs to: the modal dialog that is open (every
    // other window is blocked while it is), else the active window, else fallback's window.
    static QWidget* openingWindow(QWidget* fallback = nullptr);

    explicit FocusReturn(QWidget* window);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};
