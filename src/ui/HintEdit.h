// A plain edit that shows a hint as its text: a press clears the hint, leaving an empty edit
// puts it back. The text is what it shows, hint included.
#pragma once

#include <QLineEdit>

class HintEdit : public QLineEdit {
    Q_OBJECT
public:
    HintEdit(const QString& objectName, const QString& hint, QWidget* parent = nullptr);
    const QString& hint() const { return m_hint; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_hint;
};
