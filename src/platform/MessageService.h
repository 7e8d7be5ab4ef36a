// The system's message boxes, behind one replaceable service: the program shows real boxes,
// tests answer them from a script. Card and record logic only sees this interface.
#pragma once

#include <QString>
#include <optional>

enum class MsgType { Warning, Error, Information, Confirmation };

// Button sets, as flags.
enum MsgButton : unsigned {
    mbOK = 1u << 0,
    mbCancel = 1u << 1,
    mbYes = 1u << 2,
    mbNo = 1u << 3,
};
using MsgButtons = unsigned;
inline constexpr MsgButtons mbYesNo = mbYes | mbNo;
inline constexpr MsgButtons mbOKCancel = mbOK | mbCancel;

// Modal results. Only mrYes (6) lets a question go on; closing a box gives mrNone.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct MessageRequest {
    QString text;
    std::optional<QString> caption; // none: the fixed caption of the type
    MsgType type = MsgType::Information;
    MsgButtons buttons = mbOK;
    bool plain = false; // the platform's plain box (text and OK), not a skinned one
};

// The caption a box shows when it was given none.
QString defaultCaption(MsgType type);

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the box modally and returns the ModalResult of the button pressed.
    virtual int show(const MessageRequest& request) = 0;
};

// What the main window's two message components (spsm1, spSkinMessage1) offer.
class MessageBoxes {
public:
    explicit MessageBoxes(MessageService& service) : m_service(service) {}

    int MessageDlg(const QString& text, const QString& caption, MsgType type, MsgButtons buttons)
    {
        return m_service.show({text, caption, type, buttons, false});
    }
    int MessageDlg(const QString& text, MsgType type, MsgButtons buttons)
    {
        return m_service.show({text, std::nullopt, type, buttons, false});
    }
    MessageService& service() { return m_service; }

private:
    MessageService& m_service;
};

// The platform's plain message box: text and an OK button.
void ShowMessage(MessageService& service, const QString& text);
