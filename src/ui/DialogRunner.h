// The one way the program runs modal dialogs, so tests can drive a dialog instead of a person.
#pragma once

class QDialog;

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows dialog modally and returns its result code. The dialogs are made once and shown
    // many times: each showing opens with the size of the first one (grown when the dialog now
    // needs more room), centred over the window that owns it, and when it closes the window it
    // was opened from is active again, with the keyboard focus where it was.
    virtual int showModal(QDialog& dialog);
};
