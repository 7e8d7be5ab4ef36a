// The common shape of a card-making flow.
#include "CardFlow.h"

#include "CardSettings.h"
#include "DataModule.h"

#include <optional>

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

bool untilDatabaseBusy(CardFlowHost& host, const QString& caption, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const DataError& e) {
        if (!e.busy())
            throw;
    }
    host.spsm1().MessageDlg(
        databaseBusyMessage(DM4->path(), QStringLiteral("本次制卡已停止：没有写卡，也没有保存任何数据")), caption,
        MsgType::Warning, mbOK);
    return false;
}

CardFlowOutcome runCardFlow(CardFlowHost& host, const CardFlowTexts& texts, const CardFlowSteps& steps)
{
    OperationView& view = host.operationView();
    const ProgressBackToZero atEnd(view);
    Tiniinfo settings;
    // Every setting is converted and checked before the record is read, the reader is asked or a
    // row is written: a flow cannot forget it.
    if (!untilDatabaseBusy(host, texts.caption, [&] {
            GetIniInfo(settings);
            CheckCardSettings(settings);
        }))
        return {CardFlowEnd::DatabaseBusy, -1};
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

    // A card must never carry what the database could not store: the database is taken for
    // writing before the port opens, and no other program can hold up the commit once the card
    // is written. Taken after the question, so that an open box holds nothing.
    std::optional<TDM4::Transaction> storing;
    const auto takeDatabase = [&] { storing.emplace(*DM4, TDM4::Transaction::Lock::Exclusive); };
    if (steps.addRecord && !untilDatabaseBusy(host, texts.caption, takeDatabase))
        return {CardFlowEnd::DatabaseBusy, -1};

    const int result = steps.buildAndWrite(settings); // a failure raised here rolls back
    if (storing) {
        std::optional<QString> notStored; // why the rows of a written card were not stored
        if (result == crOk) {
            // A savepoint: a failure undoes only these rows. What buildAndWrite stored stays,
            // as it does whatever the card's result: the card carries the storage addresses.
            try {
                DM4->transaction(steps.addRecord);
            } catch (const std::exception& e) {
                notStored = QString::fromUtf8(e.what());
            }
        }
        try {
            storing->commit();
        } catch (const std::exception& e) {
            if (result != crOk)
                throw;
            if (!notStored)
                notStored = QString::fromUtf8(e.what());
        }
        if (notStored)
            throw DataError(QStringLiteral("IC卡已写入，但数据库未能更新：%1\n"
                                           "卡上的内容与数据库不一致，请排除原因后重新制作这张卡。")
                                .arg(*notStored));
    }
    QString text;
    if (result == crOk) {
        if (steps.showRecord)
            steps.showRecord();
        view.setProgress(100);
    }
    if (result >= 0 && result < int(texts.results.size()))
        text = texts.results[size_t(result)];
    host.spsm1().MessageDlg(text, texts.caption, MsgType::Information, mbOK);
    return {CardFlowEnd::Finished, result};
}
