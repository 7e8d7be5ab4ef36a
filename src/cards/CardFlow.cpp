// The common shape of a card-making flow.
#include "CardFlow.h"

#include "CardSettings.h"

namespace {

// The progress bar goes back to 0 however the flow ends, a failure raised inside included.
class ProgressBackToZero {
public:
    explicit ProgressBackToZero(OperationView& view) : m_view(view) {}
    ~ProgressBackToZero() { m_view.setProgress(0); }
    ProgressBackToZero(const ProgressBackToZero&) = delete;
    ProgressBackToZero& operator=(const ProgressBackToZero&) = delete;

private:
    OperationView& m_view;
};

} // namespace

CardFlowOutcome runCardFlow(CardFlowHost& host, const CardFlowTexts& texts, const CardFlowSteps& steps)
{
    OperationView& view = host.operationView();
    const ProgressBackToZero atEnd(view);
    Tiniinfo settings;
    GetIniInfo(settings);
    // Every setting is converted and checked before the record is read, the reader is asked or a
    // row is written: a flow cannot forget it.
    CheckCardSettings(settings);
    view.setProgress(0);

    if (steps.readRecord) {
        const CardFlowRecord record = steps.readRecord();
        if (record.cancelled) {
            // Only Yes goes on; No, or closing the box, ends the flow.
            const int answer = host.spSkinMessage1().MessageDlg(texts.cancelledQuestion, texts.cancelledCaption,
                                                                MsgType::Information, mbYesNo);
            if (answer != mrYes)
                return {CardFlowEnd::Declined, -1};
        }
        if (record.numberEmpty) {
            host.spsm1().MessageDlg(texts.emptyNumber, texts.emptyNumberCaption, MsgType::Information, mbOK);
            return {CardFlowEnd::EmptyNumber, -1};
        }
    }

    const int result = steps.buildAndWrite(settings);
    QString text;
    if (result == crOk) {
        if (steps.addRecord)
            steps.addRecord();
        view.setProgress(100);
    }
    if (result >= 0 && result < int(texts.results.size()))
        text = texts.results[size_t(result)];
    host.spsm1().MessageDlg(text, texts.caption, MsgType::Information, mbOK);
    return {CardFlowEnd::Finished, result};
}
