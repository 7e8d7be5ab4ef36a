// What the two property-card dialogs share: the holder's fields, the valid-until group with its
// date edit, the remarks and the three buttons, and the checks of the date before it is stored.
#pragma once

#include "MainCardHost.h"
#include "StoredTexts.h"
#include "UnreadableFields.h"
#include "WyCardRecords.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Record;
class TMainForm;

class TWyCardDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* wyicno;      // 物业卡编号
    QLineEdit* wyName;      // 持卡人姓名, at most 30 characters
    QLineEdit* wyTel;       // 持卡人电话, at most 12 characters
    QLineEdit* wyAddress;   // 所属部门, at most 14 characters
    QGroupBox* dateGroup;   // "截止日期", with a tick
    QLabel* dateLabel;      // "有效期至："
    QLineEdit* spSkinDateEdit1;
    QPlainTextEdit* wybzinfo; // 备注信息
    QPushButton* spSkinSpeedButton1; // 保存
    QPushButton* spSkinSpeedButton3; // 写卡
    QPushButton* spSkinSpeedButton2; // 取消

protected:
    TWyCardDialog(TMainForm& main, const char* objectName, const QString& caption, QLineEdit* numberEdit,
                  const QString& numberLabel, const char* groupName, const char* labelName);

    // Empties the holder's fields and the remarks, unticks the date group and forgets the texts
    // shown before.
    void clearFields();
    // The 有效期至 to store: the date edit's text while the group is ticked, else empty; nothing
    // after the warning when a ticked text is not a yyyy/MM/dd date.
    std::optional<QString> validUntil();
    // The holder's fields as shown, with validUntil: what the dialog stores (all but 卡号 and
    // 注销状态); a field left as it was shown gives its stored text (StoredTexts).
    Twycardinfo shownCard(const QString& validUntil) const;
    // Fills the fields from row, whose stored bytes are bytes (WyCardTextColumns). A 有效期至 that
    // is not a date is noted in m_unreadable and not shown: the group is ticked and the date edit
    // empty. The texts are shown through m_texts.
    void readFields(const Record& row, const QHash<QString, QByteArray>& bytes);
    // Puts text into the date edit under its mask; a date the mask would show otherwise (written
    // elsewhere) is shown as it is, without the mask, until the next text is put there.
    void setDateText(const QString& text);
    void showInfo(const QString& text);

    void showEvent(QShowEvent* event) override;
    virtual void FormShow() = 0;

    TMainForm& m_main;
    MainCardHost m_host;
    UnreadableFields m_unreadable;
    StoredTexts m_texts; // the texts of the row shown, kept while their fields are left alone
};
