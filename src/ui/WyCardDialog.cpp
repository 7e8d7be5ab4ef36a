// The fields and checks both property-card dialogs share.
#include "WyCardDialog.h"
#include "PictureButton.h"

#include "ErrorGuard.h"
#include "InputLimit.h"
#include "MainUnit.h"
#include "Record.h"
#include "RegionalFormat.h"
#include "Widgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPushButton* speedButton(const char* name, const QString& caption, const char* theme, QStyle::StandardPixmap fallback)
{
    QPushButton* b = namedButton(name, caption);
    b->setIcon(pictureIcon(QString::fromLatin1(theme), fallback));
    b->setAutoDefault(false);
    return b;
}

// Four, two and two digits with the slashes standing, a blank shown as a space. text() gives the
// typed digits with the slashes ("2030/12/31"), the blanks left out.
const QString DateMask = QStringLiteral("9999/99/99; ");

} // namespace

TWyCardDialog::TWyCardDialog(TMainForm& main, const char* objectName, const QString& caption, QLineEdit* numberEdit,
                             const QString& numberLabel, const char* groupName, const char* labelName)
    : QDialog(&main), wyicno(numberEdit), wyName(named(new QLineEdit, "wyName")),
      wyTel(named(new QLineEdit, "wyTel")), wyAddress(named(new QLineEdit, "wyAddress")),
      dateGroup(named(new QGroupBox(QStringLiteral("截止日期")), groupName)),
      dateLabel(named(new QLabel(QStringLiteral("有效期至：")), labelName)),
      spSkinDateEdit1(named(new QLineEdit, "spSkinDateEdit1")), wybzinfo(memoEdit("wybzinfo")),
      spSkinSpeedButton1(speedButton("spSkinSpeedButton1", QStringLiteral("保存"), "document-save",
                                     QStyle::SP_DialogSaveButton)),
      spSkinSpeedButton3(
          speedButton("spSkinSpeedButton3", QStringLiteral("写卡"), "media-floppy", QStyle::SP_DriveFDIcon)),
      spSkinSpeedButton2(speedButton("spSkinSpeedButton2", QStringLiteral("取消"), "dialog-cancel",
                                     QStyle::SP_DialogCancelButton)),
      m_main(main), m_host(main), m_unreadable(this), m_texts(m_unreadable)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setModal(true);
    // No close box: the dialog is left through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    limitInput(wyicno, 5, DigitChars);
    limitInput(wyName, 30);
    limitInput(wyTel, 12);
    limitInput(wyAddress, 14);
    // Typed as yyyy/MM/dd: the slashes stand and the operator types the digits; whether it is a
    // date is checked when it is stored.
    spSkinDateEdit1->setInputMask(DateMask);

    auto* basic = new QGroupBox(QStringLiteral("基本信息"));
    auto* form = new QFormLayout(basic);
    form->addRow(numberLabel, wyicno);
    form->addRow(QStringLiteral("持卡人姓名："), wyName);
    form->addRow(QStringLiteral("持卡人电话："), wyTel);
    form->addRow(QStringLiteral("所属部门："), wyAddress);

    // A ticked group enables what it holds; Qt's checkable group box does exactly that.
    dateGroup->setCheckable(true);
    auto* dateRow = new QHBoxLayout(dateGroup);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(spSkinDateEdit1, 1);

    auto* remarks = new QGroupBox(QStringLiteral("备注信息"));
    (new QVBoxLayout(remarks))->addWidget(wybzinfo);
    wybzinfo->setFixedHeight(80);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {spSkinSpeedButton1, spSkinSpeedButton3, spSkinSpeedButton2})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(dateGroup);
    layout->addWidget(remarks);
    layout->addLayout(buttons);

    connect(spSkinSpeedButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TWyCardDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ErrorGuard::run([this] { FormShow(); });
}

void TWyCardDialog::clearFields()
{
    wyName->clear();
    wyTel->clear();
    wyAddress->clear();
    wybzinfo->clear();
    dateGroup->setChecked(false);
    m_texts.reset();
}

std::optional<QString> TWyCardDialog::validUntil()
{
    if (!dateGroup->isChecked())
        return QString();
    const QString text = spSkinDateEdit1->text();
    if (!RegionalFormat::parseShortDate(text)) {
        m_main.spsm1.MessageDlg(QStringLiteral("请输入有效的截止日期!"), QStringLiteral("警告"), MsgType::Warning, mbOK);
        return std::nullopt;
    }
    return text;
}

Twycardinfo TWyCardDialog::shownCard(const QString& validUntil) const
{
    Twycardinfo card;
    card.username = m_texts.text(*wyName);
    card.phone = m_texts.text(*wyTel);
    card.bumen = m_texts.text(*wyAddress);
    card.youxiaoqi = validUntil;
    card.beizhu = m_texts.text(*wybzinfo);
    return card;
}

void TWyCardDialog::readFields(const Record& row, const QHash<QString, QByteArray>& bytes)
{
    const auto show = [&](auto* edit, const char* field, const char* column) {
        const QString name = QString::fromUtf8(column);
        m_texts.show(edit, QString::fromUtf8(field), row.value(name), bytes.value(name));
    };
    show(wyicno, "物业卡编号", "卡号");
    show(wyName, "持卡人姓名", "持卡人姓名");
    show(wyTel, "持卡人电话", "持卡人电话");
    show(wyAddress, "所属部门", "所属部门");
    const QString until = row.value(u"有效期至");
    const bool readable = until.isEmpty() || RegionalFormat::parseShortDate(until);
    if (!readable)
        m_unreadable.note(QStringLiteral("有效期至"), until);
    setDateText(readable ? until : QString());
    dateGroup->setChecked(!until.isEmpty());
    show(wybzinfo, "备注信息", "备注");
}

void TWyCardDialog::setDateText(const QString& text)
{
    spSkinDateEdit1->setInputMask(DateMask);
    spSkinDateEdit1->setText(text);
    if (text.isEmpty() || spSkinDateEdit1->displayText() == text)
        return;
    // The mask would show another text than the one stored (a one-digit month or day): it is
    // shown whole without the mask, and 保存 keeps it as it is.
    spSkinDateEdit1->setInputMask(QString());
    spSkinDateEdit1->setText(text);
}

void TWyCardDialog::showInfo(const QString& text)
{
    m_main.spsm1.MessageDlg(text, QStringLiteral("提示"), MsgType::Information, mbOK);
}
