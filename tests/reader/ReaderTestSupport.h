// Shared pieces of the reader-link tests: a fixture with a fresh database and local settings, a
// simulated card reader-writer mapped to COM3, recorded settling pauses, and a view that records
// progress and memo lines; plus a scripted device that answers frames from a queue.
#pragma once

#include "CardIO.h"
#include "Eventually.h"
#include "LocalConfig.h"
#include "CardReaderSim.h"
#include "OperationView.h"
#include "PtyDevice.h"
#include "SerialUnit.h"
#include "TempDatabase.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class RecordingView : public OperationView {
public:
    void setProgress(int position) override { progress.push_back(position); }
    void appendMemo(const QString& line) override { memo << line; }
    std::vector<int> progress;
    QStringList memo;
};

// Answers each frame (card reader-writer or record reader form) with the next scripted reply;
// an empty reply or an exhausted script means silence.
class ScriptedDevice : public PtyDevice {
public:
    ScriptedDevice() : PtyDevice(9600) { start(); }
    ~ScriptedDevice() override { stop(); }
    void script(std::initializer_list<Bytes> replies)
    {
        std::lock_guard lock(m_mutex);
        m_replies.insert(m_replies.end(), replies);
    }

protected:
    int frameLength(const Bytes& b) const override;
    std::optional<Bytes> answer(const Bytes& frame) override;

private:
    std::deque<Bytes> m_replies;
};

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points COM number at device in the local settings.
    static void mapPort(int number, const QString& device);
    // Wait spacing for tests in which nothing replies.
    static void fastPolls() { LocalConfig::setValue(QStringLiteral("reader/pollMs"), 5); }
    // The settings record for COM3 and the given sector range.
    static Tiniinfo settings(const QString& first, const QString& last, const QString& port = QStringLiteral("COM3"));

    TempDatabase db;
    std::unique_ptr<CardReaderSim> sim;
    std::vector<int> sleeps; // settling pauses asked for, in ms
    RecordingView view;

private:
    SleepHook m_previousSleep;
};

// "0102..." -> the bytes.
Bytes bytesOf(const char* hex);
