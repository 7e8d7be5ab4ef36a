// Small builders for named controls, so page code reads like its control list.
#pragma once

#include "ErrorGuard.h"
#include "InputLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QString>

inline QPushButton* namedButton(const char* objectName, const QString& caption, QWidget* parent = nullptr)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    return b;
}

template <typename W>
W* named(W* widget, const char* objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// Runs page's handler on each click of button, inside the error guard.
template <typename Page>
void onClick(QPushButton* button, Page* page, void (Page::*handler)())
{
    QObject::connect(button, &QPushButton::clicked, page,
                     ErrorGuard::guarded([page, handler] { (page->*handler)(); }));
}

// A named edit taking one line of at most maxLength typed or pasted characters; a text set in code
// is kept whole.
inline QLineEdit* namedEdit(const char* objectName, int maxLength = AnyLength, const QString& text = {})
{
    auto* e = new QLineEdit(text);
    e->setObjectName(QString::fromLatin1(objectName));
    limitInput(e, maxLength);
    return e;
}

// A named multi-line edit for a dialog's notes. Tab and Shift+Tab move to the next or previous
// control, as in every other field, instead of typing a tab character into the text.
inline QPlainTextEdit* memoEdit(const char* objectName)
{
    auto* e = named(new QPlainTextEdit, objectName);
    e->setTabChangesFocus(true);
    return e;
}

