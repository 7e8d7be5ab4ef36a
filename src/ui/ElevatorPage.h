// Page 电梯编号: the elevators with their controller numbers and timing values. Its controls are not built yet; the page is empty.
#pragma once

#include <QWidget>

class TElevatorPage : public QWidget {
public:
    explicit TElevatorPage(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("spSkinTabSheet5")); }
};
