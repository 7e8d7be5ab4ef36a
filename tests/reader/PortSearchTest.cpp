// The reader port search over a port map of several simulated ports.
#include "LocalConfig.h"
#include "PortSearch.h"
#include "ReaderCommands.h"
#include "ReaderTestSupport.h"

using PortSearchTest = ReaderTest;

// The default poll spacing: a reader that answers must not miss its wait on a loaded machine.
TEST_F(PortSearchTest, TheAnsweringPortIsSelected)
{
    ScriptedDevice quiet1, quiet5;
    mapPort(1, quiet1.path());
    mapPort(5, quiet5.path()); // COM3 is the reader (fixture)
    mapPort(12, db.dir() + QStringLiteral("/gone"));

    PortSearchResult r = Testallserial();
    EXPECT_TRUE(r.listed);
    EXPECT_EQ(r.items, (QStringList{"COM1", "COM3", "COM5", "COM12"}));
    EXPECT_EQ(r.selectedIndex, 1);
    EXPECT_EQ(r.caption, std::optional<QString>(QStringLiteral("读写器连接的串口：COM3")));
    EXPECT_FALSE(ComIsOpen());

    // Twice in a row: the same items, not doubled.
    EXPECT_EQ(Testallserial().items, r.items);
}

TEST_F(PortSearchTest, LastAnsweringPortWinsAndSilenceSelectsNothing)
{
    CardReaderSim second;
    mapPort(1, second.path());
    PortSearchResult r = Testallserial();
    EXPECT_EQ(r.items, (QStringList{"COM1", "COM3"}));
    EXPECT_EQ(r.selectedIndex, 1);
    EXPECT_EQ(r.caption, std::optional<QString>(QStringLiteral("读写器连接的串口：COM3")));

    // A reply of 5 bytes or fewer is not a reader.
    sim->setFaults({.shortCmd = 0x14, .shortLength = 5});
    r = Testallserial();
    EXPECT_EQ(r.selectedIndex, 0);
    EXPECT_EQ(r.caption, std::optional<QString>(QStringLiteral("读写器连接的串口：COM1")));

    // Nor is a line that delivers only zero bytes.
    sim->setFaults({.zeroStream = true});
    r = Testallserial();
    EXPECT_EQ(r.selectedIndex, 0);

    second.setFaults({.silent = true});
    r = Testallserial();
    EXPECT_EQ(r.items, (QStringList{"COM1", "COM3"}));
    EXPECT_EQ(r.selectedIndex, -1);
    EXPECT_EQ(r.caption, std::optional<QString>(QString())); // cleared
}
