// Typing limits of line edits: how long a text the operator may type, paste, drop or commit from
// an input method, and which characters it may hold. What the operator adds is cut to fit, keeping
// its first allowed characters. The limit binds only the operator: a text the program sets (a
// stored value, a hint) is shown and kept whole, however long, and the operator may still shorten
// it; replacing part of it gives a text within the limit. Lengths count UTF-16 units, and a cut
// never splits a surrogate pair.
//
// A line edit holds one line: in what the operator adds, each line break (LF, CR, CR LF, U+2028,
// U+2029) and each tab becomes one space, and every other control character (U+0000 to U+001F,
// U+007F, U+0080 to U+009F) is left out, before the allowed characters are picked and the text is
// cut to fit.
#pragma once

#include <QString>

class QLineEdit;

// A line edit's own greatest length: a field under no length limit of its own.
inline constexpr int AnyLength = 32767;

// Limits what the operator puts into edit to maxLength units of one line, each one of allowed (any
// character when allowed is empty). Replaces setMaxLength, which would also cut texts set in code.
// Every line edit the operator types into goes through it, those without a limit too (an edit
// under an input mask takes only what its mask admits).
void limitInput(QLineEdit* edit, int maxLength = AnyLength, const QString& allowed = {});

// The digits 0 to 9, for limitInput.
extern const QString DigitChars;

// The text to store from edit: what it holds, within its limit. The text the program set last is
// taken whole. Any other text is made one line as an addition is; one that keeps only characters
// of the set text, in their order (a stored text the operator shortened), stays as it is, and any
// other keeps its allowed characters and those of the set text and is cut to fit. Qt's undo
// history can bring back what the edit refused (a redo after an input method replaced text, then
// a refused paste): that is never stored. An edit without a limit gives its text.
QString limitedText(const QLineEdit& edit);
