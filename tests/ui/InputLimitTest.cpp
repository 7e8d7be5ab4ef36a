// Typing limits of line edits, driven by the keyboard and the clipboard: they bind what the
// operator types or pastes, never a text the program set.
#include "InputLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void typeAtEnd(QLineEdit& edit, const QString& keys)
{
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, keys);
}

void paste(QLineEdit& edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

TEST(InputLimitTest, TypedAndPastedTextStopsAtTheLimitAndTheAllowedCharacters)
{
    QLineEdit edit;
    limitInput(&edit, 4, DigitChars);
    typeAtEnd(edit, QStringLiteral("12a3456"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    paste(edit, QStringLiteral("9x"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    paste(edit, QStringLiteral("987"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    paste(edit, QStringLiteral("98"));
    EXPECT_EQ(edit.text(), QStringLiteral("1298"));
    EXPECT_TRUE(edit.hasAcceptableInput());

    QLineEdit free;
    limitInput(&free, 3);
    typeAtEnd(free, QStringLiteral("a bcd"));
    EXPECT_EQ(free.text(), QStringLiteral("a b"));
}

// A text set in code (a stored value, a hint) may be longer than the limit or hold other
// characters: it is shown whole, the operator may shorten or replace it, but not lengthen it.
TEST(InputLimitTest, ATextSetInCodeIsKeptWholeAndCanOnlyBeShortened)
{
    struct Case {
        int limit;
        QString allowed, stored;
    };
    const Case cases[] = {
        {30, {}, QStringLiteral("名").repeated(32)},
        {4, DigitChars, QStringLiteral("65535")},
        {5, DigitChars, QStringLiteral("1-65000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QLineEdit edit;
        limitInput(&edit, c.limit, c.allowed);
        edit.setText(c.stored);
        EXPECT_EQ(edit.text(), c.stored);
        EXPECT_TRUE(edit.hasAcceptableInput());

        typeAtEnd(edit, QStringLiteral("7"));
        paste(edit, QStringLiteral("7"));
        EXPECT_EQ(edit.text(), c.stored);

        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text(), c.stored.chopped(1));
        typeAtEnd(edit, QStringLiteral("7"));
        EXPECT_EQ(edit.text(), c.stored.chopped(1)) << "still longer than the limit";
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        EXPECT_EQ(edit.text(), c.stored.mid(1).chopped(1));

        // Undone back to the text as it was set, it is that text again, and still only shortens.
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), c.stored);
        typeAtEnd(edit, QStringLiteral("7"));
        EXPECT_EQ(edit.text(), c.stored);

        // Replaced as a whole, the new text is typed and so limited.
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("123456789"));
        EXPECT_EQ(edit.text(), QStringLiteral("123456789").left(c.limit));
        EXPECT_TRUE(edit.hasAcceptableInput());
    }
}

} // namespace
