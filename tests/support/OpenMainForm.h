// The main window as start-up builds it for a widget test: created, its creation steps run, the
// dialogs created and the window shown.
#pragma once

#include "Forms.h"
#include "MainUnit.h"

#include <memory>

inline std::unique_ptr<TMainForm> openMainForm(MessageService& messages, DialogRunner& dialogs)
{
    auto main = std::make_unique<TMainForm>(messages, dialogs);
    MainForm = main.get();
    main->FormCreate();
    createForms(main.get());
    main->show();
    return main;
}
