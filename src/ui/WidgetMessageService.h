// The message service of the running program: real modal message boxes, each over the window
// it was opened from, which has the keyboard again once the box closes.
#pragma once

#include "MessageService.h"

class QWidget;

class WidgetMessageService : public MessageService {
public:
    int show(const MessageRequest& request) override;
};
