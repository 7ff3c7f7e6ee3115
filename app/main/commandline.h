// The command line, read before anything reaches the display or the single-instance guard:
// the program answers --help and --version itself and passes Qt's own options on to Qt.
//
// Standard C++ only, so it can be tested without a display.
#pragma once

#include <iosfwd>
#include <optional>

// Reads the arguments after the program name. Returns the exit status when the command line
// is all there is to do (--help or --version printed on out, 0; a mistake reported on err with
// the usage, 2), or nothing when the program is to start.
std::optional<int> HandleCommandLine(
    int argc, const char* const argv[], std::ostream& out, std::ostream& err);
