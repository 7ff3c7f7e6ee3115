// The operations the puzzle needs from outside, served by the game's window.
#include "puzzleoutside.h"

#include "outside.h"
#include "tmessagebox.h"
#include "unit1.h"

#include <QString>

#include <chrono>

namespace {

TForm1* Window = nullptr;

} // namespace

void ServePuzzle(TForm1* window)
{
    Window = window;
}

namespace puzzle {

void PlaceTile(int tile)
{
    Window->PlaceTile(tile);
}

void ShowMessage(const std::string& text)
{
    // The puzzle separates its lines with a lone carriage return, on which Qt's text layout
    // does not break.
    TMessageBox(QString::fromStdString(text).replace(u'\r', u'\n'), Window).exec();
}

std::int64_t TickCount()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::uint32_t PerformanceCounter()
{
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace puzzle
