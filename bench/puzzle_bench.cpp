// The puzzle's own operations, timed by Google Benchmark: what a click or Start costs
// before any drawing.
#include "game/outside.h"
#include "game/puzzle.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

std::int64_t TickCount()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::uint32_t PerformanceCounter()
{
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void Serve()
{
    puzzle::Serve({
        .PlaceTile
        = [](int tile) { benchmark::DoNotOptimize(puzzle::Positions[static_cast<std::size_t>(tile)]); },
        .ShowMessage = [](const std::string& text) { benchmark::DoNotOptimize(text.data()); },
        .TickCount = TickCount,
        .PerformanceCounter = PerformanceCounter,
    });
}

// After a shuffle, a tile beside the gap slides in and back out, as bench/run's clicks do.
void BM_ClickTile(benchmark::State& state)
{
    Serve();
    puzzle::InitGame();
    puzzle::ShuffleTiles();
    const puzzle::TPoint gap = puzzle::Positions[0];
    int tile = 1;
    while (!puzzle::SamePos(
        puzzle::Positions[static_cast<std::size_t>(tile)], {gap.X, gap.Y > 1 ? gap.Y - 1 : gap.Y + 1}))
        ++tile;
    for (auto _ : state)
        puzzle::ClickTile(tile);
    if (!puzzle::Playing)
        state.SkipWithError("the clicks solved the puzzle");
}
BENCHMARK(BM_ClickTile);

void BM_IsSolved(benchmark::State& state)
{
    Serve();
    puzzle::ResetBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(puzzle::IsSolved());
}
BENCHMARK(BM_IsSolved);

void BM_ShuffleTiles(benchmark::State& state)
{
    Serve();
    puzzle::InitGame();
    for (auto _ : state)
        puzzle::ShuffleTiles();
}
BENCHMARK(BM_ShuffleTiles);

} // namespace

BENCHMARK_MAIN();
