// Picture buttons: a button that shows the desktop theme's icon, or Qt's standard icon where the
// theme has none, with its caption as a tooltip. Every page's picture buttons are made here.
#pragma once

#include <QStyle>

class QAbstractButton;
class QIcon;
class QPushButton;
class QString;
class QWidget;

// The desktop theme's icon themeIcon, else the current style's fallback.
QIcon pictureIcon(const QString& themeIcon, QStyle::StandardPixmap fallback);

// Gives button the theme icon themeIcon, else the current style's fallback, and the tooltip.
void setPicture(QAbstractButton& button, const QString& themeIcon, QStyle::StandardPixmap fallback,
                const QString& tooltip);

// A new picture button named objectName.
QPushButton* makePictureButton(const char* objectName, const QString& themeIcon, QStyle::StandardPixmap fallback,
                               const QString& tooltip, QWidget* parent = nullptr);
