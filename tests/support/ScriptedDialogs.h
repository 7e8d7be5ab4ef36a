// The modal-dialog double: each showModal runs the next scripted step on the dialog instead of
// waiting for a person. With no step queued the dialog is rejected.
#pragma once

#include "DialogRunner.h"

#include <QStringList>
#include <deque>
#include <functional>

class ScriptedDialogs : public DialogRunner {
public:
    using Step = std::function<int(QDialog&)>;

    int showModal(QDialog& dialog) override;
    void then(Step step) { m_steps.push_back(std::move(step)); }

    // Object names of the dialogs shown, in order.
    const QStringList& shown() const { return m_shown; }

private:
    std::deque<Step> m_steps;
    QStringList m_shown;
};
