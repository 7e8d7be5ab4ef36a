/*
 * Looks up an icon by desktop-theme name and falls back to a Qt standard pixmap when the theme
 * gives a null icon. makePictureButton builds a named push button and dresses it through
 * setPicture.
 */
#include "PictureButton.h"

#include <QApplication>
#include <QIcon>
#include <QPushButton>

QIcon pictureIcon(const QString& themeIcon, QStyle::StandardPixmap fallback)
{
    QIcon icon = QIcon::fromTheme(themeIcon);
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

void setPicture(QAbstractButton& button, const QString& themeIcon, QStyle::StandardPixmap fallback,
                const QString& tooltip)
{
    QIcon icon = QIcon::fromTheme(themeIcon);
    // The fallback comes from the button's own style, whereas pictureIcon asks the application
    // style.
    if (icon.isNull())
        icon = button.style()->standardIcon(fallback, nullptr, &button);
    button.setIcon(icon);
    button.setToolTip(tooltip);
}

QPushButton* makePictureButton(const char* objectName, const QString& themeIcon, QStyle::StandardPixmap fallback,
                               const QString& tooltip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    setPicture(*button, themeIcon, fallback, tooltip);
    return button;
}
