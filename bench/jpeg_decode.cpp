// Decoding time of each built-in picture, as the windows decode them at
// creation. A measurement to read, not a test: run jpeg_decode_bench.

#include "Assets.h"
#include "Jpeg.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace {

void Decode(benchmark::State& state, std::span<const std::uint8_t> (*picture)())
{
    const auto data = picture();
    for (auto _ : state) {
        TRgbImage image = DecodeJpeg(data);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
    const TRgbImage image = DecodeJpeg(data);
    state.counters["pixels"] = double(image.Width) * image.Height;
    state.counters["bytes"] = double(data.size());
}

BENCHMARK_CAPTURE(Decode, splash_446x500_444, assets::SplashJpg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, board_640x480_444, assets::BoardJpg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, stand_380x308_420, assets::StandJpg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, wolf_250x351_444, assets::WolfJpg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
