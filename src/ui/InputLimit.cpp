#include "InputLimit.h"

#include <QLineEdit>
#include <QValidator>

const QString DigitChars = QStringLiteral("0123456789");

namespace {

// QLineEdit asks the validator about the text a key, a paste or a drop would leave, and undoes
// the change when it is Invalid. Refusing every text over the limit would lock a longer stored
// text: not even a deletion could be made. So a change is measured against the text before it:
// it may not make an over-long text longer nor add a character that is not allowed.
class InputLimitValidator : public QValidator {
public:
    InputLimitValidator(QLineEdit* edit, int maxLength, QString allowed)
        : QValidator(edit), m_edit(edit), m_max(maxLength), m_allowed(std::move(allowed)),
          m_before(edit->text())
    {
        // Called after each accepted change and each setText, so m_before is the text a change starts from.
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString& text) { m_before = text; });
    }

    State validate(QString& input, int&) const override
    {
        // setText empties the undo history before the validator sees the new text: a text with
        // nothing to undo was set by the program (or is that text again, undone back to it).
        if (!m_edit->isUndoAvailable())
            return Acceptable;
        if (input.size() > m_max && input.size() > m_before.size())
            return Invalid;
        if (refused(input) > refused(m_before))
            return Invalid;
        return Acceptable;
    }

private:
    qsizetype refused(const QString& text) const
    {
        if (m_allowed.isEmpty())
            return 0;
        qsizetype n = 0;
        for (QChar c : text)
            n += m_allowed.contains(c) ? 0 : 1;
        return n;
    }

    QLineEdit* m_edit;
    int m_max;
    QString m_allowed;
    QString m_before;
};

} // namespace

void limitInput(QLineEdit* edit, int maxLength, const QString& allowed)
{
    edit->setValidator(new InputLimitValidator(edit, maxLength, allowed));
}
