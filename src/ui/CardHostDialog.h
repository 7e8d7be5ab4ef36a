// Base of the dialogs that make cards themselves: they keep the main window (messages, lists) and
// a card host over it, through which the card flows report progress and results.
#pragma once

#include "MainCardHost.h"

#include <QDialog>

class TMainForm;

class CardHostDialog : public QDialog {
protected:
    CardHostDialog(TMainForm& main, QWidget* parent) : QDialog(parent), m_main(main), m_host(main) {}

    TMainForm& m_main;
    MainCardHost m_host;
};
