// Typing limits of line edits, driven by the keyboard, the clipboard and an input method: what the
// operator adds is made one line and cut to fit, a text the program set is kept whole.
#include "InputLimit.h"
#include "EscapedText.h"
#include "QStringPrinter.h"
#include "TextInput.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace textinput;

const QString Smile = QStringLiteral("\U0001F600"); // one character, two UTF-16 units

// One row of a table: an edit's limit and characters, the text set in it in code, where and how
// the operator adds a text, and what the edit then holds.
struct Addition {
    int limit;
    QString allowed, before;
    Place place;
    By by;
    QString added, expected;
};

void check(std::span<const Addition> cases)
{
    for (const Addition& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\" into \"%3\", limit %4")
                         .arg(QString::fromLatin1(name(c.by)), c.added, c.before)
                         .arg(c.limit)
                         .toStdString());
        QLineEdit edit;
        limitInput(&edit, c.limit, c.allowed);
        edit.setText(c.before);
        put(edit, c.place, c.by, c.added);
        EXPECT_EQ(edit.text(), c.expected);
        EXPECT_TRUE(edit.hasAcceptableInput());
    }
}

// What an operator's text leaves in an edit holding a text set in code: the added text keeps its
// first allowed characters that fit, the text set in code is not cut by an addition, and an edit
// that replaces part of an over-long text gives a text within the limit.
TEST(InputLimitTest, AddedTextKeepsItsFirstAllowedCharactersThatFit)
{
    const QString sixteen = QStringLiteral("1234567890123456");
    const Addition cases[] = {
        {4, DigitChars, "12", {}, By::Pasting, "987", "1298"},
        {4, DigitChars, "12", {Place::Start}, By::Pasting, "3456", "3412"},
        {4, DigitChars, "1", {}, By::Pasting, "9x8-7 6", "1987"},
        {4, DigitChars, "12", {Place::All}, By::Pasting, "ab", "12"}, // nothing allowed: the selection stays
        {4, DigitChars, "12", {}, By::Typing, "3a45", "1234"},
        {4, DigitChars, "1234", {}, By::Typing, "5", "1234"},
        {4, DigitChars, "1234", at(1, 2), By::Pasting, "98765", "1984"},
        {30, {}, "", {}, By::Pasting, QStringLiteral("名").repeated(35), QStringLiteral("名").repeated(30)},
        {3, {}, "a", {}, By::Pasting, Smile + Smile, "a" + Smile},
        {4, {}, "ab", {}, By::Pasting, "c" + Smile + "d", "abc"}, // the pair is not cut in half
        {2, {}, "a", {}, By::Committing, Smile, "a"},
        // Over a stored text longer than the limit.
        {5, DigitChars, sixteen, {}, By::Pasting, "7", sixteen},
        {5, DigitChars, sixteen, {Place::All}, By::Pasting, "987654321098765", "98765"},
        {5, DigitChars, sixteen, {Place::All}, By::Typing, "7", "7"},
        {5, DigitChars, sixteen, {Place::All}, By::Committing, "98765432", "98765"},
        {5, DigitChars, sixteen, at(0, 13), By::Pasting, "987", "98456"},
        {5, DigitChars, sixteen, at(0, 3), By::Pasting, "99", "99456"},
        {5, {}, "ABCDEFGH", at(1, 2), By::Committing, "xy", "AxyDE"},
        {5, {}, "ABCDEFGH", at(6, 1), By::Typing, "x", "ABCDE"},
        {4, DigitChars, "1-65000", {Place::All}, By::Pasting, "65001", "6500"},
        // An input method's commit.
        {5, {}, "ab", {}, By::Committing, "123456789", "ab123"},
        {4, DigitChars, "1", {}, By::Committing, QStringLiteral("２3a45"), "1345"},
        {4, DigitChars, "1234", {}, By::Committing, "5", "1234"},
    };
    check(cases);
}

// A line edit holds one line: in what the operator adds, a line break (CR LF once) or a tab becomes
// one space and other control characters are left out; then the allowed characters are picked and
// the rest is cut to fit. A text set in code keeps whatever it holds.
TEST(InputLimitTest, AddedTextIsOneLine)
{
    const QString nameWithBreak = QStringLiteral("C栋\n3号梯");
    const Addition cases[] = {
        {40, {}, "", {}, By::Pasting, nameWithBreak, QStringLiteral("C栋 3号梯")},
        {40, {}, "", {}, By::Committing, nameWithBreak, QStringLiteral("C栋 3号梯")},
        {AnyLength, {}, "", {}, By::Pasting, "a\r\nb\rc\n", "a b c "},
        {AnyLength, {}, "", {}, By::Committing, "a\r\n\r\nb\tc", "a  b c"},
        {AnyLength, {}, "", {}, By::Pasting, QStringLiteral("a\u2028b\u2029c"), "a b c"},
        {AnyLength, {}, "", {}, By::Pasting, QString::fromUtf16(u"a\v\f\x1b\0\x7f" u"b\u0085\u009b" u"c", 10),
         "abc"},
        {AnyLength, {}, "", {}, By::Committing, QStringLiteral("\x1b[2J甲\x07"), QStringLiteral("[2J甲")},
        {AnyLength, {}, "", {}, By::Typing, "a\tb\rc", "abc"}, // Tab and Return type nothing
        {AnyLength, {}, "AB", at(1, 0), By::Pasting, "x\ty", "Ax yB"},
        // Nothing to add: the selection stays.
        {AnyLength, {}, "ab", {Place::All}, By::Pasting, "\x1b\x07", "ab"},
        // Made one line first, then cut: CR LF takes one unit, and a pair is not cut in half.
        {5, {}, "ab", {}, By::Pasting, "\r\ncdef", "ab cd"},
        {3, {}, "a", {}, By::Committing, "\n" + Smile, "a "},
        // Digits only: a break or a tab between digits leaves the digits.
        {4, DigitChars, "", {}, By::Pasting, "12\r\n34\t5", "1234"},
        {4, DigitChars, "9", {}, By::Committing, "1\n2", "912"},
        {4, DigitChars, "", {}, By::Typing, "1\t2\r3", "123"},
        // A stored text keeps its line break; only what is added is made one line.
        {AnyLength, {}, nameWithBreak, {}, By::Pasting, "\t甲", nameWithBreak + QStringLiteral(" 甲")},
        {AnyLength, {}, nameWithBreak, {}, By::Committing, "\r\n", nameWithBreak + " "},
    };
    check(cases);
}

// A text set in code (a stored value, a hint) may be longer than the limit or hold other
// characters: it is shown whole, the operator may shorten it, but not lengthen it.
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
        {2, {}, Smile + Smile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QLineEdit edit;
        limitInput(&edit, c.limit, c.allowed);
        edit.setText(c.stored);
        EXPECT_EQ(edit.text(), c.stored);
        EXPECT_TRUE(edit.hasAcceptableInput());

        put(edit, {}, By::Typing, QStringLiteral("7"));
        put(edit, {}, By::Pasting, QStringLiteral("7"));
        put(edit, {}, By::Committing, QStringLiteral("7"));
        EXPECT_EQ(edit.text(), c.stored);

        // Backspace and Delete take a whole character, however long the text.
        const qsizetype last = c.stored.back().isLowSurrogate() ? 2 : 1;
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text(), c.stored.chopped(last));
        put(edit, {}, By::Typing, QStringLiteral("7"));
        EXPECT_EQ(edit.text(), c.stored.chopped(last)) << "still longer than the limit";
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        const qsizetype first = c.stored.front().isHighSurrogate() ? 2 : 1;
        EXPECT_EQ(edit.text(), c.stored.mid(first).chopped(last));

        // Undone back to the text as it was set, it is that text again, and still only shortens.
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), c.stored);
        put(edit, {}, By::Typing, QStringLiteral("7"));
        EXPECT_EQ(edit.text(), c.stored);

        // Replaced as a whole, the new text is typed and so limited.
        put(edit, {Place::All}, By::Typing, QStringLiteral("123456789"));
        EXPECT_EQ(edit.text(), QStringLiteral("123456789").left(c.limit));
        EXPECT_TRUE(edit.hasAcceptableInput());
    }
}

// Undo and redo go back to the texts the edit held, however long: bringing back a deleted part of
// a stored text is no addition to refuse, and typing after it is still limited.
TEST(InputLimitTest, UndoAndRedoGoBackToTheTextsTheEditHeldAndTypingStaysLimited)
{
    const QString stored = QStringLiteral("名").repeated(32);
    QLineEdit edit;
    limitInput(&edit, 30);
    edit.setText(stored);
    const auto step = [&edit](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&edit, key, modifiers);
        // A cursor move ends the undo step.
        QTest::keyClick(&edit, Qt::Key_Left);
        QTest::keyClick(&edit, Qt::Key_End);
    };
    const auto typeSeven = [&edit] {
        const QString before = edit.text();
        put(edit, {}, By::Typing, QStringLiteral("7"));
        EXPECT_EQ(edit.text(), before) << "no room for a typed character";
    };
    step(Qt::Key_Backspace);
    step(Qt::Key_Backspace);
    ASSERT_EQ(edit.text(), stored.left(30));
    step(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), stored.left(31));
    typeSeven();
    step(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), stored);
    step(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), stored.left(31));
    typeSeven();
    EXPECT_TRUE(edit.hasAcceptableInput());

    // An input method's commit that was cut can be undone like any other step.
    edit.clear();
    step(Qt::Key_A);
    commit(edit, QStringLiteral("c").repeated(40));
    EXPECT_EQ(edit.text(), "a" + QStringLiteral("c").repeated(29));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
}

// An input method's commit that does not fit is cut before the edit takes it: the composition
// that comes with it stands right behind the kept text, as it would in an edit with room, and
// when it is committed in turn, nothing of it fits.
TEST(InputLimitTest, TheCompositionBehindACutCommitStandsRightBehindTheKeptText)
{
    QLineEdit limited, free;
    limitInput(&limited, 5);
    for (QLineEdit* edit : {&limited, &free}) {
        edit->resize(300, edit->sizeHint().height());
        put(*edit, {}, By::Typing, QStringLiteral("ab"));
    }
    commit(limited, QStringLiteral("123456789"), QStringLiteral("xy"));
    commit(free, QStringLiteral("123"), QStringLiteral("xy"));
    EXPECT_EQ(limited.text(), QStringLiteral("ab123"));
    EXPECT_EQ(limited.cursorPosition(), 5);
    EXPECT_EQ(limited.grab().toImage(), free.grab().toImage());

    commit(limited, QStringLiteral("xy"));
    EXPECT_EQ(limited.text(), QStringLiteral("ab123"));
}

// What is stored from an edit obeys its rule whatever the edit went through: the text the program
// set is taken whole, a stored text the operator only shortened stays as shown, anything else is
// one line of allowed characters that fits. Qt's undo history can bring back what the validator
// refused: a redo after an input method replaced a character leaves Qt with a selection that a
// refused paste then undoes wrongly, and undo and redo restore the refused characters.
TEST(InputLimitTest, TheStoredTextObeysTheRuleWhateverTheEditWentThrough)
{
    const QString refused = QStringLiteral("\t\u0080");
    const struct {
        const char* what;
        int limit;
        QString allowed, set;
        std::function<void(QLineEdit&)> steps;
        QString stored;
    } cases[] = {
        {"an input method's replacement undone and redone, then a paste", 1, DigitChars, "5",
         [&](QLineEdit& e) { bringBackRefused(e, QStringLiteral("7"), refused); }, ""},
        {"the same without a digit limit",
         1,
         {},
         "5",
         [](QLineEdit& e) { bringBackRefused(e, QStringLiteral("7"), QStringLiteral("\u0080\u0081")); },
         ""},
        {"a paste behind a composition that outlived the text", 1, DigitChars, "",
         [&](QLineEdit& e) {
             commit(e, QStringLiteral("9"), QStringLiteral("q"));
             QTest::keyClick(&e, Qt::Key_Backspace);
             QTest::keyClick(&e, Qt::Key_Left);
             paste(e, refused);
         },
         ""},
        {"a stored text left alone", 4, {}, "C栋\n3号梯", [](QLineEdit&) {}, "C栋\n3号梯"},
        {"a stored text added to",
         AnyLength,
         {},
         "C栋\r\n3号梯",
         [](QLineEdit& e) { put(e, {}, By::Pasting, QStringLiteral("\t甲")); },
         "C栋 3号梯 甲"},
        {"a stored text shortened", 4, DigitChars, "12a45",
         [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, "12a4"},
        {"part of a stored text replaced", 4, DigitChars, "12a45",
         [](QLineEdit& e) { put(e, at(0, 1), By::Typing, "9"); }, "92a4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit edit;
        limitInput(&edit, c.limit, c.allowed);
        edit.setText(c.set);
        c.steps(edit);
        EXPECT_EQ(limitedText(edit), c.stored) << "holds " << escapedText(edit.text()).toStdString();
    }
}

} // namespace
