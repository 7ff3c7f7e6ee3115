// Which of Qt's platforms the program asks for.
#pragma once

#include "app/session/tsession.h"

#include <string>

class TPlatformRequest {
public:
    // The platforms for Qt to try, in order, as QT_QPA_PLATFORM lists them; empty leaves the
    // choice to Qt. A platform the player chose (QT_QPA_PLATFORM, or -platform on the command
    // line) always stands. Where the session offers X11 (DISPLAY, or -display), the program
    // runs on it, through XWayland in a Wayland session: only there can the window be
    // centred and kept above others. Where only a Wayland compositor is there, it runs on
    // Wayland.
    static std::string Choose(const TSession& session);

    // The QT_QPA_PLATFORM Qt will find while a request of this choice lives.
    static std::string QtPlatform(const TSession& session, const std::string& choice);

    // Has Qt try choice (as Choose made it, or what is left of Qt's own list once its silent
    // displays are taken out) while this object lives; then QT_QPA_PLATFORM is as it was
    // (previous, empty for unset).
    TPlatformRequest(const std::string& choice, std::string previous);
    ~TPlatformRequest();
    TPlatformRequest(const TPlatformRequest&) = delete;
    TPlatformRequest& operator=(const TPlatformRequest&) = delete;

private:
    bool FAsked;
    std::string FPrevious;
};
