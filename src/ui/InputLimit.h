// Typing limits of line edits: how long a text the operator may type or paste and which
// characters it may hold. The limit binds only the operator: a text the program sets (a stored
// value, a hint) is shown and kept whole, however long, and the operator may still shorten it.
#pragma once

#include <QString>

class QLineEdit;

// Limits what is typed or pasted into edit to maxLength characters, each one of allowed (any
// character when allowed is empty). Replaces setMaxLength, which would also cut texts set in code.
void limitInput(QLineEdit* edit, int maxLength, const QString& allowed = {});

// The digits 0 to 9, for limitInput.
extern const QString DigitChars;
