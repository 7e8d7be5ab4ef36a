// Reading an owner card (type 02) back: its lines in the memo, then the modify-owner dialog on
// that owner, with cards written the copied-card way while a card marked as copied is edited.
#pragma once

struct TCinfo;
class CardDecoderHost;

// Appends the owner card's lines, then opens the modify-owner dialog on its card number and
// brings the owner list up to date. The dialog reads the owner before it is shown: an owner that
// is not there opens no dialog (the host names it), and one that cannot be read ends the read-back
// with the read's error. While the dialog is open for a card whose copied-card mark is set,
// CopiedCardFlag is -1; it is 0 again when the dialog has closed or anything failed.
// A floor bit of an elevator whose top floor is not a whole number raises ConvertError: the lines
// so far stay and no dialog opens. A top floor outside 0..255 counts as 0 (floorCountOf).
void ShowUserCard(const TCinfo& card, CardDecoderHost& host);
