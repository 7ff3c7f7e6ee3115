// What the program says when Qt cannot start its platform. Qt then ends the process with
// abort() and a core dump, and its message suggests reinstalling the program.
#pragma once

#include "app/report/treporter.h"

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

class TConnectWatch {
public:
    // A message Qt gave while starting.
    struct TMessage {
        QtMsgType Type;
        std::string Category;
        QString Text;
    };

    // The line for Qt's failure to start, from what it said until then (held) and its last
    // word (fatal): the program's own line naming the display when what failed first is the
    // connection to one (x11 and wayland: the displays tried, either may be empty), else
    // Qt's first reason.
    static std::string Reason(const std::vector<TMessage>& held, const QString& fatal, const std::string& x11,
        const std::string& wayland, const std::string& platform);

    // While this object lives, that failure ends the process with status 1 and the line,
    // said by reporter. Qt's messages meanwhile are held back and passed on at the end.
    TConnectWatch(const TReporter& reporter, std::string x11, std::string wayland, std::string platform);
    ~TConnectWatch();
    TConnectWatch(const TConnectWatch&) = delete;
    TConnectWatch& operator=(const TConnectWatch&) = delete;

    // What Qt has said so far, no longer to be passed on.
    std::vector<TMessage> Take();

private:
    QtMessageHandler FPrevious;
};
