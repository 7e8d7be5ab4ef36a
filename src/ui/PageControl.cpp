/*
 * Sends every operator input on the tab row and on the page control through byOperator. A page
 * change that a tab press, a key or the wheel causes therefore emits pageChosen, while
 * setCurrentIndex from code passes none of these handlers.
 */
#include "PageControl.h"

#include <QKeyEvent>
#include <QTabBar>

// The tab row of a PageControl: its mouse, key and wheel input are the operator's.
class PageTabBar : public QTabBar {
public:
    explicit PageTabBar(PageControl& pages) : m_pages(pages) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pages.byOperator([&] { QTabBar::mousePressEvent(event); });
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        m_pages.byOperator([&] { QTabBar::keyPressEvent(event); });
    }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* event) override
    {
        m_pages.byOperator([&] { QTabBar::wheelEvent(event); });
    }
#endif

private:
    PageControl& m_pages;
};

// The tab bar is replaced in the constructor, before any page exists, so every tab is created on
// PageTabBar.
PageControl::PageControl(QWidget* parent) : QTabWidget(parent) { setTabBar(new PageTabBar(*this)); }

void PageControl::keyPressEvent(QKeyEvent* event)
{
    byOperator([&] { QTabWidget::keyPressEvent(event); });
}
