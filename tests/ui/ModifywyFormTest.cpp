// Dialog 修改物业卡信息: showing a card, saving it, writing it, and the refusals.
#include "ModifywyForm.h"
#include "WyCardUiFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using namespace wytest;

class ModifywyFormTest : public WyCardUiTest {
protected:
    // Selects the list row of cardNo, opens the dialog from the page and runs step on it.
    void withDialog(const QString& cardNo, const std::function<void(TModifywyForm&)>& step)
    {
        selectRow(int(captions().indexOf(cardNo)));
        dialogs.then([step](QDialog& d) {
            d.show();
            step(static_cast<TModifywyForm&>(d));
            return d.result();
        });
        page().spSkinButtonReEditwy->click();
    }
};

TEST_F(ModifywyFormTest, ShowsTheCardWholeAndSavesTheEditedFields)
{
    const QString longName = QStringLiteral("很").repeated(40);
    addWyCard({{"持卡人姓名", longName}, {"有效期至", "2030/12/31"}});
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("修改物业卡信息"));
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65001"));
        EXPECT_FALSE(f.wyicno->isEnabled());
        EXPECT_EQ(f.wyName->text(), longName);
        EXPECT_TRUE(f.dateGroup->isChecked());
        EXPECT_EQ(f.spSkinDateEdit1->text(), QStringLiteral("2030/12/31"));
        EXPECT_EQ(f.wybzinfo->toPlainText(), QStringLiteral("夜班"));
        f.wyTel->setText(QStringLiteral("777"));
        f.spSkinSpeedButton1->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList{"修改物业卡信息成功!"});
    const auto row = wyRow(QStringLiteral("65001"));
    EXPECT_EQ(row->value(u"持卡人姓名"), longName);
    EXPECT_EQ(row->value(u"持卡人电话"), QStringLiteral("777"));
    EXPECT_EQ(row->value(u"注销状态"), QStringLiteral("0"));
    EXPECT_EQ(list().items().row(0)[2], QStringLiteral("777"));
    EXPECT_TRUE(sim.received().empty());
}

TEST_F(ModifywyFormTest, UntickedDateIsClearedAndTheCardCarriesNoLimit)
{
    sim.insertCard(SimCard{});
    addWyCard({{"有效期至", "2030/12/31"}});
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        f.dateGroup->setChecked(false);
        f.spSkinSpeedButton3->click();
    });
    EXPECT_EQ(messages.texts(), (QStringList{"修改物业卡信息成功!", "物业卡制作成功！"}));
    EXPECT_EQ(wyRow(QStringLiteral("65001"))->value(u"有效期至"), QString());
    const auto& date = sim.card()->blocks[8];
    EXPECT_EQ(date[0], 0xFB);
    EXPECT_EQ(date[1], 0xFB);
    EXPECT_EQ(date[2], 0xFB);
}

TEST_F(ModifywyFormTest, CancelledCardIsNamedAndItsCardAsksFirst)
{
    sim.insertCard(SimCard{});
    addWyCard({{"注销状态", "1"}});
    open();
    messages.answer(mrOk);
    messages.answer(mrOk);
    messages.answer(mrNo);
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        EXPECT_EQ(messages.texts(), QStringList{"物业信息已注销!"});
        EXPECT_EQ(f.wyName->text(), QStringLiteral("赵六"));
        f.spSkinButton1Click(); // invoked by no control; the same as 写卡
    });
    EXPECT_EQ(messages.texts(), (QStringList{"物业信息已注销!", "修改物业卡信息成功!", "此信息已注销，是否继续发卡?"}));
    EXPECT_TRUE(sim.received().empty());
    EXPECT_EQ(wyRow(QStringLiteral("65001"))->value(u"注销状态"), QStringLiteral("1"));
}

TEST_F(ModifywyFormTest, RefusalsKeepTheDialogOpenAndStoreNothing)
{
    addWyCard();
    addWyCard({{"卡号", "65002"}});
    open();
    withDialog(QStringLiteral("65001"), [&](TModifywyForm& f) {
        f.wyName->setText(QStringLiteral("改"));
        f.dateGroup->setChecked(true);
        f.spSkinDateEdit1->setText(QStringLiteral("2030/02/30"));
        f.spSkinSpeedButton1->click();
        EXPECT_EQ(messages.texts(), QStringList{"请输入有效的截止日期!"});

        LoginUserRight = QStringLiteral("0");
        messages.clear();
        f.spSkinSpeedButton3->click();
        EXPECT_EQ(messages.texts(), QStringList{"您没有权限操作，请使用管理员账户登录!"});
        LoginUserRight = QStringLiteral("1");

        DM4->wuyeADO.remove(*wyRow(QStringLiteral("65001")));
        messages.clear();
        f.spSkinSpeedButton1->click();
        EXPECT_EQ(messages.texts(), QStringList{"该物业卡信息不存在!"});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.wyName->text(), QStringLiteral("改"));
        f.spSkinSpeedButton2->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(DM4->wuyeADO.recordCount(), 1);
    EXPECT_EQ(wyRow(QStringLiteral("65002"))->value(u"持卡人姓名"), QStringLiteral("赵六"));
}

TEST_F(ModifywyFormTest, UnknownNumberShowsEmptyFields)
{
    addWyCard();
    open();
    EditWyCardNo = QStringLiteral("65009");
    dialogs.then([&](QDialog& d) {
        d.show();
        auto& f = static_cast<TModifywyForm&>(d);
        EXPECT_TRUE(f.wyicno->text().isEmpty());
        EXPECT_TRUE(f.wyName->text().isEmpty());
        EXPECT_FALSE(f.dateGroup->isChecked());
        return d.result();
    });
    page().showModifyWyCard();
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
