// A titled panel that rolls up to its title bar and back when the title is double-clicked.
#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

class RollPanel : public QFrame {
    Q_OBJECT
public:
    RollPanel(const QString& objectName, const QString& title, QWidget* parent = nullptr);

    QWidget* body() { return m_body; }
    QVBoxLayout* bodyLayout() { return m_bodyLayout; }
    bool rolledUp() const { return m_rolledUp; }
    void setRolledUp(bool up);
    void toggle() { setRolledUp(!m_rolledUp); }

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_title;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    bool m_rolledUp = false;
};
