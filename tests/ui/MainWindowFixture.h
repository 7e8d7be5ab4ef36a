// The real main window over a fresh database, with scripted boxes and dialogs, a fixed clock and
// no settling pauses; dialogs run as modal sessions that a test scripts step by step.
#pragma once

#include "Forms.h"
#include "MainWindowBase.h"

#include <QDialog>
#include <functional>

class MainWindowTest : public MainWindowBase {
protected:
    // Queues one modal session of the next dialog shown: it is shown (its show handler runs), act
    // works on it, and a dialog that act left open is closed as the operator's 取消 would.
    template <typename D> void session(std::function<void(D&)> act)
    {
        dialogs.then([act](QDialog& d) {
            d.show();
            auto* dialog = qobject_cast<D*>(&d);
            EXPECT_TRUE(dialog) << d.objectName().toStdString();
            if (dialog)
                act(*dialog);
            if (d.isVisible())
                d.reject();
            return d.result();
        });
    }
};
