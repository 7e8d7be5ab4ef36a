// Every dialog that stores a row, says so ("保存用户信息成功!") and then makes that row's card: when
// the card is stopped before it is written (another program holds the database, the database
// cannot be written, a stored setting is refused), the next message says that the row stays
// stored, that no card was written and where to make the card later; nothing reaches the reader
// and the row stays as saved. A card that was written is never said to be unwritten. However the
// card ends, the dialog closes: the row is stored, and left open it would offer to store it again.
#include "AddwycardForm.h"
#include "AyzinfoForm.h"
#include "CardStopWindowBase.h"
#include "FastForm.h"
#include "FloorsetForm.h"
#include "ModifywyForm.h"
#include "ModifyzinfoForm.h"
#include "OtherProgram.h"
#include "OwnerPage.h"
#include "OwnerRows.h"
#include "ReportList.h"
#include "Unwritable.h"
#include "WyCardUiFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <optional>

namespace {

enum class Kind { AddOwner, FastIssue, AddStaffCard, ModifyOwner, ModifyStaffCard };

struct Dialog {
    const char* name;
    Kind kind;
    const char* savedBox; // the box that confirms the save
    const char* stays;    // what the stop says stays stored
    const char* later;    // where the stop says the card is made later
};

const Dialog Dialogs[] = {
    {"AddOwner", Kind::AddOwner, "保存用户信息成功!", "用户信息", "在“用户卡”页选中该用户，用“制卡”按钮为其制卡"},
    {"FastIssue", Kind::FastIssue, "保存用户信息成功!", "用户信息", "在“用户卡”页选中该用户，用“制卡”按钮为其制卡"},
    {"AddStaffCard", Kind::AddStaffCard, "保存物业卡信息成功!", "物业卡信息",
     "在“物业卡”页选中这张卡，用“制作物业卡”按钮为其制卡"},
    {"ModifyOwner", Kind::ModifyOwner, "修改用户信息成功!", "用户信息的修改",
     "在“用户卡”页选中该用户，用“制卡”按钮为其制卡"},
    {"ModifyStaffCard", Kind::ModifyStaffCard, "修改物业卡信息成功!", "物业卡信息的修改",
     "在“物业卡”页选中这张卡，用“制作物业卡”按钮为其制卡"},
};

void PrintTo(const Dialog& dialog, std::ostream* out) { *out << dialog.name; }

// Busy: another program holds the database for writing; HeldExclusively: so that nothing can be
// read either, not even what the page shows again once the dialog has closed.
enum class Cause { Busy, HeldExclusively, ReadOnly, RefusedSetting, WrittenRowsRefused };

const char* causeName(Cause cause)
{
    switch (cause) {
    case Cause::Busy:
        return "Busy";
    case Cause::HeldExclusively:
        return "HeldExclusively";
    case Cause::ReadOnly:
        return "ReadOnly";
    case Cause::RefusedSetting:
        return "RefusedSetting";
    case Cause::WrittenRowsRefused:
        return "WrittenRowsRefused";
    }
    return "?";
}

void PrintTo(Cause cause, std::ostream* out) { *out << causeName(cause); }

class StopAfterSaveTest : public CardStopWindowBase, public testing::WithParamInterface<std::tuple<Dialog, Cause>> {
protected:
    // The next dialog shown runs act, as the operator would; one left open is closed with 取消.
    template <typename D> void session(std::function<void(D&)> act)
    {
        dialogs.then([this, act](QDialog& d) {
            d.show();
            act(static_cast<D&>(d));
            if (d.isVisible()) {
                leftOpen << d.objectName();
                d.reject();
            }
            return d.result();
        });
    }

    // The rows a dialog starts from.
    static void rowsFor(Kind kind)
    {
        if (kind == Kind::ModifyOwner)
            testrows::addOwner({{"卡号", "258"}, {"姓名", "李四"}, {"起始时间", "01:00:00"}, {"截止时间", "23:59:59"},
                                {"收费标志", "0"}, {"kzqname1", "A"}, {"kzqno1", "5"},
                                {"lc1", testrows::floorText({0})}, {"顶层楼层1", "10"}, {"地下楼层1", "2"}});
        if (kind == Kind::ModifyStaffCard)
            wytest::addWyCard();
    }

    // opener shows dialog D, whose name edit gets the name before its 写卡 is clicked.
    template <typename D, typename Edit>
    void nameThenWriteCard(Edit* D::*name, QPushButton* D::*writeCard, QPushButton* opener)
    {
        session<D>([name, writeCard](D& d) {
            (d.*name)->setText(QStringLiteral("钱七"));
            QTest::mouseClick(d.*writeCard, Qt::LeftButton);
        });
        opener->click();
    }

    // Opens the dialog from its page, fills it in and presses 写卡, with real clicks.
    void saveAndWriteCard(Kind kind)
    {
        const auto click = [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
        switch (kind) {
        case Kind::AddOwner:
            session<TAyzinfoForm>([this, click](TAyzinfoForm& w) {
                w.YzName->setText(QStringLiteral("钱七"));
                click(w.spSkinButton2); // 下一页
                session<TfloorsetForm>([click](TfloorsetForm& f) {
                    f.devinfolist->setCurrentItem(f.devinfolist->topLevelItem(0));
                    f.lc->item(0)->setCheckState(Qt::Checked);
                    click(f.spSkinButton1);
                });
                click(w.spSkinButton7); // 添加电梯
                click(w.spSkinButton4); // 写卡
            });
            main->ownerPage->spSkinButtonAddyz->click();
            break;
        case Kind::FastIssue:
            session<TfastForm>([click](TfastForm& f) {
                f.YzName->setText(QStringLiteral("钱七"));
                f.spSkinEdit2->setText(QStringLiteral("1"));
                click(f.spSkinButton12);
            });
            main->ownerPage->spSkinButton26->click();
            break;
        case Kind::AddStaffCard:
            nameThenWriteCard(&TAddwycardForm::wyName, &TAddwycardForm::spSkinSpeedButton3,
                              main->propertyPage->spSkinButtonAddwy);
            break;
        case Kind::ModifyOwner:
            main->spSkinListViewYZ->selectRow(0);
            nameThenWriteCard(&TModifyzinfoForm::YzName, &TModifyzinfoForm::spSkinButton3,
                              main->ownerPage->spSkinButtonReEdityz);
            break;
        case Kind::ModifyStaffCard:
            main->wuyelv->selectRow(0);
            nameThenWriteCard(&TModifywyForm::wyName, &TModifywyForm::spSkinSpeedButton3,
                              main->propertyPage->spSkinButtonReEditwy);
            break;
        }
    }

    // The names the saved rows hold.
    static QStringList savedNames(Kind kind)
    {
        const bool staff = kind == Kind::AddStaffCard || kind == Kind::ModifyStaffCard;
        QStringList out;
        for (const Record& r : (staff ? DM4->wuyeADO : DM4->yuserADO).findAll())
            out << r.value(staff ? u"持卡人姓名" : u"姓名");
        return out;
    }

    QStringList leftOpen; // the dialogs still open once the operator's clicks were done
};

TEST_P(StopAfterSaveTest, TheStopSaysTheRowStaysStoredAndWhereToMakeTheCard)
{
    const Dialog& dialog = std::get<0>(GetParam());
    const Cause cause = std::get<1>(GetParam());
    rowsFor(dialog.kind);
    open();
    const QString savedBox = QString::fromUtf8(dialog.savedBox);
    const QString stays = QString::fromUtf8(dialog.stays);
    const QString later = QString::fromUtf8(dialog.later);

    // What happens while the operator reads the box that confirms the save.
    std::optional<OtherProgram> other;
    std::optional<Unwritable> unwritable;
    messages.whenShown(savedBox, [&] {
        switch (cause) {
        case Cause::Busy:
        case Cause::HeldExclusively:
            other.emplace(db.path());
            other->hold(cause == Cause::Busy ? OtherProgram::Hold::Write : OtherProgram::Hold::Exclusive);
            break;
        case Cause::ReadOnly:
            unwritable.emplace(db, Unwritable::Way::QueryOnly);
            break;
        case Cause::RefusedSetting:
            DM4->SyssetADO.editFirst([](Record& r) { r.setValue(u"xqno", QStringLiteral("abc")); });
            break;
        case Cause::WrittenRowsRefused:
            DM4->execute(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE INSERT ON CardRecord BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            break;
        }
    });
    saveAndWriteCard(dialog.kind);
    unwritable.reset();
    if (other)
        other->letGo();

    EXPECT_EQ(savedNames(dialog.kind), QStringList{"钱七"});
    EXPECT_TRUE(leftOpen.isEmpty()) << leftOpen.join(u' ').toStdString();
    EXPECT_EQ(DM4->RecordADO.recordCount(), 0);
    EXPECT_EQ(main->ProgressBar1->value(), 0);
    if (cause == Cause::WrittenRowsRefused) {
        EXPECT_EQ(messages.texts(), QStringList{savedBox});
        ASSERT_EQ(messages.errors().size(), 1);
        const QString error = messages.errors().first();
        EXPECT_TRUE(error.startsWith(QStringLiteral("IC卡已写入，但数据库未能更新："))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("没有写卡"))) << error.toStdString();
        EXPECT_FALSE(sim.blocksWritten().empty());
        return;
    }
    EXPECT_TRUE(sim.received().empty());
    switch (cause) {
    case Cause::Busy:
    case Cause::HeldExclusively:
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
        EXPECT_EQ(messages.texts(),
                  (QStringList{savedBox, QStringLiteral("数据库文件 CardDbase.mdb 正被其他程序使用（已被锁定），"
                                                        "本次制卡已停止：没有写卡，%1已保存。请关闭使用该文件的其他"
                                                        "程序（如另一个本系统、备份或数据库查看工具）后，%2。")
                                             .arg(stays, later)}));
        break;
    case Cause::ReadOnly:
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
        EXPECT_EQ(messages.texts(),
                  (QStringList{savedBox, QStringLiteral("数据库文件 CardDbase.mdb (目录 %1) 不能写入，本次制卡已停止："
                                                        "没有写卡，%2已保存。请让本系统能写入该文件和它所在的目录"
                                                        "（检查两者的权限，以及磁盘是否以只读方式挂载）后，%3。")
                                             .arg(db.dir(), stays, later)}));
        break;
    default:
        EXPECT_EQ(messages.texts(), QStringList{savedBox});
        EXPECT_EQ(messages.errors(),
                  QStringList{QStringLiteral("小区编号“abc”无效：须为0到65535之间的整数\n"
                                             "本次制卡已停止：没有写卡，%1已保存。请排除原因后，%2。")
                                  .arg(stays, later)});
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDialogThatSavesThenWrites, StopAfterSaveTest,
                         testing::Combine(testing::ValuesIn(Dialogs),
                                          testing::Values(Cause::Busy, Cause::HeldExclusively, Cause::ReadOnly,
                                                          Cause::RefusedSetting, Cause::WrittenRowsRefused)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + causeName(std::get<1>(info.param));
                         });

} // namespace
