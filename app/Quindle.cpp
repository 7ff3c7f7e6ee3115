// The program entry.
#include "Startup.h"

int main(int argc, char* argv[])
{
    return RunApplication(argc, argv, QStringLiteral("Quindle"));
}
