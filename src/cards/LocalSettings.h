// The locally chosen settings kept in the settings row: the reader's port and the two feature
// switches. The main window fills its port box, status panel and switch boxes from LoadLocalSet
// and stores the chosen port with SaveLocalSet.
#pragma once

#include <QString>
#include <optional>

class MessageBoxes;

struct LocalSet {
    QString comPort;     // ComPort of the settings row; empty when none is stored
    bool sx1 = false;    // "物业使用CPU卡": tick when 物业安全级别 is "01"
    bool sx2 = false;    // "业主使用动态码": tick when 业主安全级别 is "11"
};

// The text of the status panel comstrp2 for a port text.
QString ComStatusCaption(const QString& comPort);

// The settings row's port and switches; nullopt when table config holds no row. The window adds
// comPort as the one item of COMEdit2 (selected) when it is not empty, sets comstrp2 to
// ComStatusCaption(comPort) and ticks (never unticks) sx1 / sx2 when they are true.
std::optional<LocalSet> LoadLocalSet();

// Stores settings.comPort (the text of COMEdit2, empty too) in the settings row and confirms with
// "保存参数成功！" through spsm1. The window then sets comstrp2 to ComStatusCaption(comPort).
void SaveLocalSet(const LocalSet& settings, MessageBoxes& spsm1);
