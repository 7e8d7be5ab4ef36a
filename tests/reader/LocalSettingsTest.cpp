// Local settings between the settings row and the main window.
#include "DataModule.h"
#include "LocalSettings.h"
#include "ScriptedMessages.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

TEST(LocalSettingsTest, LoadGivesPortAndSwitches)
{
    TempDatabase db;
    struct Case {
        const char* port;
        const char* property;
        const char* owner;
        bool sx1, sx2;
    };
    // Three rows: the first gives both switches true; in the third, "1" and "11 " (note the
    // trailing space) give false, so the switches depend on the exact stored text, with no
    // trimming or numeric reading. The second row shows an empty port being loaded as it is.
    for (const Case& c : std::vector<Case>{{"COM3", "01", "11", true, true},
                                           {"", "FF", "02", false, false},
                                           {"COM12", "1", "11 ", false, false}}) {
        SCOPED_TRACE(c.port);
        // Each pass edits the first config row in place and then loads it, so a case sees only its
        // own values.
        DM4->SyssetADO.editFirst([&](Record& row) {
            row.setValue(u"ComPort", QString::fromUtf8(c.port));
            row.setValue(u"物业安全级别", QString::fromUtf8(c.property));
            row.setValue(u"业主安全级别", QString::fromUtf8(c.owner));
        });
        const auto s = LoadLocalSet();
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->comPort, QString::fromUtf8(c.port));
        EXPECT_EQ(s->sx1, c.sx1);
        EXPECT_EQ(s->sx2, c.sx2);
        // The caption is the fixed prefix followed by the stored port, even when that port is
        // empty.
        EXPECT_EQ(ComStatusCaption(s->comPort), QStringLiteral("COM口：") + QString::fromUtf8(c.port));
    }
    // With no config row at all, loading yields no settings rather than defaults.
    DM4->execute(QStringLiteral("delete from config"));
    EXPECT_FALSE(LoadLocalSet().has_value());
}

TEST(LocalSettingsTest, SaveStoresThePortEvenEmptyAndConfirms)
{
    TempDatabase db;
    ScriptedMessages messages;
    MessageBoxes spsm1(messages);
    // Only the port is written: the rest of the row keeps its fixture values.
    SaveLocalSet({QStringLiteral("COM7")}, spsm1);
    EXPECT_EQ(DM4->SyssetADO.findFirst()->value(u"ComPort"), QStringLiteral("COM7"));
    EXPECT_EQ(DM4->SyssetADO.findFirst()->value(u"xqno"), QStringLiteral("1")); // the rest untouched
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("保存参数成功！"));
    EXPECT_EQ(messages.last().caption, std::optional<QString>(QStringLiteral("信息提示")));
    EXPECT_EQ(messages.last().type, MsgType::Information);
    EXPECT_EQ(messages.last().buttons, MsgButtons(mbOK));

    // An empty port is stored as an empty string rather than skipped, and it is still confirmed,
    // which makes two messages in all.
    SaveLocalSet({}, spsm1);
    EXPECT_EQ(DM4->SyssetADO.findFirst()->value(u"ComPort"), QString());
    EXPECT_EQ(messages.shown().size(), 2);
}
