// Text put into a line edit the ways an operator puts it there: keys, the clipboard with Ctrl+V,
// and an input method's commit (with the next composition, the preedit, shown behind it).
#pragma once

#include "QStringPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <span>

namespace textinput {

// Where an action puts its text: at the end, at the start, over all, or over length units from
// from (selected with Shift+Right from the start).
struct Place {
    enum Kind { End, Start, All, Part } kind = End;
    int from = 0, length = 0;
};
inline Place at(int from, int length) { return {Place::Part, from, length}; }

inline void moveTo(QLineEdit& edit, Place place)
{
    switch (place.kind) {
    case Place::End:
        QTest::keyClick(&edit, Qt::Key_End);
        break;
    case Place::Start:
        QTest::keyClick(&edit, Qt::Key_Home);
        break;
    case Place::All:
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        break;
    case Place::Part:
        QTest::keyClick(&edit, Qt::Key_Home);
        for (int i = 0; i < place.from; ++i)
            QTest::keyClick(&edit, Qt::Key_Right);
        for (int i = 0; i < place.length; ++i)
            QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
        break;
    }
}

inline void paste(QLineEdit& edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

inline void commit(QLineEdit& edit, const QString& text, const QString& preedit = {})
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(text);
    QApplication::sendEvent(&edit, &event);
}

inline void undo(QLineEdit& edit)
{
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
}
inline void redo(QLineEdit& edit)
{
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// An input method's commit that replaces the character before the cursor.
inline void replaceLast(QLineEdit& edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text, -1, 1);
    QApplication::sendEvent(&edit, &event);
}

// With edit holding one character, the steps by which Qt's undo history brings back what the
// edit refused: an input method replaces the character, undo, redo, a paste of refused, undo,
// redo. A redo after the replacement leaves Qt with a selection that the refused paste undoes
// wrongly, and the last redo puts part of refused into the edit.
inline void bringBackRefused(QLineEdit& edit, const QString& replacement, const QString& refused)
{
    QTest::keyClick(&edit, Qt::Key_End);
    replaceLast(edit, replacement);
    undo(edit);
    redo(edit);
    paste(edit, refused);
    undo(edit);
    redo(edit);
}

// How a table row puts its text in.
enum class By { Typing, Pasting, Committing };

inline const char* name(By by)
{
    return by == By::Typing ? "typed" : by == By::Pasting ? "pasted" : "committed";
}

inline void put(QLineEdit& edit, Place place, By by, const QString& text)
{
    moveTo(edit, place);
    switch (by) {
    case By::Typing:
        QTest::keyClicks(&edit, text);
        break;
    case By::Pasting:
        paste(edit, text);
        break;
    case By::Committing:
        commit(edit, text);
        break;
    }
}

// One row of a dialog's table: the text put into edit, where and how, and what the edit then
// shows and its column stores.
struct FieldInput {
    QLineEdit* edit;
    Place place;
    By by;
    QString added;
    const char* column;
    QString expected;
};

// Clicks into each field in turn, puts its text in and checks what the field shows.
inline void putAll(std::span<const FieldInput> fields)
{
    for (const FieldInput& f : fields) {
        QTest::mouseClick(f.edit, Qt::LeftButton);
        put(*f.edit, f.place, f.by, f.added);
        EXPECT_EQ(f.edit->text(), f.expected) << f.column;
    }
}

} // namespace textinput
