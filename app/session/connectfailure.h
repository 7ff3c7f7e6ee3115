// What the program says when it cannot open a display. Qt then ends the process with
// abort() and a core dump, and its message suggests reinstalling the program.
#pragma once

#include <QString>

// From here until EndConnectWatch, that failure instead ends the process with status 1 and
// one line on stderr naming the display that could not be opened. Qt's own account of it
// is held back with every other message meanwhile, and passed on once it connects. argv is
// read for a display named with -display, which Qt takes out of it.
void WatchConnect(int argc, char** argv, const QString& title);
void EndConnectWatch();
