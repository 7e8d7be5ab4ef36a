// The factory-settings dialog: what it shows, what it stores and the values it refuses.
#include "DataModule.h"
#include "Forms.h"
#include "LoginSession.h"
#include "MainUnit.h"
#include "OpenMainForm.h"
#include "QStringPrinter.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessages.h"
#include "SupperSet.h"
#include "TempDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh database whose settings row is seeded first, then opens the main window
// with scripted message boxes and dialogs, and drives the factory-settings dialog through
// viaHotKey.
class SupperSetTest : public ::testing::Test {
protected:
    // The seeded row gives the dialog known values; the password "secret" lets tests tell a hidden
    // but untouched password from a changed one.
    void SetUp() override
    {
        LoginUserName = "op";
        LoginUserRight = "0"; // every account may open it
        db.dm().SyssetADO.editFirst([](Record& r) {
            r.setValue(u"xqno", "1");
            r.setValue(u"sSec", "1");
            r.setValue(u"eSec", "5");
            r.setValue(u"sysp", "secret");
        });
    }
    void TearDown() override { main.reset(); }
    TSupperSet& open()
    {
        // Must run before viaHotKey, which goes through main; the returned dialog is the SupperSet
        // instance the main window opens.
        main = openMainForm(messages, dialogs);
        return *SupperSet;
    }
    // Opens the dialog through Alt+F8 and runs step on it.
    void viaHotKey(const std::function<void(TSupperSet&)>& step)
    {
        // The result is read before hide so the caller gets the dialog's accept or reject; hiding
        // leaves the same instance closed for the next call.
        dialogs.then([step](QDialog& d) {
            d.show();
            step(static_cast<TSupperSet&>(d));
            const int result = d.result();
            d.hide();
            return result;
        });
        main->openFactorySettings();
    }
    // Reads the first settings row, so it presumes the table has one.
    QString stored(const char* column) { return db.dm().SyssetADO.findFirst()->value(QString::fromLatin1(column)); }

    TempDatabase db;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> main;
};

TEST_F(SupperSetTest, ShowsTheRowWithoutThePasswordAndKeepsAnUntouchedPassword)
{
    TSupperSet& d = open();
    EXPECT_EQ(d.windowTitle(), "出厂设置");
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    viaHotKey([](TSupperSet& s) {
        EXPECT_EQ(s.xiaoquhao->text(), "1");
        EXPECT_EQ(s.kaishishanqu->text(), "1");
        EXPECT_EQ(s.jiezhishanqu->text(), "5");
        // The dialog shows six asterisks in place of the stored password text.
        EXPECT_EQ(s.mimabiaoshi->text(), "******");
        s.xiaoquhao->setText("258");
        s.spSkinButton1->click();
    });
    EXPECT_EQ(stored("xqno"), "258");
    EXPECT_EQ(stored("sSec"), "1");
    EXPECT_EQ(stored("eSec"), "5");
    EXPECT_EQ(stored("sysp"), "secret");
    EXPECT_TRUE(messages.shown().isEmpty());

    viaHotKey([](TSupperSet& s) {
        s.mimabiaoshi->setText("other");
        s.kaishishanqu->setText("2");
        // Cancelling discards both the new password and the new start sector, as the two checks
        // below show.
        s.spSkinButton2->click(); // 取消
    });
    EXPECT_EQ(stored("sysp"), "secret");
    EXPECT_EQ(stored("sSec"), "1");
    viaHotKey([](TSupperSet& s) {
        s.mimabiaoshi->setText("other");
        s.spSkinButton1->click();
    });
    EXPECT_EQ(stored("sysp"), "other");
}

TEST_F(SupperSetTest, RefusesValuesTheCardsCannotUse)
{
    const QString community = "小区编号必须是0-65535之间的整数!";
    const QString sectors = "开始扇区和截止扇区必须是1-15之间的整数，开始扇区不能大于截止扇区，且最多5个扇区!";
    // Each case sets 小区编号, start sector and end sector. An empty message means the values are
    // stored and the dialog closes. Otherwise one 提示 box shows that message and the dialog stays
    // open. For example, 11 to 15 passes as five sectors, while 1 to 6 is refused as six.
    const struct {
        const char* xqno;
        const char* first;
        const char* last;
        QString message; // empty: stored
    } cases[] = {
        {"0", "1", "5", {}},          {"65535", "11", "15", {}}, {"7", "3", "3", {}},
        {"65536", "1", "5", community}, {"-1", "1", "5", community}, {"", "1", "5", community},
        {" 1", "1", "5", community},  {"1.5", "1", "5", community}, {"1", "0", "4", sectors},
        {"1", "2", "16", sectors},    {"1", "5", "4", sectors},   {"1", "1", "6", sectors},
        {"1", "a", "5", sectors},     {"1", "1", "", sectors},
    };
    open();
    for (const auto& c : cases) {
        messages.clear();
        // Taken inside step, because viaHotKey hides the dialog once step returns.
        bool visible = false;
        viaHotKey([&](TSupperSet& s) {
            s.xiaoquhao->setText(QString::fromUtf8(c.xqno));
            s.kaishishanqu->setText(QString::fromUtf8(c.first));
            s.jiezhishanqu->setText(QString::fromUtf8(c.last));
            s.spSkinButton1->click();
            visible = s.isVisible();
        });
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty()) << c.xqno << "/" << c.first << "/" << c.last;
            EXPECT_EQ(stored("xqno"), QString::fromUtf8(c.xqno));
            EXPECT_FALSE(visible);
        } else {
            ASSERT_EQ(messages.shown().size(), 1) << c.xqno << "/" << c.first << "/" << c.last;
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(messages.last().caption, "提示");
            EXPECT_TRUE(visible); // the dialog stays open
            // The last accepted case left "7" stored, and no refused case uses "7", so an
            // unchanged row always differs from the refused xqno.
            EXPECT_NE(stored("xqno"), QString::fromUtf8(c.xqno));
        }
    }
}

TEST_F(SupperSetTest, AnEmptyTableGetsItsRow)
{
    // Removes the settings row, so the dialog opens with nothing to show or edit.
    QSqlQuery(QSqlDatabase::database(db.dm().connectionName())).exec("DELETE FROM config");
    open();
    viaHotKey([](TSupperSet& s) {
        EXPECT_EQ(s.xiaoquhao->text(), "xiaoquhao"); // the edits keep their own names
        EXPECT_EQ(s.mimabiaoshi->text(), "mimabiaoshi");
        // Saving the untouched name texts is refused by the 小区编号 check. The filled-in values are
        // then stored in one new row.
        s.spSkinButton1->click();
        s.xiaoquhao->setText("9");
        s.kaishishanqu->setText("2");
        s.jiezhishanqu->setText("4");
        s.mimabiaoshi->setText("pw");
        s.spSkinButton1->click();
    });
    EXPECT_EQ(messages.texts(), QStringList{"小区编号必须是0-65535之间的整数!"});
    ASSERT_EQ(db.dm().SyssetADO.recordCount(), 1);
    EXPECT_EQ(stored("xqno"), "9");
    EXPECT_EQ(stored("sSec"), "2");
    EXPECT_EQ(stored("eSec"), "4");
    EXPECT_EQ(stored("sysp"), "pw");
}

} // namespace
