#include "FocusReturn.h"

#include <QApplication>
#include <QWindow>

QWidget* FocusReturn::openingWindow(QWidget* fallback)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallback ? fallback->window() : nullptr;
}

FocusReturn::FocusReturn(QWidget* window) : m_window(window)
{
    // The focus widget of the application when it lies in that window, else the one the window
    // itself keeps for when it is active again.
    QWidget* focus = QApplication::focusWidget();
    if (window && (!focus || focus->window() != window))
        focus = window->focusWidget();
    m_focus = focus;
}

FocusReturn::~FocusReturn()
{
    // A window closed or hidden meanwhile (a dialog that closed itself after its box) takes
    // nothing back; the window under it gets the activation when that dialog's own turn comes.
    if (!m_window || !m_window->isVisible())
        return;
    if (m_focus && m_focus->window() == m_window && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
    m_window->raise();
    // Asked of the window system directly: QWidget::activateWindow() does nothing while the
    // closed dialog, a transient child of this window, still counts as the focus window.
    if (QWindow* handle = m_window->windowHandle())
        handle->requestActivate();
}
