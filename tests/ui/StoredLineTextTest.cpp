// What every dialog and page stores from a line edit keeps to the field's rule, whatever the edit
// went through: once Qt's undo history has brought back a character the edit refused, the field
// still stores (or writes to the card) what the operator entered, and the checks before storing
// judge that text.
#include "AccountPage.h"
#include "AdevForm.h"
#include "AyzinfoForm.h"
#include "CardReaderSim.h"
#include "ElevatorPage.h"
#include "EscapedText.h"
#include "FastForm.h"
#include "HintEdit.h"
#include "LocalConfig.h"
#include "LocalConfigPage.h"
#include "LoginUnit.h"
#include "MainWindowFixture.h"
#include "ModifdevForm.h"
#include "OwnerPage.h"
#include "OwnerRows.h"
#include "SupperSet.h"
#include "TextInput.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

using namespace textinput;
using testrows::floorText;

class StoredLineTextTest;

// Puts the row's text into an edit the way the row's field gets it.
using Enter = std::function<void(QLineEdit&)>;

struct StoredField {
    const char* field;
    // Opens the dialog or page, has enter put the text into the field and presses the button that
    // stores it (or makes the card).
    std::function<void(StoredLineTextTest&, const Enter&)> act;
    QString entered;
    // What the database or the card holds for the field afterwards.
    std::function<QString(StoredLineTextTest&)> stored;
    QString expected;
};

void PrintTo(const StoredField& f, std::ostream* os) { *os << f.field; }

class StoredLineTextTest : public MainWindowTest, public testing::WithParamInterface<StoredField> {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        LocalConfig::setValue(QStringLiteral("ports/COM1"), sim.path());
        sim.insertCard(SimCard{});
        Record lift = DM4->devADO.newRecord();
        const std::pair<const char*, const char*> columns[] = {
            {"ControlName", "T"}, {"ControlNo", "6"}, {"顶层楼层", "30"},
            {"地下楼层", "2"},    {"公共楼层", "1"},  {"sxtime", "5"},
            {"dxtime", "1"},      {"kzqtime", "5"},   {"fkldtime", "120"}};
        for (const auto& [column, value] : columns)
            lift.setValue(QString::fromUtf8(column), QString::fromUtf8(value));
        DM4->devADO.append(lift);
        open();
    }

    // The column of the table's row stored last.
    static std::function<QString(StoredLineTextTest&)> last(TableQuery TDM4::*table, const char* column)
    {
        return [table, column](StoredLineTextTest&) {
            const QList<Record> rows = (DM4->*table).findAll();
            return rows.isEmpty() ? QString() : rows.last().value(QString::fromUtf8(column));
        };
    }

    using MainWindowTest::main;
    using MainWindowTest::messages;
    using MainWindowTest::session;
    CardReaderSim sim;
};

// The new-owner wizard with a use count and a PIN, edit (of its page 1 or 2) entered, saved by
// 保存 once 下一页 moved on.
template <typename Edit>
std::function<void(StoredLineTextTest&, const Enter&)> wizard(Edit* TAyzinfoForm::*edit)
{
    return [edit](StoredLineTextTest& t, const Enter& enter) {
        t.session<TAyzinfoForm>([&](TAyzinfoForm& w) {
            w.csxz->setChecked(true);
            w.yxcount->setText(QStringLiteral("5"));
            w.devpassctr->setChecked(true);
            w.spSkinEditPass->setText(QStringLiteral("0000"));
            enter(*(w.*edit));
            w.spSkinButton2->click();
            if (w.PControl3->currentIndex() == 1)
                w.spSkinButton5->click();
        });
        t.main->ownerPage->spSkinButtonAddyz->click();
    };
}

// The fast issue on elevator T with floor 1 in the first box and edit entered (over that floor
// when edit is the first box), then button pressed.
template <typename Edit>
std::function<void(StoredLineTextTest&, const Enter&)> fastIssue(Edit* TfastForm::*edit,
                                                                 QPushButton* TfastForm::*button)
{
    return [edit, button](StoredLineTextTest& t, const Enter& enter) {
        t.session<TfastForm>([&](TfastForm& f) {
            f.spSkinEdit2->setText(QStringLiteral("1"));
            f.YzName->setText(QStringLiteral("钱七"));
            enter(*(f.*edit));
            (f.*button)->click();
        });
        t.main->ownerPage->spSkinButton26->click();
    };
}

// 添加电梯 with edit entered, the name "新梯" unless edit is the name, saved.
std::function<void(StoredLineTextTest&, const Enter&)> addElevator(QLineEdit* DevFormFields::*edit)
{
    return [edit](StoredLineTextTest& t, const Enter& enter) {
        t.session<TAdevForm>([&](TAdevForm& d) {
            d.fields.devname->setText(QStringLiteral("新梯"));
            enter(*(d.fields.*edit));
            d.fields.spSkinSpeedButton1->click();
        });
        t.main->elevatorPage->spSkinButton22->click();
    };
}

// The factory settings with edit entered, stored by 修改.
std::function<void(StoredLineTextTest&, const Enter&)> factory(QLineEdit* TSupperSet::*edit)
{
    return [edit](StoredLineTextTest& t, const Enter& enter) {
        t.session<TSupperSet>([&](TSupperSet& s) {
            enter(*(s.*edit));
            s.spSkinButton1->click();
        });
        t.main->openFactorySettings();
    };
}

// The owner-card number on the card in the reader.
QString cardNumber(StoredLineTextTest& t)
{
    const auto card = t.sim.card();
    return card ? QString::number(card->blocks[4][2] * 256 + card->blocks[4][3]) : QString();
}

using T = StoredLineTextTest;

const StoredField Fields[] = {
    {"添加用户信息: 卡号", wizard(&TAyzinfoForm::Yzicno), "12", T::last(&TDM4::yuserADO, "卡号"), "12"},
    // Nothing but the refused character: refused as empty, nothing stored.
    {"添加用户信息: 有效次数 left empty", wizard(&TAyzinfoForm::yxcount), "",
     T::last(&TDM4::yuserADO, "卡号"), ""},
    {"添加用户信息: 密码乘梯", wizard(&TAyzinfoForm::spSkinEditPass), "1234",
     T::last(&TDM4::yuserADO, "PassNew"), "1234"},
    {"快速制卡: 卡号 on the card", fastIssue(&TfastForm::Yzicno, &TfastForm::spSkinButton12), "12",
     cardNumber, "12"},
    {"快速制卡: 姓名", fastIssue(&TfastForm::YzName, &TfastForm::spSkinButton10), "王五",
     T::last(&TDM4::yuserADO, "姓名"), "王五"},
    {"快速制卡: first floor box", fastIssue(&TfastForm::spSkinEdit2, &TfastForm::spSkinButton10), "9",
     T::last(&TDM4::yuserADO, "lc1"), floorText({8})},
    {"快速制卡: second floor box", fastIssue(&TfastForm::spSkinEdit3, &TfastForm::spSkinButton10), "10",
     T::last(&TDM4::yuserADO, "lc1"), floorText({0, 9})},
    {"快速制卡: third floor box", fastIssue(&TfastForm::spSkinEdit1, &TfastForm::spSkinButton10), "3",
     T::last(&TDM4::yuserADO, "lc1"), floorText({0, 2})},
    {"添加电梯: 电梯编号", addElevator(&DevFormFields::devNo), "7", T::last(&TDM4::devADO, "ControlNo"), "7"},
    {"添加电梯: 电梯名称", addElevator(&DevFormFields::devname), "乙梯",
     T::last(&TDM4::devADO, "ControlName"), "乙梯"},
    {"添加电梯: 电梯名称 left empty", addElevator(&DevFormFields::devname), "",
     T::last(&TDM4::devADO, "ControlName"), "T"}, // the elevator there before
    {"添加电梯: 地下楼层", addElevator(&DevFormFields::spSkinEdit1), "3", T::last(&TDM4::devADO, "地下楼层"),
     "3"},
    {"添加电梯: 顶层楼层", addElevator(&DevFormFields::spSkinEdit2), "40", T::last(&TDM4::devADO, "顶层楼层"),
     "40"},
    {"添加电梯: 公共楼层", addElevator(&DevFormFields::spSkinEdit3), "2", T::last(&TDM4::devADO, "公共楼层"),
     "2"},
    {"修改电梯信息: 顶层楼层",
     [](T& t, const Enter& enter) {
         t.main->elevatorPage->devinfolist->setCurrentRow(0);
         t.session<TModifdevForm>([&](TModifdevForm& d) {
             enter(*d.fields.spSkinEdit2);
             d.fields.spSkinSpeedButton1->click();
         });
         t.main->elevatorPage->spSkinButton23->click();
     },
     "31", T::last(&TDM4::devADO, "顶层楼层"), "31"},
    {"帐户管理: 新帐户名",
     [](T& t, const Enter& enter) {
         TAccountPage& page = *t.main->localConfigPage->accountPage;
         page.spSkinButtonLabel7->click();
         enter(*page.spSkinEdit7);
         page.spSkinEdit8->setText(QStringLiteral("pw"));
         page.spSkinButton10->click();
     },
     "王工", T::last(&TDM4::loginADO, "用户名"), "王工"},
    {"登录: 用户名 remembered",
     [](T& t, const Enter& enter) {
         TLoginForm form(t.messages);
         form.show();
         enter(*form.spSkinEdit1);
         form.spSkinPasswordEdit1->setText(QStringLiteral("admin123"));
         form.namecrb->setChecked(true);
         form.spSkinButton1->click();
     },
     "admin", T::last(&TDM4::SUserADO, "用户名"), "admin"},
    {"出厂设置: 小区编号", factory(&TSupperSet::xiaoquhao), "7", T::last(&TDM4::SyssetADO, "xqno"), "7"},
    {"出厂设置: 开始扇区", factory(&TSupperSet::kaishishanqu), "2", T::last(&TDM4::SyssetADO, "sSec"), "2"},
    {"出厂设置: 截止扇区", factory(&TSupperSet::jiezhishanqu), "4", T::last(&TDM4::SyssetADO, "eSec"), "4"},
    {"出厂设置: 密码标识", factory(&TSupperSet::mimabiaoshi), "abc", T::last(&TDM4::SyssetADO, "sysp"),
     "abc"},
};

// The operator makes the field hold one character, Qt's undo history brings a refused control
// character back, and the input method commits the row's text behind it: stored is that text.
TEST_P(StoredLineTextTest, IsWhatWasEnteredWhateverTheUndoHistoryBroughtBack)
{
    const StoredField& f = GetParam();
    f.act(*this, [&f](QLineEdit& edit) {
        QTest::mouseClick(&edit, Qt::LeftButton);
        put(edit, {Place::All}, By::Typing, QStringLiteral("5"));
        bringBackRefused(edit, QStringLiteral("7"), QStringLiteral("\u0080\u0081"));
        put(edit, {}, By::Committing, f.entered);
        ASSERT_EQ(edit.text(), QStringLiteral("\u0081") + f.entered) << "no refused character came back";
    });
    const QString stored = f.stored(*this);
    EXPECT_EQ(stored, f.expected) << escapedText(stored).toStdString() << "; "
                                  << messages.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryField, StoredLineTextTest, testing::ValuesIn(Fields));

} // namespace
