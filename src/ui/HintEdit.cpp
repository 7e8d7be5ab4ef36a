/*
 * The hint is real text: a press clears it only when the text still equals the hint, and leaving
 * restores it only when empty.
 */
#include "HintEdit.h"

HintEdit::HintEdit(const QString& objectName, const QString& hint, QWidget* parent)
    : QLineEdit(hint, parent), m_hint(hint)
{
    setObjectName(objectName);
}

void HintEdit::mousePressEvent(QMouseEvent* event)
{
    if (text() == m_hint)
        clear();
    QLineEdit::mousePressEvent(event);
}

void HintEdit::leaveEvent(QEvent* event)
{
    if (text().isEmpty())
        setText(m_hint);
    QLineEdit::leaveEvent(event);
}
