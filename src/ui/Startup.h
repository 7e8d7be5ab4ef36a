// Start-up: sign in, then create the main window and the dialogs.
#pragma once

#include <memory>

class DialogRunner;
class MessageService;
class TMainForm;

// The application's identity, set once after the application object exists. It sets no display
// name: the window system would add it to every caption, and each window and box shows exactly
// its own caption.
void configureApplication();

// Shows the sign-in form through dialogs; only a successful sign-in goes on. Then creates the
// main window (running its creation steps) and every dialog, in start-up order. Returns null
// when the sign-in did not succeed. The data module DM4 must be open.
std::unique_ptr<TMainForm> signInAndCreateWindows(MessageService& messages, DialogRunner& dialogs);

// Routes errors caught by the handler guard into an error box of messages.
void installErrorBox(MessageService& messages);
