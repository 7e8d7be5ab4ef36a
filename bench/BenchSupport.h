// What the window benchmarks share: a community-size database, a message service that only
// prints, and the main window opened on it as start-up opens it.
#pragma once

#include "MessageService.h"

#include <QString>
#include <memory>

class DialogRunner;
class QTemporaryDir;
class TDM4;
class TMainForm;

// Seeds elevators, owners, property-staff cards and card-issue records in one transaction.
void seed(TDM4& dm, int owners, int staff, int elevators, int records);

// Creates a new database in dir (administrator admin, reader port comPort; the local settings in
// dir too) seeded as by seed; returns its path.
QString createSeededDatabase(const QTemporaryDir& dir, const QString& comPort, int owners, int staff,
                             int elevators, int records);

class SilentMessages : public MessageService {
public:
    int show(const MessageRequest& r) override;
};

// The main window over DM4, signed in as an administrator, created and shown; the caller keeps
// messages (and dialogs) alive as long as the window. Without dialogs, modal dialogs run as usual.
std::unique_ptr<TMainForm> openBenchWindow(MessageService& messages, DialogRunner& dialogs);
std::unique_ptr<TMainForm> openBenchWindow(MessageService& messages);
