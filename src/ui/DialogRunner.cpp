#include "DialogRunner.h"

#include "FocusReturn.h"

#include <QDialog>
#include <QScreen>

namespace {

// Where a dialog keeps the size of its first showing.
constexpr char OpeningSize[] = "vantrelOpeningSize";

// Fixes the client geometry of the coming showing before it starts. The first showing takes
// the size the dialog would give itself, every later one that same size, so neither the
// window manager's placement of a window seen before (it shifted dialogs by the height of the
// title bar) nor a nested box shown while the dialog is still being mapped (which left it at
// its minimum width) changes what the operator sees. The position is set as the client area's,
// which means the same whether the frame's size is known yet or not.
void placeForShowing(QDialog& dialog, QWidget* opener)
{
    QSize size = dialog.property(OpeningSize).toSize();
    if (!size.isValid()) {
        if (!dialog.testAttribute(Qt::WA_Resized))
            dialog.adjustSize();
        size = dialog.size();
        dialog.setProperty(OpeningSize, size);
    }
    size = size.expandedTo(dialog.minimumSizeHint())
               .expandedTo(dialog.minimumSize())
               .boundedTo(dialog.maximumSize());

    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : opener;
    if (owner && !owner->isVisible())
        owner = nullptr;
    const QScreen* screen = owner ? owner->screen() : dialog.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();

    QRect client(QPoint(0, 0), size);
    client.moveCenter(owner ? owner->geometry().center() : area.center());
    if (area.isValid()) {
        // Keep the frame on the screen, the title bar above all; the owner's frame tells how
        // much the window manager adds around a window.
        const QRect frame = owner ? owner->frameGeometry() : QRect();
        const QRect inner = owner ? owner->geometry() : QRect();
        const int top = owner ? inner.top() - frame.top() : 0;
        const int side = owner ? inner.left() - frame.left() : 0;
        const int bottom = owner ? frame.bottom() - inner.bottom() : 0;
        if (client.right() + side > area.right())
            client.moveRight(area.right() - side);
        if (client.left() - side < area.left())
            client.moveLeft(area.left() + side);
        if (client.bottom() + bottom > area.bottom())
            client.moveBottom(area.bottom() - bottom);
        if (client.top() - top < area.top())
            client.moveTop(area.top() + top);
    }
    dialog.setGeometry(client);
}

} // namespace

int DialogRunner::showModal(QDialog& dialog)
{
    QWidget* opener = FocusReturn::openingWindow(dialog.parentWidget());
    const FocusReturn giveBack(opener);
    placeForShowing(dialog, opener);
    return dialog.exec();
}
