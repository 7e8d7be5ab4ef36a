/*
 * Records each dialog's object name, then lets the oldest queued step decide its result.
 */
#include "ScriptedDialogs.h"

#include <QDialog>

int ScriptedDialogs::showModal(QDialog& dialog)
{
    m_shown << dialog.objectName();
    if (m_steps.empty())
        return QDialog::Rejected;
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    return step(dialog);
}
