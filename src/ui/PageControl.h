// A page control that tells a page change made by the operator (a tab click, Ctrl+Tab and the
// other page keys, the arrow keys or the wheel on the tabs) from one made by code.
#pragma once

#include <QTabWidget>

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

signals:
    // The operator turned to page index; setCurrentIndex from code never sends it.
    void pageChosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class PageTabBar;
    // Runs the control's own handling of one input event and reports a page change it made.
    template <typename Handle>
    void byOperator(Handle handle)
    {
        const int before = currentIndex();
        handle();
        if (currentIndex() != before)
            emit pageChosen(currentIndex());
    }
};
