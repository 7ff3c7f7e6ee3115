#pragma once

// Makes the Tahoma-metric faces that Wine ships (regular and bold) available to the
// program's texts; does the work once per process.
void LoadTahoma();
