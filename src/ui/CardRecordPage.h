// Page 发卡记录: the card-issue log, one ticked row per record to delete.
#pragma once

#include <QWidget>

class QPushButton;
class ReportList;

class TCardRecordPage : public QWidget {
    Q_OBJECT
public:
    explicit TCardRecordPage(QWidget* parent = nullptr);

    ReportList* spSkinListView1;
    QPushButton* spSkinButton4; // 删除记录
};
