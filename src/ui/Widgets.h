// Small builders for named controls, so page code reads like its control list.
#pragma once

#include <QPushButton>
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

#include <QApplication>
#include <QIcon>
#include <QStyle>

// A button that shows only a picture: the desktop theme's icon, or the style's own as fallback.
inline QPushButton* pictureButton(const char* objectName, const char* themeIcon, QStyle::StandardPixmap fallback,
                                  const QString& toolTip)
{
    auto* b = namedButton(objectName, QString());
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(themeIcon), QApplication::style()->standardIcon(fallback)));
    b->setToolTip(toolTip);
    return b;
}
