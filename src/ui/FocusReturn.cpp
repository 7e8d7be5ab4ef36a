#include "FocusReturn.h"

#include <QApplication>

FocusReturn::FocusReturn(QWidget* fallback)
{
    QWidget* active = QApplication::activeWindow();
    if (!active && fallback)
        active = fallback->window();
    m_window = active;
    QWidget* focus = QApplication::focusWidget();
    if (active && (!focus || focus->window() != active))
        focus = active->focusWidget();
    m_focus = focus;
}

FocusReturn::~FocusReturn()
{
    // A window closed or hidden meanwhile (a dialog that closed itself after its box) takes
    // nothing back; the window under it gets the activation when that dialog's own turn comes.
    if (!m_window || !m_window->isVisible())
        return;
    m_window->raise();
    m_window->activateWindow();
    if (m_focus && m_focus->window() == m_window && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}
