// The shipped default skin: reading it (plain text and each compressed
// level) and dressing the player window with it, as a first run does.
// Runs on Qt's offscreen platform; the window's own drawing is not timed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/AppPaths.h"
#include "common/AtomicFile.h"
#include "skins/form/SkinCompression.h"
#include "skins/form/SkinForm.h"
#include "skins/form/SkinStandInForm.h"

namespace {

using namespace zova;

std::filesystem::path DefaultSkin() {
  return AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / "Default.skn";
}

std::string DefaultSkinBytes(int level) {
  std::string text, error;
  if (!ReadWholeFile(DefaultSkin(), text, &error)) return {};
  return level == 0 ? text : CompressSkinText(text, level);
}

// Level 0 (the shipped text) to 3.
void BM_LoadDefaultSkin(benchmark::State& state) {
  const std::string bytes = DefaultSkinBytes(static_cast<int>(state.range(0)));
  if (bytes.empty()) {
    state.SkipWithError("the default skin is not built");
    return;
  }
  for (auto _ : state) {
    TSkinForm skin;
    benchmark::DoNotOptimize(skin.LoadFromBytes(bytes, "Default.skn"));
  }
  state.SetLabel(std::to_string(bytes.size() / 1024) + " KiB in the file");
}
BENCHMARK(BM_LoadDefaultSkin)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Read the file, make the player window, register it and apply the skin.
void BM_LoadAndApplyDefaultSkin(benchmark::State& state) {
  if (DefaultSkinBytes(0).empty()) {
    state.SkipWithError("the default skin is not built");
    return;
  }
  for (auto _ : state) {
    TSkinForm skin;
    skin.LoadFromFile(DefaultSkin());
    auto window = CreateDeskForm<TfrmSkinStandIn>("frmPlayer", skin);
    skin.RegisterForm(window.get());
    skin.ApplySkin(window.get());
    benchmark::DoNotOptimize(window->mask());
  }
}
BENCHMARK(BM_LoadAndApplyDefaultSkin)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
