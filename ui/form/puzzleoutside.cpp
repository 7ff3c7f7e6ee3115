/*
 * Builds the table of callbacks through which the puzzle moves tiles, shows messages and reads the
 * clock. Two of them hold the bare window pointer, so the table must not outlive the window;
 * TForm1 serves an empty one in its destructor.
 */
#include "ui/form/puzzleoutside.h"

#include "ui/controls/tmessagebox.h"
#include "ui/form/unit1.h"

#include <QString>

#include <chrono>

puzzle::TOutside WindowOutside(TForm1* window)
{
    return {
        .PlaceTile = [window](int tile) { window->PlaceTile(tile); },
        // The puzzle separates its lines with a lone carriage return, on which Qt's text
        // layout does not break.
        .ShowMessage =
            [window](const std::string& text) {
                // exec() runs its own event loop, so the puzzle's call returns only once the box
                // is closed.
                TMessageBox(QString::fromStdString(text).replace(u'\r', u'\n'), window).exec();
            },
        .TickCount =
            [] {
                using namespace std::chrono;
                return static_cast<std::int64_t>(
                    duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
            },
        .PerformanceCounter =
            [] {
                return static_cast<std::uint32_t>(
                    std::chrono::steady_clock::now().time_since_epoch().count());
            },
    };
}
