// Page 电梯编号: the elevators, a search by name or number, and the buttons that add, modify and
// delete an elevator or make its elevator-number card.
#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMainForm;

class TElevatorPage : public QWidget {
    Q_OBJECT
public:
    explicit TElevatorPage(TMainForm& main, QWidget* parent = nullptr);

    // Appends every elevator to devinfolist (kept sorted by name).
    void LoadDevList();
    void addElevatorItem(const QString& name, qint64 rowId);
    // The selected elevator's row id (-1: none) and name.
    qint64 selectedRowId() const;
    QString selectedName() const;

    void spSkinButton14Click(); // search
    void spSkinButton15Click(); // refresh
    void spSkinButton22Click(); // 添加电梯
    void spSkinButton23Click(); // 修改电梯
    void spSkinButton24Click(); // 删除电梯
    void spSkinButton25Click(); // 制作电梯编号卡

    QListWidget* devinfolist;
    QComboBox* devseacbb;
    QLineEdit* devseacon;
    QPushButton* spSkinButton14;
    QPushButton* spSkinButton15;
    QPushButton* spSkinButton22;
    QPushButton* spSkinButton23;
    QPushButton* spSkinButton24;
    QPushButton* spSkinButton25;

private:
    // "请选择一部电梯" when nothing is selected; true when an elevator is selected.
    bool requireSelection();

    TMainForm& m_main;
};
