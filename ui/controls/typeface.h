#pragma once

#include <QFont>

// Makes the Tahoma-metric faces that Wine ships (regular and bold) available to the
// program's texts; does the work once per process.
void LoadTahoma();

// The face of the window's texts: Tahoma at 11 pixels, its faces loaded first.
QFont WindowFont();
