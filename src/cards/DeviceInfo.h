// One elevator (a row of table controlinfo) as texts, in the order the elevator routines and the
// elevator-number card use them.
#pragma once

#include <QString>

struct TDeviceinfo {
    QString Conxqno;      // not a column; nothing sets or reads it
    QString conno;        // ControlNo
    QString ConName;      // ControlName
    QString ConDate;      // the elevator-number card dialog's date text (not a column)
    QString ConTime;      // the elevator-number card dialog's time text (not a column)
    QString Con_ly;       // not a column; nothing sets or reads it
    QString Con_unit;     // not a column; nothing sets or reads it
    QString Con_lc;       // not a column; nothing sets or reads it
    QString Con_sxtime;   // sxtime: 授权楼层开放时间, seconds
    QString Con_dxtime;   // dxtime: 自动选层按下时间, seconds
    QString Con_kzqtime;  // kzqtime: 主继电器导通时间, seconds
    QString Con_fkldtime; // fkldtime: 访客联动等待时间, seconds
    QString dixia;        // 地下楼层
    QString ding;         // 顶层楼层
    QString gg;           // 公共楼层
    QString error;        // "0" found, "1" not found
};

// The elevator record of the elevator-number card's make action; lives for the whole run.
extern TDeviceinfo DevInfo;
