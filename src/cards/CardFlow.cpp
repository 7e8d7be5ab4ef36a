// The common shape of a card-making flow.
#include "CardFlow.h"

#include "CardSettings.h"
#include "Conversions.h"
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

QString stopOutcome(const StoredBefore* stored)
{
    return stored ? QStringLiteral("本次制卡已停止：没有写卡，%1已保存").arg(stored->what)
                  : QStringLiteral("本次制卡已停止：没有写卡，也没有保存任何数据");
}

// What to do once the cause is gone: try again, or make the card of the stored row later.
QString stopThen(const StoredBefore* stored)
{
    return stored ? QStringLiteral("，") + stored->later : QStringLiteral("重试");
}

// A failure raised before a card was written, as the error says it after a stored row: that row
// stays stored, no card was written, and where to make it. Keeps the kind of the error.
[[noreturn]] void throwStoppedAfterStore(const std::exception& e, const StoredBefore& stored)
{
    const QString text = QStringLiteral("%1\n%2。请排除原因后%3。")
                             .arg(QString::fromUtf8(e.what()), stopOutcome(&stored), stopThen(&stored));
    if (const auto* data = dynamic_cast<const DataError*>(&e))
        throw DataError(text, data->cause());
    if (dynamic_cast<const ConvertError*>(&e))
        throw ConvertError(text);
    throw std::runtime_error(text.toStdString());
}

} // namespace

std::optional<CardFlowEnd> refusedByDatabase(CardFlowHost& host, const QString& caption,
                                             const std::function<void()>& step, const StoredBefore* stored)
{
    QString text;
    CardFlowEnd end = CardFlowEnd::DatabaseBusy;
    try {
        step();
        return std::nullopt;
    } catch (const DataError& e) {
        if (e.busy()) {
            text = databaseBusyMessage(DM4->path(), stopOutcome(stored), stopThen(stored));
            end = CardFlowEnd::DatabaseBusy;
        } else if (e.readOnly()) {
            text = databaseReadOnlyMessage(DM4->path(), stopOutcome(stored), stopThen(stored));
            end = CardFlowEnd::DatabaseReadOnly;
        } else {
            throw;
        }
    }
    host.spsm1().MessageDlg(text, caption, MsgType::Warning, mbOK);
    return end;
}

CardFlowOutcome runCardFlow(CardFlowHost& host, const CardFlowTexts& texts, const CardFlowSteps& steps,
                            const StoredBefore* stored)
{
    OperationView& view = host.operationView();
    const ProgressBackToZero atEnd(view);
    Tiniinfo settings;
    std::optional<TDM4::Transaction> storing;
    int result = -1;
    // Up to the card: what stops here wrote no card, and a failure raised here says so after a
    // stored row (the writers convert every block before the first one goes to the card).
    const auto untilTheCard = [&]() -> std::optional<CardFlowEnd> {
        // Every setting is converted and checked before the record is read, the reader is asked
        // or a row is written: a flow cannot forget it.
        if (const auto end = refusedByDatabase(
                host, texts.caption,
                [&] {
                    GetIniInfo(settings);
                    CheckCardSettings(settings);
                },
                stored))
            return end;
        view.setProgress(0);

        if (steps.readRecord) {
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
        }

        // A card must never carry what the database could not store: the database is taken for
        // writing, and proven writable, before the port opens, and no other program can hold up
        // the commit once the card is written. Taken after the question, so that an open box
        // holds nothing.
        if (steps.addRecord) {
            if (const auto end = refusedByDatabase(
                    host, texts.caption,
                    [&] { storing.emplace(*DM4, TDM4::Transaction::Lock::Exclusive); }, stored))
                return end;
        }
        result = steps.buildAndWrite(settings); // a failure raised here rolls back
        return std::nullopt;
    };
    std::optional<CardFlowEnd> stopped;
    try {
        stopped = untilTheCard();
    } catch (const std::exception& e) {
        storing.reset(); // rolled back before the error is reported
        if (!stored)
            throw;
        throwStoppedAfterStore(e, *stored);
    }
    if (stopped)
        return {*stopped, -1};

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
