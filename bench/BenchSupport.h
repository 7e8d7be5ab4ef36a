// What the window benchmarks share: a community-size database, a message service that only
// prints, and the main window opened on it as start-up opens it.
#pragma once

#include "MessageService.h"

#include <QString>
#include <memory>

class TDM4;
class TMainForm;

// Seeds elevators, owners, property-staff cards and card-issue records in one transaction.
void seed(TDM4& dm, int owners, int staff, int elevators, int records);

// Creates a new database at path (administrator admin, reader port comPort) seeded as by seed.
void createSeededDatabase(const QString& path, const QString& comPort, int owners, int staff, int elevators,
                          int records);

class SilentMessages : public MessageService {
public:
    int show(const MessageRequest& r) override;
};

// The main window over DM4, signed in as an administrator, created and shown; the caller keeps
// messages alive as long as the window.
std::unique_ptr<TMainForm> openBenchWindow(MessageService& messages);
