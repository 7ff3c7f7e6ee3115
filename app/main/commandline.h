// The command line, read before anything reaches the display or the single-instance guard:
// the program answers --help and --version itself and passes Qt's own options on to Qt.
#pragma once

#include "app/report/treporter.h"
#include "app/session/tqtoptions.h"

#include <cstdio>
#include <optional>

// Reads what Qt leaves of the command line (options). Returns the exit status when the
// command line is all there is to do (--help or --version printed on out, 0; a mistake
// reported with the usage, 2; out that cannot be written, 1), or nothing when the program
// is to start.
std::optional<int> HandleCommandLine(const TQtOptions& options, std::FILE* out, const TReporter& reporter);
