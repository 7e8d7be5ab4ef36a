// Page 楼层管控: immediate and timed floor-control cards. Its controls are not built yet; the page is empty.
#pragma once

#include <QWidget>

class TFloorControlPage : public QWidget {
public:
    explicit TFloorControlPage(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("spSkinTabSheet24")); }
};
