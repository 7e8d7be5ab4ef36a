// The dialogs that read what they show when they open, while another program holds the database.
// Held so that nothing can be read (an exclusive hold), the operator is told once that the file is
// in use and the dialog does not open: none with empty fields, which a save would then refuse or
// store. Once the other program lets go, the same action opens the dialog on the record at once.
// Held for writing only, reads go through and the dialog opens as always. A record deleted
// meanwhile opens no dialog either.
#include "AdevForm.h"
#include "CardBlocks.h"
#include "ElevatorPage.h"
#include "MainWindowBase.h"
#include "ModifdevForm.h"
#include "ModifywyForm.h"
#include "ModifyzinfoForm.h"
#include "OtherProgram.h"
#include "OwnerPage.h"
#include "OwnerRows.h"
#include "PropertyPage.h"
#include "ReadCardPage.h"
#include "ReportList.h"
#include "SupperSet.h"
#include "TickedLists.h"
#include "WyCardUiFixture.h"
#include "ZxwuyeForm.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <tuple>

namespace {

using testblocks::bytes;
using testblocks::cardBlock;

const QString InUse = QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），本次操作未能完成。"
                                     "请关闭使用该文件的其他程序（如另一个本系统、备份或数据库查看工具）后重试。");
const QString CopiedWarning = QStringLiteral("此用户卡可能已被复制！！！");

class DialogOpenings;

struct Opening {
    const char* name;
    // The operator's choice of the record, made before the other program takes hold (none: the
    // action needs none), and the click that opens the dialog.
    void (DialogOpenings::*choose)();
    void (DialogOpenings::*act)();
    const char* dialog; // the object name of the dialog it opens
    // What the dialog shows of the record once it is open.
    void (*showsTheRecord)(QDialog& dialog);
    // The box while which the other program takes hold; none: before the action.
    const char* heldFrom = nullptr;
    // The boxes the action shows besides the in-use message, held or not.
    QStringList boxes = {};
};

void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }

QStringList captions(const ReportList* list) { return listCaptions(list->items()); }

// The main window over owners, property cards, elevators and settings, and the actions that open
// the dialogs on them.
class DialogOpenings : public ReaderWindowBase {
public:
    // 用户卡: a click on owner 102 (its details show), then 修改.
    void chooseOwner()
    {
        main->mpc->setCurrentWidget(main->ownerPage);
        clickRow(main->spSkinListViewYZ, 1);
        ASSERT_TRUE(main->ownerPage->yzbasicinfo->toPlainText().startsWith(QStringLiteral("卡号: 102\n")));
    }
    void modifyOwner() { QTest::mouseClick(main->ownerPage->spSkinButtonReEdityz, Qt::LeftButton); }
    // 读卡信息: the card of owner 102 on the reader, marked as copied or not, then 读取IC卡信息.
    void putOwnerCard() { sim.insertCard(ownerCard(false)); }
    void putCopiedOwnerCard() { sim.insertCard(ownerCard(true)); }
    void readCard()
    {
        main->mpc->setCurrentWidget(main->readCardPage);
        QTest::mouseClick(main->readCardPage->spSkinButton30, Qt::LeftButton);
    }
    // 物业卡: a click on card 65002, then 修改物业卡信息.
    void choosePropertyCard()
    {
        main->mpc->setCurrentWidget(main->propertyPage);
        clickRow(main->wuyelv, 1);
        ASSERT_EQ(main->wuyelv->selectedRow(), 1);
    }
    void modifyPropertyCard() { QTest::mouseClick(main->propertyPage->spSkinButtonReEditwy, Qt::LeftButton); }
    // 读卡信息: property card 65002 on the reader.
    void putPropertyCard()
    {
        SimCard card;
        card.blocks[size_t(cardBlock(0))] = bytes(QStringLiteral("0100FDEA03") + QString(22, u'F'));
        sim.insertCard(card);
    }
    // 注销撤销物业卡.
    void cancelOrRestorePropertyCards()
    {
        main->mpc->setCurrentWidget(main->propertyPage);
        QTest::mouseClick(main->propertyPage->spSkinButtonMakeWY, Qt::LeftButton);
    }
    // 电梯编号: a click on elevator B梯, then 修改电梯.
    void chooseElevator()
    {
        TElevatorPage& page = *main->elevatorPage;
        main->mpc->setCurrentWidget(&page);
        const auto found = page.devinfolist->findItems(QStringLiteral("B梯"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(page.devinfolist->viewport(), Qt::LeftButton, {},
                          page.devinfolist->visualItemRect(found.first()).center());
        ASSERT_EQ(page.selectedName(), QStringLiteral("B梯"));
    }
    void modifyElevator() { QTest::mouseClick(main->elevatorPage->spSkinButton23, Qt::LeftButton); }
    // 电梯编号: 添加电梯, which proposes the next elevator number.
    void addElevator()
    {
        main->mpc->setCurrentWidget(main->elevatorPage);
        QTest::mouseClick(main->elevatorPage->spSkinButton22, Qt::LeftButton);
    }
    // Alt+F8, with the main window in front.
    void factorySettings()
    {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main->mpc->currentWidget(), Qt::Key_F8, Qt::AltModifier);
    }

    static void owner102(QDialog& d)
    {
        auto& f = static_cast<TModifyzinfoForm&>(d);
        EXPECT_EQ(f.Yzicno->text(), QStringLiteral("102"));
        EXPECT_EQ(f.YzName->text(), QStringLiteral("李四"));
        EXPECT_EQ(f.kzqListView->count(), 1);
    }
    static void propertyCard65002(QDialog& d)
    {
        auto& f = static_cast<TModifywyForm&>(d);
        EXPECT_EQ(f.wyicno->text(), QStringLiteral("65002"));
        EXPECT_EQ(f.wyName->text(), QStringLiteral("孙七"));
        EXPECT_TRUE(f.dateGroup->isChecked());
        EXPECT_EQ(f.spSkinDateEdit1->text(), QStringLiteral("2030/12/31"));
    }
    static void bothPropertyLists(QDialog& d)
    {
        auto& f = static_cast<TzxwuyeForm&>(d);
        EXPECT_EQ(captions(f.videodevinfolist), (QStringList{"65001", "65002"}));
        EXPECT_EQ(captions(f.yzxwycardlv), QStringList{"65003"});
    }
    static void elevatorB(QDialog& d)
    {
        auto& f = static_cast<TModifdevForm&>(d);
        EXPECT_EQ(f.fields.devname->text(), QStringLiteral("B梯"));
        EXPECT_EQ(f.fields.devNo->text(), QStringLiteral("6"));
        EXPECT_EQ(f.fields.spSkinEdit2->text(), QStringLiteral("12"));
    }
    static void nextElevatorNumber(QDialog& d)
    {
        EXPECT_EQ(static_cast<TAdevForm&>(d).fields.devNo->text(), QStringLiteral("3"));
    }
    static void storedSettings(QDialog& d)
    {
        auto& f = static_cast<TSupperSet&>(d);
        EXPECT_EQ(f.xiaoquhao->text(), QStringLiteral("7"));
    }

protected:
    void SetUp() override
    {
        ReaderWindowBase::SetUp();
        db.open(150);
        // Elevators with every value stored, so no dialog has a value it cannot show.
        for (const auto& [name, number, top] : {std::tuple{"A梯", "5", "10"}, std::tuple{"B梯", "6", "12"}}) {
            Record row = DM4->devADO.newRecord();
            const std::pair<const char*, const char*> columns[] = {
                {"ControlName", name}, {"ControlNo", number}, {"sxtime", "5"},   {"dxtime", "1"},   {"kzqtime", "5"},
                {"fkldtime", "120"},   {"地下楼层", "2"},     {"顶层楼层", top}, {"公共楼层", "1"}};
            for (const auto& [column, value] : columns)
                row.setValue(QString::fromUtf8(column), QString::fromUtf8(value));
            DM4->devADO.append(row);
        }
        for (const auto& [number, name] : {std::pair{"101", "张三"}, std::pair{"102", "李四"}})
            testrows::addOwner({{"卡号", number}, {"姓名", name}, {"起始时间", "01:00:00"},
                                {"截止时间", "23:59:59"}, {"kzqname1", "A梯"}, {"kzqno1", "5"},
                                {"lc1", testrows::floorText({0})}, {"顶层楼层1", "10"}, {"地下楼层1", "2"}});
        wytest::addWyCard();
        wytest::addWyCard({{"卡号", "65002"}, {"持卡人姓名", "孙七"}, {"有效期至", "2030/12/31"}});
        wytest::addWyCard({{"卡号", "65003"}, {"注销状态", "1"}});
        DM4->SyssetADO.editFirst([](Record& r) { r.setValue(u"xqno", QStringLiteral("7")); });
    }

    // The card of owner 102 of community 1, with no elevator; copied: the controllers' mark.
    static SimCard ownerCard(bool copied)
    {
        SimCard card;
        card.blocks[size_t(cardBlock(0))] = bytes(QStringLiteral("0100006602") + QString(22, u'F'));
        card.blocks[size_t(cardBlock(14))][1] = copied ? 0x01 : 0x00;
        return card;
    }

    // The other program takes hold as the case says: before the action, or while its box is open.
    void holdFor(OtherProgram& other, OtherProgram::Hold how, const Opening& opening)
    {
        if (!opening.heldFrom)
            other.hold(how);
        else
            messages.whenShown(QString::fromUtf8(opening.heldFrom), [&other, how] { other.hold(how); });
    }

    // The action opens its dialog on the record, with no box but the case's own.
    void opensOnTheRecord(const Opening& opening)
    {
        messages.clear();
        const qsizetype errors = messages.errors().size();
        const qsizetype shown = dialogs.shown().size();
        bool checked = false;
        dialogs.then([&](QDialog& d) {
            d.show();
            opening.showsTheRecord(d);
            checked = true;
            d.reject();
            return d.result();
        });
        (this->*opening.act)();
        EXPECT_TRUE(checked);
        EXPECT_EQ(dialogs.shown().mid(shown), QStringList{QString::fromUtf8(opening.dialog)});
        EXPECT_EQ(messages.texts(), opening.boxes);
        EXPECT_EQ(messages.errors().size(), errors) << messages.errors().join(u'\n').toStdString();
    }
};

class OpeningWhileHeldTest : public DialogOpenings, public testing::WithParamInterface<Opening> {};

TEST_P(OpeningWhileHeldTest, HeldSoNothingReadsTheDialogStaysClosedAndOpensOnceFree)
{
    const Opening& opening = GetParam();
    open();
    if (opening.choose)
        (this->*opening.choose)();
    messages.clear();
    {
        OtherProgram other(db.path());
        holdFor(other, OtherProgram::Hold::Exclusive, opening);
        (this->*opening.act)();
        EXPECT_EQ(messages.errors(), QStringList{InUse});
        EXPECT_EQ(messages.texts(), opening.boxes);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u' ').toStdString();
        EXPECT_TRUE(sim.blocksWritten().empty());
        other.letGo();
    }
    // The same action at once, then under a hold that lets reads through.
    opensOnTheRecord(opening);
    OtherProgram other(db.path());
    holdFor(other, OtherProgram::Hold::Write, opening);
    opensOnTheRecord(opening);
}

using D = DialogOpenings;
const Opening Openings[] = {
    {"ModifyOwner", &D::chooseOwner, &D::modifyOwner, "ModifyzinfoForm", &D::owner102},
    {"ModifyOwnerOfACardRead", &D::putOwnerCard, &D::readCard, "ModifyzinfoForm", &D::owner102},
    // Held from the warning on: the dialog's own read is the first to meet the hold.
    {"ModifyOwnerOfACopiedCardRead", &D::putCopiedOwnerCard, &D::readCard, "ModifyzinfoForm", &D::owner102,
     "此用户卡可能已被复制！！！", {CopiedWarning}},
    {"ModifyPropertyCard", &D::choosePropertyCard, &D::modifyPropertyCard, "ModifywyForm", &D::propertyCard65002},
    {"ModifyPropertyCardOfACardRead", &D::putPropertyCard, &D::readCard, "ModifywyForm", &D::propertyCard65002},
    {"CancelOrRestorePropertyCards", nullptr, &D::cancelOrRestorePropertyCards, "zxwuyeForm", &D::bothPropertyLists},
    {"ModifyElevator", &D::chooseElevator, &D::modifyElevator, "ModifdevForm", &D::elevatorB},
    {"AddElevator", nullptr, &D::addElevator, "AdevForm", &D::nextElevatorNumber},
    {"FactorySettings", nullptr, &D::factorySettings, "SupperSet", &D::storedSettings},
};

INSTANTIATE_TEST_SUITE_P(EveryDialogThatReadsWhenItOpens, OpeningWhileHeldTest, testing::ValuesIn(Openings),
                         [](const auto& info) { return std::string(info.param.name); });

// The record was deleted elsewhere after the page listed it, or the card read names none: one box
// (none for an elevator, whose page says nothing of a missing row), and no dialog.
struct Gone {
    const char* name;
    void (DialogOpenings::*choose)();
    void (DialogOpenings::*act)();
    void (*remove)();
    QStringList boxes;
};

void PrintTo(const Gone& gone, std::ostream* out) { *out << gone.name; }

void removeOwner102()
{
    DM4->yuserADO.remove(*DM4->yuserADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("102")}}));
}
void removePropertyCard65002()
{
    DM4->wuyeADO.remove(*DM4->wuyeADO.findFirst({{QStringLiteral("卡号"), QStringLiteral("65002")}}));
}
void removeElevatorB()
{
    DM4->devADO.remove(*DM4->devADO.findFirst({{QStringLiteral("ControlName"), QStringLiteral("B梯")}}));
}

class RecordGoneTest : public DialogOpenings, public testing::WithParamInterface<Gone> {};

TEST_P(RecordGoneTest, OpensNoDialog)
{
    const Gone& gone = GetParam();
    open();
    (this->*gone.choose)();
    gone.remove();
    messages.clear();
    (this->*gone.act)();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u' ').toStdString();
    EXPECT_EQ(messages.texts(), gone.boxes);
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
}

const QString OwnerGone = QStringLiteral("未找到此用户信息!");
const QString PropertyCardGone = QStringLiteral("该物业卡信息不存在!");
const Gone Gones[] = {
    {"ModifyOwner", &D::chooseOwner, &D::modifyOwner, &removeOwner102, {OwnerGone}},
    {"ModifyOwnerOfACardRead", &D::putOwnerCard, &D::readCard, &removeOwner102, {OwnerGone}},
    {"ModifyOwnerOfACopiedCardRead", &D::putCopiedOwnerCard, &D::readCard, &removeOwner102,
     {CopiedWarning, OwnerGone}},
    {"ModifyPropertyCard", &D::choosePropertyCard, &D::modifyPropertyCard, &removePropertyCard65002,
     {PropertyCardGone}},
    {"ModifyPropertyCardOfACardRead", &D::putPropertyCard, &D::readCard, &removePropertyCard65002,
     {PropertyCardGone}},
    {"ModifyElevator", &D::chooseElevator, &D::modifyElevator, &removeElevatorB, {}},
};

INSTANTIATE_TEST_SUITE_P(EveryDialogOnOneRecord, RecordGoneTest, testing::ValuesIn(Gones),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
