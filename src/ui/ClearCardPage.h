// Page 清零卡: clear cards. Its controls are not built yet; the page is empty.
#pragma once

#include <QWidget>

class TClearCardPage : public QWidget {
public:
    explicit TClearCardPage(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("spSkinTabSheet4")); }
};
