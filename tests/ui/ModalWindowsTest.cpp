// The real dialog runner and message boxes: where a reused dialog opens, and which window and
// widget have the keyboard once a dialog or box closes.
#include "AdevForm.h"
#include "DevFormFields.h"
#include "DialogRunner.h"
#include "ElevatorPage.h"
#include "MainWindowBase.h"
#include "WidgetMessageService.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// Runs act on the modal window once it is up (the timer fires inside its event loop).
void whileModal(std::function<void(QWidget&)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(*modal);
    });
}

// The window and the widget that have the keyboard once the window system's activation, which
// arrives as an event, is through.
void expectKeyboardBackAt(QWidget* window, QWidget* focus)
{
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

// A window with two edits, the second one focused, and a dialog it owns.
class ModalWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.setWindowTitle(QStringLiteral("owner"));
        auto* layout = new QVBoxLayout(&owner);
        layout->addWidget(first);
        layout->addWidget(second);
        owner.setGeometry(100, 80, 600, 440);
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        second->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), second);

        dialog = new QDialog(&owner);
        auto* inner = new QVBoxLayout(dialog);
        inner->addWidget(note);
        inner->addWidget(dialogEdit);
        inner->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    }

    // Shows the dialog through the runner, lets act work in it and closes it if act did not.
    QRect showDialog(const std::function<void(QDialog&)>& act = {})
    {
        QRect seen;
        whileModal([&](QWidget& modal) {
            EXPECT_EQ(&modal, dialog);
            seen = dialog->geometry();
            if (act)
                act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        runner.showModal(*dialog);
        return seen;
    }

    QWidget owner;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QDialog* dialog = nullptr;
    QLabel* note = new QLabel(QStringLiteral("说明"));
    QLineEdit* dialogEdit = new QLineEdit;
    QPushButton* ok = new QPushButton(QStringLiteral("确定"));
    DialogRunner runner;
    WidgetMessageService boxes;
};

TEST_F(ModalWindows, ABoxAndThenItsDialogGiveTheKeyboardBackStepByStep)
{
    // The operator types in the dialog, presses its button, a box confirms and closing the box
    // closes the dialog: each window gets the keyboard back where it had it.
    showDialog([&](QDialog& d) {
        dialogEdit->setFocus();
        QTest::keyClicks(dialogEdit, QStringLiteral("L1"));
        whileModal([&](QWidget& box) {
            EXPECT_EQ(box.parentWidget(), &d);
            box.close();
        });
        boxes.show(
            {QStringLiteral("添加设备成功!"), QStringLiteral("提示"), MsgType::Information, mbOK, false});
        expectKeyboardBackAt(&d, dialogEdit);
        d.accept();
    });
    expectKeyboardBackAt(&owner, second);

    // Keys reach the widget that has the focus again.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    EXPECT_EQ(second->text(), QStringLiteral("ab"));
    EXPECT_EQ(dialogEdit->text(), QStringLiteral("L1"));

    // A box over the window itself hands the keyboard back just the same.
    first->setFocus();
    whileModal([&](QWidget& box) {
        EXPECT_EQ(box.parentWidget(), &owner);
        box.close();
    });
    boxes.show({QStringLiteral("x"), std::nullopt, MsgType::Warning, mbOK, false});
    expectKeyboardBackAt(&owner, first);
}

TEST_F(ModalWindows, AReusedDialogOpensWithItsFirstSizeCentredOverItsOwner)
{
    const QRect firstShowing = showDialog([](QDialog& d) {
        // Moved and stretched by the operator while it is open: the next showing forgets that.
        d.move(d.pos() + QPoint(90, 70));
        d.resize(d.size() + QSize(120, 80));
    });
    EXPECT_EQ(firstShowing.center(), owner.geometry().center());
    EXPECT_EQ(showDialog(), firstShowing);
    EXPECT_EQ(showDialog(), firstShowing);

    // The owner moved: the dialog still opens centred over it, with the same size.
    owner.setGeometry(owner.geometry().translated(-90, 60));
    const QRect afterMove = showDialog();
    EXPECT_EQ(afterMove.size(), firstShowing.size());
    EXPECT_EQ(afterMove.center(), owner.geometry().center());

    // Content that now needs more room is not squeezed into the first size.
    note->setText(QString(30, QChar(u'宽')));
    const QRect wider = showDialog();
    EXPECT_GE(wider.width(), dialog->minimumSizeHint().width());
    EXPECT_GT(wider.width(), firstShowing.width());
    EXPECT_EQ(wider.center().y(), owner.geometry().center().y());
}

TEST_F(ModalWindows, ADialogNearTheScreenEdgeStaysOnTheScreen)
{
    const QRect area = owner.screen()->availableGeometry();
    owner.move(area.right() - 100, area.bottom() - 80);
    const QRect shown = showDialog();
    EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y();
}

// The operator's path on the real main window: 电梯编号 → 添加电梯 → 保存, the box confirms, the
// dialog closes; the keyboard is back on the button that opened it, and the dialog opens at the
// same place the next time.
class AddElevatorFocus : public MainWindowBase {
protected:
    void SetUp() override
    {
        MainWindowBase::SetUp();
        main = openMainForm(messages, runner);
        main->mpc->setCurrentWidget(main->elevatorPage);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    DialogRunner runner;
};

TEST_F(AddElevatorFocus, SavingTheNewElevatorHandsTheKeyboardBackToTheWindow)
{
    QPushButton* add = main->elevatorPage->spSkinButton22;
    QRect opened[2];
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("L%1").arg(i + 1);
        whileModal([&, i, name](QWidget& modal) {
            auto* form = qobject_cast<TAdevForm*>(&modal);
            ASSERT_NE(form, nullptr);
            opened[i] = form->geometry();
            form->fields.devname->clear();
            QTest::keyClicks(form->fields.devname, name);
            QTest::mouseClick(form->fields.spSkinSpeedButton1, Qt::LeftButton);
        });
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_EQ(messages.texts().size(), i + 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("添加设备成功!"));
        EXPECT_FALSE(AdevForm->isVisible());
        expectKeyboardBackAt(main.get(), add);
    }
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_EQ(texts(*main->elevatorPage->devinfolist), (QStringList{"L1", "L2"}));

    // The keyboard works at once: Space on the focused button opens the dialog again.
    bool reopened = false;
    whileModal([&](QWidget& modal) {
        reopened = &modal == AdevForm;
        static_cast<QDialog&>(modal).reject();
    });
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(reopened);
}

} // namespace
