// Page 读卡信息: the card-content memo and the usage-record list.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class ReportList;

class TReadCardPage : public QWidget {
    Q_OBJECT
public:
    explicit TReadCardPage(QWidget* parent = nullptr);

    QPlainTextEdit* iccontent;
    QPushButton* spSkinButton30; // 读取IC卡信息
    QPushButton* spSkinButton32; // 清空内容
    ReportList* RecordListView;
};
