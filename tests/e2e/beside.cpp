// The program under another application title, to show that copies with different titles
// do not see each other.
#include "app/main/startup.h"

int main(int argc, char* argv[])
{
    return RunApplication(argc, argv, QStringLiteral("Quindle Beside"));
}
