/*
 * A framed panel with a bold title label and a body widget that setRolledUp hides or shows. A
 * double-click on the title only emits doubleClicked, so the panel never rolls itself up.
 */
#include "RollPanel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

RollPanel::RollPanel(const QString& objectName, const QString& title, QWidget* parent)
    : QFrame(parent), m_title(new QLabel(title)), m_body(new QWidget), m_bodyLayout(new QVBoxLayout(m_body))
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
    // The filter catches double-clicks on the title label, which has no click signal of its own.
    m_title->installEventFilter(this);
    m_bodyLayout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_body, 1);
}

void RollPanel::setRolledUp(bool up)
{
    m_rolledUp = up;
    m_body->setVisible(!up);
}

bool RollPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::MouseButtonDblClick) {
        emit doubleClicked();
        // The event is consumed, so the label does not handle it any further.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
