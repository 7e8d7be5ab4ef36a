// vantrel: the community's elevator card office. Opens CardDbase.mdb in the current directory,
// signs an operator in and runs the main window.
#include "DataModule.h"
#include "DialogRunner.h"
#include "MainUnit.h"
#include "Record.h"
#include "Startup.h"
#include "WidgetMessageService.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    configureApplication();

    WidgetMessageService messages;
    DialogRunner dialogs;
    installErrorBox(messages);

    std::unique_ptr<TDM4> dataModule;
    try {
        // The data module is built inside the try, so a DataError from opening the database ends
        // the program with code 1.
        dataModule = std::make_unique<TDM4>(TDM4::defaultPath());
    } catch (const DataError& e) {
        const QString text = QString::fromUtf8(e.what());
        QTextStream(stderr) << "vantrel: " << text << "\n";
        const QString platform = QApplication::platformName();
        // The box is skipped on the offscreen and minimal platforms, where no one could answer it.
        // The text still goes to stderr.
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            messages.show({text, std::nullopt, MsgType::Error, mbOK, false});
        return 1;
    }
    // DM4 is set before sign-in, so the windows created from here on can reach the data module.
    DM4 = dataModule.get();

    std::unique_ptr<TMainForm> mainWindow = signInAndCreateWindows(messages, dialogs);
    // When sign-in yields no window, the program ends with code 0 without running the event loop.
    if (!mainWindow)
        return 0;
    mainWindow->show();
    const int code = app.exec();
    // The window is destroyed while DM4 still points at the live module. DM4 is cleared only
    // afterwards, and the module itself goes with dataModule at return.
    mainWindow.reset();
    DM4 = nullptr;
    return code;
}
