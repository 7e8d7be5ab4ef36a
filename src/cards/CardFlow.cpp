// The common shape of a card-making flow.
#include "CardFlow.h"

#include "CardSettings.h"
#include "Conversions.h"
#include "DataModule.h"

#include <optional>
#include <stdexcept>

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

// What became of a flow stopped before its card was written, and what to do once the cause is
// gone: try again, or make the card of the row stored before later.
StopOutcome cardStop(const std::optional<StoredBefore>& stored)
{
    if (stored)
        return {QStringLiteral("本次制卡已停止：没有写卡，%1已保存").arg(stored->what),
                QStringLiteral("，") + stored->later};
    return {QStringLiteral("本次制卡已停止：没有写卡，也没有保存任何数据")};
}

// Rethrows a failure raised before the card was written. After a stored row the error also says
// that this row stays stored, that no card was written and where to make it; it keeps its kind.
[[noreturn]] void rethrowBeforeTheCard(const std::exception& e, const std::optional<StoredBefore>& stored)
{
    if (!stored)
        throw;
    const QString text =
        QString::fromUtf8(e.what()) + u'\n' + stopSentence(cardStop(stored), QStringLiteral("请排除原因后"));
    if (const auto* data = dynamic_cast<const DataError*>(&e))
        throw DataError(text, data->cause());
    if (dynamic_cast<const ConvertError*>(&e))
        throw ConvertError(text);
    throw std::runtime_error(text.toStdString());
}

// What the first step hands to the others.
struct Prepared {
    Tiniinfo settings;
    std::optional<TDM4::Transaction> storing; // flows that store rows: the database, taken for writing
};

// How a flow ends that the database stopped for cause before the card was written.
CardFlowEnd databaseStopEnd(DataError::Cause cause)
{
    switch (cause) {
    case DataError::Cause::Busy:
        return CardFlowEnd::DatabaseBusy;
    case DataError::Cause::ReadOnly:
        return CardFlowEnd::DatabaseReadOnly;
    case DataError::Cause::Replaced:
        return CardFlowEnd::DatabaseReplaced;
    case DataError::Cause::DiskFull:
        return CardFlowEnd::DatabaseFull;
    case DataError::Cause::Other:
        // Not a stop: the callers let such a failure propagate as it was raised.
        break;
    }
    throw std::logic_error("a failure that is not a database stop was shown as one");
}

// The database stopped the flow (DataError::unavailable) before the card was written: its box,
// saying what became of the flow and of the row stored before, and the end that fits.
CardFlowEnd showDatabaseStop(CardFlowHost& host, const QString& caption, DataError::Cause cause,
                             const std::optional<StoredBefore>& stored)
{
    const CardFlowEnd end = databaseStopEnd(cause);
    host.spsm1().MessageDlg(databaseStopMessage(cause, DM4->path(), cardStop(stored)), caption,
                            MsgType::Warning, mbOK);
    return end;
}

// The record and its cancelled question; how the flow ends when it stops there.
std::optional<CardFlowEnd> checkRecord(CardFlowHost& host, const CardFlowTexts& texts,
                                       const CardFlowSteps& steps)
{
    if (!steps.readRecord)
        return std::nullopt;
    const CardFlowRecord record = steps.readRecord();
    if (record.cancelled) {
        // Only Yes goes on; No, or closing the box, ends the flow.
        const int answer = host.spSkinMessage1().MessageDlg(texts.cancelledQuestion, texts.cancelledCaption,
                                                            MsgType::Information, mbYesNo);
        if (answer != mrYes)
            return CardFlowEnd::Declined;
    }
    if (record.numberEmpty) {
        host.spsm1().MessageDlg(texts.emptyNumber, texts.emptyNumberCaption, MsgType::Information, mbOK);
        return CardFlowEnd::EmptyNumber;
    }
    return std::nullopt;
}

// Everything before the port opens: the settings, the record, the database taken for writing.
// How the flow ends when it stops here with a box of its own.
std::optional<CardFlowEnd> prepare(CardFlowHost& host, const CardFlowTexts& texts, const CardFlowSteps& steps,
                                   Prepared& prepared)
{
    // Every setting is converted and checked before the record is read, the reader is asked or a
    // row is written: a flow cannot forget it.
    GetIniInfo(prepared.settings);
    CheckCardSettings(prepared.settings);
    host.operationView().setProgress(0);
    if (const auto end = checkRecord(host, texts, steps))
        return end;
    // A card must never carry what the database could not store: the database is taken for
    // writing, and proven writable, before the port opens, and no other program can hold up the
    // commit once the card is written. Taken after the question, so that an open box holds
    // nothing.
    if (steps.addRecord)
        prepared.storing.emplace(*DM4, TDM4::Transaction::Lock::Exclusive);
    return std::nullopt;
}

// Stores the rows of a written card and commits what the flow stored, before the result box
// opens, so the lock is never held while the operator reads it.
void store(const CardFlowSteps& steps, TDM4::Transaction& storing, int result)
{
    std::optional<QString> notStored; // why the rows of a written card were not stored
    if (result == crOk) {
        // A savepoint: a failure undoes only these rows. What buildAndWrite stored stays, as it
        // does whatever the card's result: the card carries the storage addresses.
        try {
            DM4->transaction(steps.addRecord);
        } catch (const std::exception& e) {
            notStored = QString::fromUtf8(e.what());
        }
    }
    try {
        storing.commit();
    } catch (const std::exception& e) {
        // Without a written card nothing the database lacks is on a card, and the card's own
        // result is what the operator needs (no card on the reader, say); the next card
        // operation finds the database's trouble before its port opens.
        if (result != crOk)
            return;
        if (!notStored)
            notStored = QString::fromUtf8(e.what());
    }
    if (notStored)
        throw DataError(QStringLiteral("IC卡已写入，但数据库未能更新：%1\n"
                                       "卡上的内容与数据库不一致，请排除原因后重新制作这张卡。")
                            .arg(*notStored));
}

// Shows what a written card changed and the card's result.
void announce(CardFlowHost& host, const CardFlowTexts& texts, const CardFlowSteps& steps, int result)
{
    if (result == crOk) {
        if (steps.showWritten)
            steps.showWritten();
        host.operationView().setProgress(100);
    }
    QString text;
    if (result >= 0 && result < int(texts.results.size()))
        text = texts.results[size_t(result)];
    host.spsm1().MessageDlg(text, texts.caption, MsgType::Information, mbOK);
}

} // namespace

std::optional<CardFlowEnd> refusedByDatabase(CardFlowHost& host, const QString& caption,
                                             const std::function<void()>& step,
                                             const std::optional<StoredBefore>& stored)
{
    std::optional<DataError::Cause> refused;
    try {
        step();
    } catch (const DataError& e) {
        if (!e.unavailable())
            throw;
        refused = e.cause();
    }
    if (!refused)
        return std::nullopt;
    return showDatabaseStop(host, caption, *refused, stored);
}

CardFlowOutcome runCardFlow(CardFlowHost& host, const CardFlowTexts& texts, const CardFlowSteps& steps,
                            const std::optional<StoredBefore>& stored)
{
    const ProgressBackToZero atEnd(host.operationView());
    Prepared prepared;
    int result = -1;
    // Up to the card: what is raised here wrote no card (the writers convert every block before
    // the first one goes to the card), and what was stored is rolled back before it is reported.
    std::optional<DataError::Cause> refused; // the database stopped the flow (DataError::unavailable)
    try {
        if (const auto end = prepare(host, texts, steps, prepared))
            return {*end, -1};
        result = steps.buildAndWrite(prepared.settings);
    } catch (const DataError& e) {
        prepared.storing.reset();
        if (!e.unavailable())
            rethrowBeforeTheCard(e, stored);
        refused = e.cause();
    } catch (const std::exception& e) {
        prepared.storing.reset();
        rethrowBeforeTheCard(e, stored);
    }
    if (refused)
        return {showDatabaseStop(host, texts.caption, *refused, stored), -1};
    if (prepared.storing)
        store(steps, *prepared.storing, result);
    announce(host, texts, steps, result);
    return {CardFlowEnd::Finished, result};
}
