// The program's start-up, run by the program entry with the application title.
#pragma once

#include <QString>

// Reads the command line, answering --help and --version itself; then starts the
// application, runs it until it is asked to end and returns its exit status.
int RunApplication(int argc, char* argv[], const QString& title);
