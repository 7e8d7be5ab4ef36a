/*
 * Runs the sign-in form modally, and only after a successful sign-in builds the main window and
 * the dialogs. It also sends guarded errors to an error box.
 */
#include "Startup.h"

#include "ErrorGuard.h"
#include "Forms.h"
#include "LoginUnit.h"
#include "MainUnit.h"

#include <QApplication>

void configureApplication() { QApplication::setApplicationName(QStringLiteral("Vantrel")); }

std::unique_ptr<TMainForm> signInAndCreateWindows(MessageService& messages, DialogRunner& dialogs)
{
    {
        TLoginForm login(messages);
        // LoginForm points at the form only while it runs, and the block destroys the form before
        // the main window is made.
        LoginForm = &login;
        dialogs.showModal(login);
        LoginForm = nullptr;
        // The form's field decides, not its modal result.
        if (login.frmShow() != 1)
            return nullptr;
    }
    auto main = std::make_unique<TMainForm>(messages, dialogs);
    // MainForm is set before FormCreate and createForms run.
    MainForm = main.get();
    main->FormCreate();
    createForms(main.get());
    return main;
}

void installErrorBox(MessageService& messages)
{
    // messages is captured by reference, so it must outlive the handler.
    ErrorGuard::setHandler([&messages](const QString& message) {
        messages.show({message, std::nullopt, MsgType::Error, mbOK, false});
    });
}
