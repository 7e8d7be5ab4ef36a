// The main window over a temporary database with the simulated card reader behind COM1, for the
// tests of the card pages and dialogs: the progress bar at each box, the card's blocks, and the
// elevator-number card dialog with a chosen elevator.
#pragma once

#include "CardBlocks.h"
#include "CardIO.h"
#include "CardKeys.h"
#include "DeviceInfo.h"
#include "DeviceRows.h"
#include "DeviceRecords.h"
#include "Forms.h"
#include "MainWindowBase.h"
#include "ReadCardPage.h"
#include "TishiForm.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace cardwindow {

using testblocks::Block;
using testblocks::bytes;
using testblocks::cardBlock;

inline const QString PortLine = QStringLiteral("串口1:打开成功");

class CardWindowTest : public ReaderWindowBase {
protected:
    void open()
    {
        ReaderWindowBase::open();
        main->iccontent->clear();
    }
    void TearDown() override
    {
        ReaderWindowBase::TearDown();
        CopiedCardFlag = 0;
        LastCardInfo = TCinfo{};
    }

    void read() { main->readCardPage->spSkinButton30->click(); }
    // The memo's lines; the separator line (CR LF) shows as two empty lines.
    QStringList memoLines() const { return main->iccontent->toPlainText().split(u'\n'); }
    static QStringList reading(QStringList lines) { return lines << QString() << QString(); }

    Ttishiform& tishi() { return *static_cast<Ttishiform*>(tishiform); }

    static TDeviceinfo elevator(const QString& conno = QStringLiteral("3")) { return testrows::sampleElevator(conno); }
    // Stores the elevator and selects it for the dialog.
    void selectElevator(const TDeviceinfo& device)
    {
        if (DM4->devADO.recordCount({{QStringLiteral("ControlName"), device.ConName}}) == 0)
            AddDevice(device);
        tishi().setSelectedElevator([name = device.ConName] { return name; });
    }
    void makeDevNoCard()
    {
        selectElevator(elevator());
        tishi().spSkinButton1->click();
    }
    // Card requests the reader received (each is answered, so none is still on its way when the
    // operation has returned; the closing beep may be).
    size_t cardRequests() const
    {
        size_t n = 0;
        for (const Bytes& frame : sim.received())
            n += frame.size() > 2 && frame[2] == 0x14;
        return n;
    }
    Block block(int k) const { return sim.card()->blocks[size_t(cardBlock(k))]; }
};

} // namespace cardwindow
