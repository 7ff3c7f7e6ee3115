// The program entry.
#include "app/main/commandline.h"
#include "app/main/startup.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = HandleCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    return RunApplication(argc, argv, QStringLiteral("Quindle"));
}
