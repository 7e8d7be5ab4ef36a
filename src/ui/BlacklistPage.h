// Page 黑名单: an elevator's owner list and its blacklist side by side.
#pragma once

#include <QWidget>

class ReportList;
class RollPanel;

class TBlacklistPage : public QWidget {
    Q_OBJECT
public:
    explicit TBlacklistPage(QWidget* parent = nullptr);

    RollPanel* spSkinExPanel11; // 搜索
    RollPanel* spSkinExPanel9;  // 电梯列表
    ReportList* KZQYZlist;
    ReportList* KZQHMDlist;
};
