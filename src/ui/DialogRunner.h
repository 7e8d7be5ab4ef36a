// The one way the program runs modal dialogs, so tests can drive a dialog instead of a person.
#pragma once

class QDialog;

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows dialog modally and returns its result code.
    virtual int showModal(QDialog& dialog);
};
