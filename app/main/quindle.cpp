// The program entry.
#include "app/main/startup.h"

int main(int argc, char* argv[])
{
    return RunApplication(argc, argv, QStringLiteral("Quindle"));
}
