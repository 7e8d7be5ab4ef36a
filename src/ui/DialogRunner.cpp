#include "DialogRunner.h"

#include <QDialog>

int DialogRunner::showModal(QDialog& dialog) { return dialog.exec(); }
