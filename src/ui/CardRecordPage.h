// Page 发卡记录: the card-issue log, one ticked row per record to delete, search and refresh.
#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class ReportList;
class TMainForm;

class TCardRecordPage : public QWidget {
    Q_OBJECT
public:
    explicit TCardRecordPage(TMainForm& main, QWidget* parent = nullptr);

    void spSkinButton4Click(); // 删除记录: the ticked rows
    void spSkinButton5Click(); // refresh
    void spSkinButton6Click(); // search

    ReportList* spSkinListView1;
    QPushButton* spSkinButton4;   // 删除记录
    QComboBox* spSkinComboBox1;   // 搜索条件
    QLineEdit* spSkinEdit3;       // 搜索内容
    QPushButton* spSkinButton5;   // refresh (picture)
    QPushButton* spSkinButton6;   // search (picture)

private:
    TMainForm& m_main;
};
