// What a scene's assets cost when it comes back, once the bounded caches dropped what it used: its
// background painted again at the size the default window (450 x 800) draws it at (beside it, the way
// it was made before: painted at its own size, 720 x 1280, and averaged down);
// its music loop, which is synthesised only the first time its game is played and then kept
// compressed, asked for again and started. Also what the compressed music holds and what decoding it
// as it plays costs.

#include "app/GameHooks.h"
#include "core/GameTable.h"
#include "engine/AudioLibrary.h"
#include "engine/audio/AdpcmStream.h"
#include "engine/gfx/SpriteLibrary.h"
#include "frontend/TextureStore.h"
#include "shell/sound/ClipNames.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// A piece as the mixer asks for it (its buffer of 1024 samples).
using MixerPiece = std::array<std::int16_t, 1024>;

core::GameId gameOf(const benchmark::State& state) { return core::kGames[static_cast<std::size_t>(state.range(0))].id; }

void labelWithGame(benchmark::State& state)
{
    state.SetLabel(std::string(core::kGames[static_cast<std::size_t>(state.range(0))].sceneName));
}

// The first time a game is played: its loop synthesised and compressed.
void musicLoopSynthesised(benchmark::State& state)
{
    for (auto _ : state) {
        engine::SpriteLibrary sprites;
        engine::AudioLibrary audio;
        app::registerGameAssets(sprites, audio);
        const engine::AudioClip* loop = audio.get(shell::clips::musicOf(gameOf(state)));
        benchmark::DoNotOptimize(loop->compressed.get());
    }
    labelWithGame(state);
}
BENCHMARK(musicLoopSynthesised)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A scene that comes back: its loop asked for again and its first piece decoded for the mixer.
void musicLoopComesBack(benchmark::State& state)
{
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    app::registerGameAssets(sprites, audio);
    const std::string_view name = shell::clips::musicOf(gameOf(state));
    (void)audio.get(name);
    MixerPiece piece;
    for (auto _ : state) {
        const engine::AudioClip* loop = audio.get(name);
        engine::AdpcmStream stream(loop->compressed, engine::StreamEnd::Loops);
        benchmark::DoNotOptimize(stream.read(piece));
    }
    labelWithGame(state);
}
BENCHMARK(musicLoopComesBack)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// The bytes the music of all seven games holds once each was played: compressed, and as raw samples.
void musicOfEveryGameHeld(benchmark::State& state)
{
    std::size_t compressed = 0;
    std::size_t raw = 0;
    for (auto _ : state) {
        engine::SpriteLibrary sprites;
        engine::AudioLibrary audio;
        app::registerGameAssets(sprites, audio);
        raw = 0;
        for (const core::GameInfo& game : core::kGames)
            raw += audio.get(shell::clips::musicOf(game.id))->sampleCount() * sizeof(std::int16_t);
        compressed = audio.compressedBytes();
    }
    state.counters["compressed_KiB"] = static_cast<double>(compressed) / 1024;
    state.counters["raw_KiB"] = static_cast<double>(raw) / 1024;
}
BENCHMARK(musicOfEveryGameHeld)->Iterations(1)->Unit(benchmark::kMillisecond);

// One second of a loop decoded as the mixer takes it, a piece at a time.
void musicSecondDecoded(benchmark::State& state)
{
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    app::registerGameAssets(sprites, audio);
    const engine::AudioClip* loop = audio.get(shell::clips::musicOf(core::GameId::TurnWheel));
    engine::AdpcmStream stream(loop->compressed, engine::StreamEnd::Loops);
    MixerPiece piece;
    for (auto _ : state) {
        for (std::size_t read = 0; read < static_cast<std::size_t>(engine::AudioClip::kSampleRate); read += piece.size())
            benchmark::DoNotOptimize(stream.read(piece));
    }
}
BENCHMARK(musicSecondDecoded)->Unit(benchmark::kMicrosecond);

// Every sprite, none kept from one frame to the next.
struct NothingKept {
    NothingKept()
    {
        app::registerGameAssets(sprites, audio);
        sprites.setKeptBytes(0);
    }
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
};

void backgroundPaintedAtTheWindowsSize(benchmark::State& state)
{
    NothingKept library;
    for (auto _ : state) {
        library.sprites.newFrame(); // drops the last one: painted again below
        benchmark::DoNotOptimize(library.sprites.get("treasure/background", 450, 800)->pixels.data());
    }
}
BENCHMARK(backgroundPaintedAtTheWindowsSize)->Unit(benchmark::kMillisecond);

void backgroundPaintedAndAveragedDown(benchmark::State& state)
{
    NothingKept library;
    for (auto _ : state) {
        library.sprites.newFrame();
        const engine::Bitmap* background = library.sprites.get("treasure/background");
        engine::Bitmap drawn = frontend::TextureStore::downscaled(*background, 450, 800);
        benchmark::DoNotOptimize(drawn.pixels.data());
    }
}
BENCHMARK(backgroundPaintedAndAveragedDown)->Unit(benchmark::kMillisecond);

void backgroundAveragedDown(benchmark::State& state)
{
    engine::SpriteLibrary sprites;
    engine::AudioLibrary audio;
    app::registerGameAssets(sprites, audio);
    const engine::Bitmap background = *sprites.get("treasure/background");
    for (auto _ : state) {
        engine::Bitmap drawn = frontend::TextureStore::downscaled(background, 450, 800);
        benchmark::DoNotOptimize(drawn.pixels.data());
    }
}
BENCHMARK(backgroundAveragedDown)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
