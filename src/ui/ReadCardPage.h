// Page 读卡信息: the card-content memo and the usage-record list.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class ReportList;

class TReadCardPage : public QWidget {
    Q_OBJECT
public:
    explicit TReadCardPage(QWidget* parent = nullptr);

    QPlainTextEdit* iccontent;
    ReportList* RecordListView;
};
