// Reading a card back: the read action of the page 读卡信息 and the table that hands the image
// to the decoder of its card type. A card type gets its read-back by adding one entry to the
// table in CardDecoders.cpp.
#pragma once

#include "MessageService.h"
#include "OperationView.h"

#include <QString>
#include <functional>
#include <map>

struct TCinfo;
class WyCardEditHost;

// What the decoders need from the window: the memo and progress bar, the boxes, and the
// dialogs some card types open on the record they carry.
class CardDecoderHost {
public:
    virtual ~CardDecoderHost() = default;
    virtual OperationView& operationView() = 0;
    virtual MessageBoxes& spSkinMessage1() = 0;
    // The platform's plain message box.
    virtual MessageService& plainMessages() = 0;
    // Shows the modify-owner dialog modally on the owner with this card number, read before it is
    // shown: an owner that cannot be read raises the read's error, and one that is not there is
    // named in a box; the dialog is not shown then.
    virtual void editOwner(const QString& cardNo) = 0;
    // The owner with this card number may have been changed: bring the owner list up to date.
    virtual void ownerChanged(const QString& cardNo) = 0;
    // The property-card page, which edits the property card read back.
    virtual WyCardEditHost& wyCardEditor() = 0;
};

using CardDecoder = std::function<void(const TCinfo& card, CardDecoderHost& host)>;

// A decoder that only writes lines into the memo.
CardDecoder memoDecoder(void (*decoder)(const TCinfo& card, OperationView& view));

// The decoder of each card type byte (block 0 byte 4); a type without an entry adds no lines.
const std::map<int, CardDecoder>& cardDecoders();

// The result line of a card reading ("读卡信息成功！" and the four failures); empty otherwise.
QString readResultLine(int cardResult);

// Reads the card on the reader and shows it: the reader's own lines, the result line, a copy of
// the image in LastCardInfo, the decoder of its type, a blank separator and progress 0. Only a
// complete reading is decoded: a card whose blocks were not all read shows its result line
// alone. The separator and progress 0 follow also when a decoder fails; the failure then goes
// on to the caller.
void ReadAndShowCard(CardDecoderHost& host);
