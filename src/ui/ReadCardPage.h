// Page 读卡信息: the card-content memo and the usage-record list with its three buttons.
#pragma once

#include "UsageRecords.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class ReportList;
class TMainForm;

class TReadCardPage : public QWidget, private UsageRecordList {
    Q_OBJECT
public:
    explicit TReadCardPage(TMainForm& main, QWidget* parent = nullptr);

    void spSkinButton19Click(); // 读取使用记录: appends to the list
    void spSkinButton16Click(); // 保存使用记录
    void spSkinButton18Click(); // 清空使用记录, after the question

    QPlainTextEdit* iccontent;
    QPushButton* spSkinButton30; // 读取IC卡信息
    QPushButton* spSkinButton32; // 清空内容
    ReportList* RecordListView;
    QPushButton* spSkinButton19;
    QPushButton* spSkinButton16;
    QPushButton* spSkinButton18;

private:
    void addUsageRow(const QStringList& row) override;
    bool stopRequested() const override;

    TMainForm& m_main;
};
