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
    void spSkinListViewKZQClick(); // elevator click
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

    // Rows the last "加入白名单" moved to the owner list.
    int WhiteListMoveCount = 0;

private:
    std::optional<HmdElevator> selectedElevator() const;
    // The ticked database rows of list when it is refilled for elevator: those of the elevator
    // whose owners the lists show, none for another.
    QSet<qint64> ticksToKeep(const ReportList* list, const HmdElevator& elevator) const;
    void connectControls();

    TMainForm& m_main;
    MainCardHost m_host;
    std::optional<QString> m_listedElevator; // name of the elevator whose owners the lists show
};
