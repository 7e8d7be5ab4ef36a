// Typing limits of line edits: how long a text the operator may type, paste, drop or commit from
// an input method, and which characters it may hold. What the operator adds is cut to fit, keeping
// its first allowed characters. The limit binds only the operator: a text the program sets (a
// stored value, a hint) is shown and kept whole, however long, and the operator may still shorten
// it; replacing part of it gives a text within the limit. Lengths count UTF-16 units, and a cut
// never splits a surrogate pair.
#pragma once

#include <QString>

class QLineEdit;

// Limits what the operator puts into edit to maxLength units, each one of allowed (any character
// when allowed is empty). Replaces setMaxLength, which would also cut texts set in code.
void limitInput(QLineEdit* edit, int maxLength, const QString& allowed = {});

// The digits 0 to 9, for limitInput.
extern const QString DigitChars;
