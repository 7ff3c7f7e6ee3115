// What the running copy does on X11 with a second copy's startup id. The second copy never
// shows a window, so nothing else would end the launcher's startup feedback for it; and
// the time of the user's launch lets a window manager that prevents focus stealing
// activate the running copy.
#pragma once

#include <QString>

#include <string>

class QWidget;

// Ends the launch the startup id names, and asks the window manager to activate window as
// of the launch's time. Does nothing off X11 or without an id.
void CompleteLaunchOnX11(QWidget* window, const std::string& startupId);

// The name of the X11 display Qt connected to, whether it came from DISPLAY or from the
// -display option; empty off X11.
QString X11DisplayName();
