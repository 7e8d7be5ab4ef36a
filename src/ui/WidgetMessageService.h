// The message service of the running program: real modal message boxes.
#pragma once

#include "MessageService.h"

class QWidget;

class WidgetMessageService : public MessageService {
public:
    int show(const MessageRequest& request) override;
};
