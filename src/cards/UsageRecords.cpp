// Usage records: decoding, the list rows, the reading loop and the export file.
#include "UsageRecords.h"

#include "CardLayout.h"
#include "Conversions.h"
#include "DataModule.h"
#include "ReaderCommands.h"
#include "RecReaderCommands.h"
#include "RegionalFormat.h"
#include "SerialUnit.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>
#include <stdexcept>

namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The export encoding, one character at a time where GBK has no code for it.
QByteArray toGbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        throw std::runtime_error("GBK encoding is not available");
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError())
        return out;
    // Rare: a character outside GBK. Encode code point by code point and write "?" for each
    // one that fails, as the system's own conversion does.
    out.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one("GBK");
        const QByteArray bytes = one.encode(QStringView(text).mid(i, n));
        out += one.hasError() || bytes.isEmpty() ? QByteArray("?") : bytes;
        i += n;
    }
    return out;
}

} // namespace

UsageRecord DecodeUsageRecord(const std::uint8_t* b)
{
    UsageRecord r;
    r.cardNo = b[0] | (b[1] << 8);
    r.yearCode = b[2] >> 4;
    r.month = b[2] & 0x0F;
    r.day = b[3] >> 3;
    r.hour = ((b[3] & 0x07) << 2) | (b[4] >> 6);
    r.minute = b[4] & 0x3F;
    return r;
}

QStringList UsageRecordRow(const UsageRecord& r, const QString& name)
{
    const int year = r.yearCode == 15 ? 15 : 16 + r.yearCode;
    return {twoDigits(year) + u'-' + twoDigits(r.month) + u'-' + twoDigits(r.day) + u' ',
            twoDigits(r.hour) + u':' + twoDigits(r.minute), QString::number(r.cardNo), name};
}

namespace {

void loadNames(const TableQuery& table, const QString& nameColumn, QHash<QByteArray, QString>& names)
{
    names.reserve(table.recordCount());
    table.forEachRaw({}, {QStringLiteral("卡号"), nameColumn}, [&](const QByteArrayView* cells, int) {
        const QByteArray cardNo = cells[0].toByteArray();
        if (!names.contains(cardNo)) // the first row of a card number names it
            names.insert(cardNo, QString::fromUtf8(cells[1]));
    });
}

} // namespace

UsageRecordNames::UsageRecordNames()
{
    loadNames(DM4->yuserADO, QStringLiteral("姓名"), m_owners);
    loadNames(DM4->wuyeADO, QStringLiteral("持卡人姓名"), m_staff);
}

QString UsageRecordNames::holder(int cardNo) const
{
    const QByteArray key = QByteArray::number(cardNo);
    return (cardNo < CardNumbers::WyFirst ? m_owners : m_staff).value(key);
}

int ReadUseRecords(const Tiniinfo& settings, OperationView& view, UsageRecordList& list)
{
    const int port = ComPortNumber(settings.ComPort);
    const auto incomplete = [&] {
        view.appendMemo(QStringLiteral("使用记录读取不完全！"));
        return UsageReadIncomplete;
    };
    if (OpenCom19200(port) != ComOpened) {
        CloseCom(); // a port whose settings were refused is open
        view.appendMemo(QStringLiteral("串口") + QString::number(port) + QStringLiteral(":打开失败"));
        view.setProgress(20);
        return incomplete();
    }
    ComSession session;
    bool complete = true;
    try {
        const UsageRecordNames names;
        // Nothing else may open or close the port while the window runs between blocks.
        ComHold hold;
        SleepMs(200);
        view.appendMemo(QStringLiteral("正在读取使用记录"));
        view.setProgress(20);
        // A framed check reply lets the device's block replies be judged by their header too.
        const bool checkFramed = RecReaderCheck();
        // A block's records are listed once the stream has verified its reply: by the next
        // block's header where the device frames its block replies, else at the latest at the
        // next checkpoint. The request for the next block is already out then, so they are
        // listed while it is on the line.
        RecReaderBlockStream blocks(UsageRecordBlocks, checkFramed);
        const auto listVerified = [&] {
            for (const RecReaderBlockStream::Block& block : blocks.takeVerified())
                for (int r = 0; r < UsageRecordsPerBlock; ++r) {
                    view.processEvents();
                    const UsageRecord record = DecodeUsageRecord(block.data.data() + 5 * r);
                    if (record.cardNo < UsageRecordListLimit)
                        list.addUsageRow(UsageRecordRow(record, names.holder(record.cardNo)));
                }
        };
        blocks.begin();
        for (int b = 1; b <= UsageRecordBlocks; ++b) {
            const bool taken = blocks.take().kind == RecReplyKind::Block;
            view.appendMemo(QStringLiteral("正在读取第") + QString::number(b) + QStringLiteral("块 "));
            if (taken)
                view.processEvents();
            else
                complete = false;
            listVerified();
            view.setProgress(20 + b / 3);
            // A stop asked for meanwhile ends the reading here; the blocks still held are judged
            // first.
            if (list.stopRequested() && b < UsageRecordBlocks) {
                blocks.finish();
                listVerified();
                complete = false;
                break;
            }
        }
        // The blocks still held are decided by the last look at the line: bytes found waiting
        // now came after the last checkpoint and may be the tail of a shifted reply. On a reading
        // that is whole so far that look is the one before the beep, which sounds only on a
        // quiet line.
        complete = complete && blocks.sound();
        const int waiting = complete ? ReaderBeepIfQuiet() : ComDiscardInput();
        if (!blocks.conclude(waiting))
            complete = false;
        listVerified();
    } catch (...) {
        incomplete();
        throw;
    }
    if (!complete)
        return incomplete();
    view.setProgress(100);
    view.appendMemo(QStringLiteral("使用记录读取完毕！"));
    return UsageReadComplete;
}

QString UsageRecordExportFileName(const QDateTime& local)
{
    return QStringLiteral("使用记录") + local.toString(QStringLiteral("yyyy-MM-dd HHmmss")) + QStringLiteral(".xls");
}

QString UsageRecordExportCell(const QString& cell)
{
    QString out = cell;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = u' ';
    // A leading double quote opens a quoted cell: a spreadsheet joins the lines up to the next
    // quote into it, and reads what it holds as a formula when that starts with "=".
    if (!out.isEmpty() && QStringView(u"=+-@\"").contains(out.front()))
        out.prepend(u'\'');
    return out;
}

QByteArray UsageRecordExportBytes(const std::vector<QStringList>& rows)
{
    QString text = QStringLiteral("日期\t时间\t卡号\t姓名\r\n");
    for (const QStringList& row : rows) {
        QStringList cells = row.mid(0, 4);
        while (cells.size() < 4)
            cells << QString();
        for (QString& cell : cells)
            cell = UsageRecordExportCell(cell);
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    return toGbk(text);
}

void UsageRecordExport(const std::vector<QStringList>& rows, MessageBoxes& spsm1)
{
    const QString name = UsageRecordExportFileName(Clock::current().now());
    const QString path = QDir::current().absoluteFilePath(name);
    QSaveFile file(path);
    const QByteArray bytes = UsageRecordExportBytes(rows);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("无法保存文件 %1: %2").arg(path, file.errorString()).toStdString());
    spsm1.MessageDlg(QStringLiteral("使用记录保存完成!"), QStringLiteral("提示"), MsgType::Information, mbOK);
}
