// The program entry.
#include "CommandLine.h"
#include "Startup.h"

#include <iostream>

int main(int argc, char* argv[])
{
    // Any status, 0 included, ends the program here, before the application is started.
    if (const std::optional<int> status = HandleCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    return RunApplication(argc, argv, QStringLiteral("Quindle"));
}
