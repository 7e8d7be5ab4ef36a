// The read-card page's usage-record buttons: reading (one port operation at a time), saving and
// clearing the list.
#include "ReaderWindowFixture.h"
#include "FloorControlPage.h"
#include "ReadCardPage.h"
#include "RecordReaderSim.h"
#include "ReportList.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class UsageRecordButtonsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // SetUp runs before each test's open(). The config maps COM4 to the record simulator's
        // path, and the settings row selects COM4, so the page's reads reach that simulator.
        LocalConfig::setValue(QStringLiteral("ports/COM4"), records.path());
        DM4->SyssetADO.editFirst([](Record& row) { row.setValue(u"ComPort", QStringLiteral("COM4")); });
        RecordReaderSim::Block b;
        // Every byte after the five record bytes copied in below stays 0xFF.
        b.fill(0xFF);
        const std::uint8_t rec[5] = {0x39, 0x30, 0x25, 0x23, 0x9E}; // card 12345, 18-05-04 14:30
        std::copy(rec, rec + 5, b.begin());
        // Blocks 1 and 2 hold the same record, so one full read appends two equal rows.
        records.setBlock(1, b);
        records.setBlock(2, b);
    }
    TReadCardPage& page() { return *main->readCardPage; }
    ReportModel& list() { return page().RecordListView->items(); }
    QShortcut* hotKey() { return main->findChild<QShortcut*>(QStringLiteral("MyHotKey")); }

    RecordReaderSim records;
};

// A read appends rows, and the clear button empties the list only when the confirmation is
// answered Yes.
TEST_F(UsageRecordButtonsTest, ReadingAppendsAndTheClearQuestionOnlyClearsOnYes)
{
    open();
    QTest::mouseClick(page().spSkinButton19, Qt::LeftButton);
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(u'\n').toStdString();
    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().row(0), (QStringList{"18-05-04 ", "14:30", "12345", ""}));
    EXPECT_TRUE(page().iccontent->toPlainText().endsWith(QStringLiteral("使用记录读取完毕！")));
    EXPECT_EQ(main->ProgressBar1->value(), 100);
    // A second read adds its two rows to the two already shown, giving 4.
    QTest::mouseClick(page().spSkinButton19, Qt::LeftButton);
    EXPECT_EQ(list().rowCount(), 4); // the list is not cleared first

    // messages.answer sets the reply the next question box returns. With mrNo the list keeps its
    // four rows.
    messages.answer(mrNo);
    QTest::mouseClick(page().spSkinButton18, Qt::LeftButton);
    EXPECT_EQ(messages.last().text, QStringLiteral("请确定使用记录已经保存,点击确认清空?"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.last().buttons, unsigned(mbYesNo));
    EXPECT_EQ(list().rowCount(), 4);
    messages.answer(mrYes);
    QTest::mouseClick(page().spSkinButton18, Qt::LeftButton);
    EXPECT_EQ(list().rowCount(), 0);
}

TEST_F(UsageRecordButtonsTest, SavingWritesTheListInGbk)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    open();
    // The save writes into the current directory. So it is switched to a temporary directory and
    // switched back right after the click, before any assertion can stop the test.
    QDir::setCurrent(dir.path());
    list().addRow({"18-05-04 ", "14:30", "12345", "张三"});
    QTest::mouseClick(page().spSkinButton16, Qt::LeftButton);
    QDir::setCurrent(previous);
    EXPECT_EQ(messages.texts(), QStringList{"使用记录保存完成!"});
    QFile f(dir.filePath(QStringLiteral("使用记录2026-12-13 163005.xls")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header and the row are tab-separated, end in CRLF and are GBK-encoded.
    EXPECT_EQ(f.readAll(), QByteArray("\xC8\xD5\xC6\xDA\t\xCA\xB1\xBC\xE4\t\xBF\xA8\xBA\xC5\t\xD0\xD5\xC3\xFB\r\n"
                                      "18-05-04 \t14:30\t12345\t\xD5\xC5\xC8\xFD\r\n"));
}

TEST_F(UsageRecordButtonsTest, NoSecondPortOperationWhileReading)
{
    open();
    sim.insertCard(SimCard{});
    bool checked = false;
    // The zero-delay timer fires while the click's read is running and the port is held. It checks
    // that the tabs, the buttons, the floor page and the hot key are disabled. `checked` proves it
    // ran.
    QTimer::singleShot(0, main.get(), [&] {
        checked = true;
        EXPECT_FALSE(main->mpc->tabBar()->isEnabled());
        EXPECT_FALSE(page().spSkinButton19->isEnabled());
        EXPECT_FALSE(page().spSkinButton16->isEnabled());
        EXPECT_FALSE(page().spSkinButton18->isEnabled());
        EXPECT_FALSE(main->floorControlPage->isEnabled());
        ASSERT_TRUE(hotKey());
        EXPECT_FALSE(hotKey()->isEnabled());
        // Whatever still reaches the serial unit finds the port held.
        EXPECT_EQ(OpenCom(1), ComNotOpened);
    });
    QTest::mouseClick(page().spSkinButton19, Qt::LeftButton);
    EXPECT_TRUE(checked);
    // The inserted card gets no command, because the read went only to the record simulator.
    EXPECT_TRUE(sim.received().empty());
    EXPECT_TRUE(main->mpc->tabBar()->isEnabled());
    EXPECT_TRUE(page().spSkinButton19->isEnabled());
    EXPECT_TRUE(main->floorControlPage->isEnabled());
    EXPECT_TRUE(hotKey()->isEnabled());
    EXPECT_EQ(list().rowCount(), 2);
}

TEST_F(UsageRecordButtonsTest, ClosingTheWindowStopsTheReadingAfterTheCurrentBlock)
{
    open();
    // Closing the window during the read lets block 1 finish but stops before block 2. That leaves
    // one row and the incomplete-read text, with the port closed and released.
    QTimer::singleShot(0, main.get(), [&] { main->close(); });
    QTest::mouseClick(page().spSkinButton19, Qt::LeftButton);
    const QString memo = page().iccontent->toPlainText();
    EXPECT_TRUE(memo.contains(QStringLiteral("正在读取第1块 ")));
    EXPECT_FALSE(memo.contains(QStringLiteral("正在读取第2块 ")));
    EXPECT_TRUE(memo.endsWith(QStringLiteral("使用记录读取不完全！")));
    EXPECT_FALSE(ComIsOpen());
    EXPECT_FALSE(ComIsHeld());
    EXPECT_EQ(list().rowCount(), 1);
}

} // namespace
