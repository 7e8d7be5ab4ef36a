// Page 黑名单: choose an elevator, see its valid owners and its blacklist side by side, move owners
// between the two lists and write the elevator's blacklist card.
#pragma once

#include "HmdCardFlow.h"
#include "MainCardHost.h"

#include <QSet>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportList;
class RollPanel;
class TMainForm;

class TBlacklistPage : public QWidget {
    Q_OBJECT
public:
    explicit TBlacklistPage(TMainForm& main, QWidget* parent = nullptr);

    // Refills the elevator list and clears both owner lists.
    void LoadHmdDevList();

    // Handlers, named after their controls.
    void spSkinListViewKZQClick(); // elevator click: (re)lists the selected elevator's owners
    void refreshhmdKZQClick();     // reload the valid owners
    void spSkinButton17Click();    // search
    void spSkinButton40Click();    // 加入黑名单
    void spSkinButton41Click();    // 加入白名单
    // The operator's click or Space on a row of either owner list: toggles that row's tick.
    void KZQ(ReportList* list, int row);

    RollPanel* spSkinExPanel11; // 搜索
    QComboBox* HMDSearchtj;     // 搜索条件
    QLineEdit* HMDSearchCon;    // 搜索内容
    QPushButton* spSkinButton17;
    QPushButton* refreshhmdKZQ;
    RollPanel* spSkinExPanel9; // 电梯列表
    ReportList* spSkinListViewKZQ;
    ReportList* KZQYZlist;
    ReportList* KZQHMDlist;
    QPushButton* spSkinButton40; // 加入黑名单
    QPushButton* spSkinButton41; // 加入白名单
    QLabel* hintLabel;

private:
    // An elevator as its list row showed it when its owners were listed: the database row and
    // the number and name the card and the owner rows are matched with.
    struct ListedElevator {
        qint64 rowId = -1;
        HmdElevator elevator;
        bool operator==(const ListedElevator& other) const
        {
            return rowId == other.rowId && elevator.controlNo == other.elevator.controlNo &&
                   elevator.controlName == other.elevator.controlName;
        }
    };

    std::optional<ListedElevator> selectedElevator() const;
    // The elevator the buttons act on: the one whose owners are listed, while its row is the
    // selected one. Null when no elevator is selected.
    const HmdElevator* listedElevator() const;
    // Fills both owner lists with the owners of elevator. Listed again, they keep the operator's
    // ticks; another elevator's owners start unticked.
    void listOwnersOf(const ListedElevator& elevator);
    void connectControls();

    TMainForm& m_main;
    MainCardHost m_host;
    std::optional<ListedElevator> m_listed; // the elevator whose owners the lists show
};
