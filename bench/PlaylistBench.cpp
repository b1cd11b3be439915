// The playlist with 100,000 real small audio files: adding an extended M3U
// and a PLS naming them (every file's information and tags are read), sorting
// the entries by title and saving them as a PLS, at 25,000, 50,000 and
// 100,000 entries (the cost per entry shows whether it grows linearly), and
// the peak resident memory of a process holding the 100,000 entries. The
// figures are printed side by side with Audacious 4.2 on this machine.
//
// The files (0.1 s MP3 made by lame, each with its own ID3v2 tag: title,
// artist, album, track) are made once in $TMPDIR/zova-bench-playlist-mp3-v2
// and reused by later runs. The memory is also measured for a list of
// 100,000 small WAV files, whose information objects are small, to tell the
// list's own share from that of the MP3 information.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TagBuilders.h"
#include "common/AppPaths.h"
#include "common/AtomicFile.h"
#include "fixtures/Mp3Fixture.h"
#include "fixtures/Tone.h"
#include "media/AudioFileList.h"
#include "media/FormatRegistry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The playlists take the first `count` fixture files, so every size in kSizes must stay at most
// kMaxEntries; PrintSummary looks up keys ending in "100000", so its rows assume this value stays
// 100000.
constexpr int kMaxEntries = 100000;
const int kSizes[] = {25000, 50000, kMaxEntries};

// Audacious 4.2, headless, on this machine, with the same kind of playlist.
constexpr double kPeerListSeconds = 0.63;
// Audacious figures are printed as given, never measured here; the goal column of each add row is
// half of kPeerTagsSeconds.
constexpr double kPeerTagsSeconds = 4.5;
constexpr double kPeerMegabytes = 116;

// ---- fixture files -------------------------------------------------------

// A short MP3 (lame, no tags) to which each file adds its own ID3v2 tag.
std::string Mp3Frames(const fs::path& folder) {
  // A 16 kHz mono tone of 0.1 s at 32 kbit/s keeps each of the 100,000 copies small; the caller
  // treats an empty result as failure and exits.
  zova::fixtures::TTone tone;
  tone.rate = 16000;
  tone.channels = 1;
  tone.seconds = 0.1;
  fs::path mp3 = folder / "template.mp3";
  zova::fixtures::TMp3Options options;
  options.bitrate = 32;
  zova::fixtures::MakeMp3(mp3.string(), tone, options);
  std::string bytes;
  zova::ReadWholeFile(mp3, bytes);
  return bytes;
}

std::string Id3v2(const std::string& title, const std::string& artist, const std::string& album,
                  int track) {
  using namespace zova::fixtures;
  TId3v2Spec layout;
  // Four Latin-1 text frames; the track goes in as plain decimal text, e.g. 46 becomes "46".
  layout.frames = {TextFrame("TIT2", TEnc::Latin1, title), TextFrame("TPE1", TEnc::Latin1, artist),
                 TextFrame("TALB", TEnc::Latin1, album),
                 TextFrame("TRCK", TEnc::Latin1, std::to_string(track))};
  return zova::fixtures::Id3v2(layout);
}

struct Fixture {
  std::string format;  // "mp3" or "wav"; empty without a reader for it
  fs::path folder;
  std::vector<std::string> relative;  // entry names relative to the folder
  std::vector<std::string> titles;
  double generationSeconds = 0;
};

// Band NNN/Album N/NN - Song XXXXX.ext, songs numbered in a shuffled order
// so that sorting by title really moves entries. MP3 files carry an ID3v2
// tag (title, artist, album, track); WAV files (0.05 s, 8 kHz mono) none.
const Fixture& Files(const std::string& format = "mp3") {
  // Fixtures are cached per format for the whole process. std::map nodes never move, so references
  // returned earlier stay valid when another format is added.
  static std::map<std::string, Fixture> fixtures;
  auto found = fixtures.find(format);
  if (found != fixtures.end()) return found->second;
  Fixture& f = fixtures[format];
  // An unknown extension leaves a cached Fixture with an empty format; every caller tests
  // format.empty() before using the folder or names.
  if (!zova::TFormatRegistry::Instance().IsKnownExtension(format)) return f;
  f.format = format;
  f.folder = zova::AppPaths::TempDir() / ("zova-bench-playlist-" + f.format + "-v2");
  std::vector<int> songs(kMaxEntries);
  for (int i = 0; i < kMaxEntries; ++i) songs[i] = i;
  // The fixed seed gives the same shuffle on each run, so the names built below match the files a
  // previous run left on disk.
  std::shuffle(songs.begin(), songs.end(), std::mt19937(7));
  char name[128];
  for (int i = 0; i < kMaxEntries; ++i) {
    // Worked example for i = 12345: i / 1000 = 12, i / 100 % 10 = 3, i % 100 + 1 = 46, giving
    // "Band 012/Album 3/46 - Song XXXXX.mp3", so each album folder holds 100 files and each band
    // 10 albums.
    std::snprintf(name, sizeof name, "Band %03d/Album %d/%02d - Song %05d.%s", i / 1000,
                  i / 100 % 10, i % 100 + 1, songs[i], f.format.c_str());
    f.relative.push_back(name);
    // Zero padding to five digits makes text order equal numeric order, e.g. "Song 00042" before
    // "Song 00100".
    std::snprintf(name, sizeof name, "Song %05d", songs[i]);
    f.titles.push_back(name);
  }
  fs::path done = f.folder / "complete";
  if (fs::exists(done)) return f;
  auto start = Clock::now();
  fs::create_directories(f.folder);
  std::string audio;
  if (format == "mp3") {
    audio = Mp3Frames(f.folder);
    if (audio.empty()) {
      std::fprintf(stderr, "sox and lame could not make the MP3 template\n");
      std::exit(1);
    }
  } else {
    zova::fixtures::TWavSpec wav;
    wav.channels = 1;
    wav.sampleRate = 8000;
    wav.dataBytes = 800;
    audio = zova::fixtures::Wav(wav);
  }
  for (int i = 0; i < kMaxEntries; ++i) {
    fs::path file = f.folder / f.relative[i];
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // The tag bytes are written before the audio, and artist and album are not padded ("Band 12",
    // "Album 3") unlike the folder names.
    if (format == "mp3")
      out << Id3v2(f.titles[i], "Band " + std::to_string(i / 1000),
                   "Album " + std::to_string(i / 100 % 10), i % 100 + 1);
    out << audio;
  }
  std::ofstream(done) << "ok\n";
  f.generationSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return f;
}

std::string M3UOf(int count, const std::string& format = "mp3") {
  const Fixture& f = Files(format);
  // Each size gets its own list file in the fixture folder, made once and reused; entry names are
  // relative to that folder.
  fs::path file = f.folder / ("list-" + std::to_string(count) + ".m3u");
  if (!fs::exists(file)) {
    std::string text = "#EXTM3U\n";
    for (int i = 0; i < count; ++i)
      text += "#EXTINF:0," + f.titles[i] + "\n" + f.relative[i] + "\n";
    std::ofstream(file, std::ios::binary) << text;
  }
  return file.string();
}

std::string PLSOf(int count) {
  const Fixture& f = Files();
  fs::path file = f.folder / ("list-" + std::to_string(count) + ".pls");
  if (!fs::exists(file)) {
    // PLS keys are numbered from 1 and lines end in CRLF; NumberOfEntries matches the count
    // written below.
    std::string text = "[playlist]\r\nNumberOfEntries=" + std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) {
      std::string n = std::to_string(i + 1);
      text += "File" + n + "=" + f.relative[i] + "\r\nTitle" + n + "=" + f.titles[i] +
              "\r\nLength" + n + "=0\r\n";
    }
    std::ofstream(file, std::ios::binary) << text;
  }
  return file.string();
}

// ---- measurements --------------------------------------------------------

std::map<std::string, double> gSeconds;  // best time of each measurement

void Record(const std::string& key, double seconds) {
  auto it = gSeconds.find(key);
  // Only the smallest time per key is kept, which is the "best of the runs" the summary reports.
  if (it == gSeconds.end() || seconds < it->second) gSeconds[key] = seconds;
}

void AddPlaylist(benchmark::State& state, bool pls) {
  if (Files().format.empty()) {
    state.SkipWithError("no audio format to read");
    return;
  }
  int count = static_cast<int>(state.range(0));
  std::string playlist = pls ? PLSOf(count) : M3UOf(count);
  for (auto _ : state) {
    // A fresh list each iteration, so Add always starts from an empty list.
    auto list = std::make_unique<zova::TAudioFileList>();
    auto start = Clock::now();
    list->Add(playlist);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A short list ends the whole benchmark instead of recording a time that covers fewer entries.
    if (list->Count() != count) {
      state.SkipWithError("not every entry was added");
      return;
    }
    Record(std::string(pls ? "pls" : "m3u") + std::to_string(count), seconds);
    state.PauseTiming();  // the list is freed outside the measure
    list.reset();
    state.ResumeTiming();
  }
  // The value count × iterations, as a rate then inverted, is time per entry: e.g. 2 iterations of
  // 100,000 entries over 4 s gives 20 µs per entry.
  state.counters["us/entry"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

void BM_AddM3U(benchmark::State& state) {
  AddPlaylist(state, false);
}
void BM_AddPLS(benchmark::State& state) {
  AddPlaylist(state, true);
}

// A list of `count` entries, kept between iterations.
zova::TAudioFileList& ListOf(int count) {
  // Lists persist across iterations and are shared by the sort and save benchmarks of the same
  // size; the first call pays the Add outside any timed loop.
  static std::map<int, std::unique_ptr<zova::TAudioFileList>> lists;
  auto& list = lists[count];
  if (!list) {
    list = std::make_unique<zova::TAudioFileList>();
    list->Add(M3UOf(count));
  }
  return *list;
}

void BM_SortByTitle(benchmark::State& state) {
  if (Files().format.empty()) return state.SkipWithError("no audio format to read");
  int count = static_cast<int>(state.range(0));
  auto& list = ListOf(count);
  for (auto _ : state) {
    state.PauseTiming();
    // Without this reorder, every iteration after the first would sort a list already in title
    // order.
    list.Sort(zova::TAudioFileList::kColArtist);  // back to another order
    list.SetCurrent(count / 2);
    state.ResumeTiming();
    auto start = Clock::now();
    list.Sort(zova::TAudioFileList::kColTitle);
    Record("sort" + std::to_string(count),
           std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["us/entry"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

void BM_SaveToPLS(benchmark::State& state) {
  if (Files().format.empty()) return state.SkipWithError("no audio format to read");
  int count = static_cast<int>(state.range(0));
  auto& list = ListOf(count);
  std::string out = (Files().folder / "saved.pls").string();
  for (auto _ : state) {
    auto start = Clock::now();
    // Every iteration and size overwrites the same saved.pls in the fixture folder.
    if (!list.SaveToPLS(out)) return state.SkipWithError("save failed");
    Record("save" + std::to_string(count),
           std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["us/entry"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  // Exactly two iterations per size on wall-clock time; Record keeps the faster one.
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

BENCHMARK(BM_AddM3U)->Apply(Sizes);
BENCHMARK(BM_AddPLS)->Apply(Sizes);
BENCHMARK(BM_SortByTitle)->Apply(Sizes);
BENCHMARK(BM_SaveToPLS)->Apply(Sizes);

// ---- memory, in a fresh process -------------------------------------------

long StatusKilobytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// Child mode: add the playlist, print "rss-before rss-after peak" in KiB.
int HoldPlaylist(const std::string& playlist) {
  // Read before the list exists, so after minus before is the list's own resident share.
  long before = StatusKilobytes("VmRSS:");
  zova::TAudioFileList list;
  list.Add(playlist);
  // Printed as four numbers: entry count, then the KiB values before, after and at peak (VmHWM).
  std::printf("%d %ld %ld %ld\n", list.Count(), before, StatusKilobytes("VmRSS:"),
              StatusKilobytes("VmHWM:"));
  return 0;
}

struct Memory {
  int count = 0;
  double beforeMB = 0, afterMB = 0, peakMB = 0;
};

Memory MeasureMemory(const std::string& playlist) {
  Memory m;
  // The program reruns itself through /proc/self/exe in child mode, so the peak is not inflated by
  // lists the benchmarks still hold in this process.
  std::string command =
      "'" + fs::read_symlink("/proc/self/exe").string() + "' --hold-playlist '" + playlist + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return m;
  long before = 0, after = 0, peak = 0;
  // Any parse failure leaves count 0, which triggers the warning at the end of the summary.
  if (std::fscanf(pipe, "%d %ld %ld %ld", &m.count, &before, &after, &peak) != 4) m.count = 0;
  ::pclose(pipe);
  // KiB to MB by 1024, e.g. 118,784 KiB becomes 116.0 MB.
  m.beforeMB = before / 1024.0;
  m.afterMB = after / 1024.0;
  m.peakMB = peak / 1024.0;
  return m;
}

void PrintSummary() {
  const Fixture& f = Files();
  auto get = [](const std::string& key) {
    auto it = gSeconds.find(key);
    // A measurement that never ran yields -1, so its row shows -1.00 or a negative cost per entry.
    return it == gSeconds.end() ? -1.0 : it->second;
  };
  Memory m3u = MeasureMemory(M3UOf(kMaxEntries));
  Memory pls = MeasureMemory(PLSOf(kMaxEntries));
  Memory wav;
  // The WAV fixture may be generated here, after all timing; if WAV has no reader, wav.count stays
  // 0 and its row is skipped.
  if (!Files("wav").format.empty()) wav = MeasureMemory(M3UOf(kMaxEntries, "wav"));
  std::printf("\nPlaylist of %d real MP3 files with ID3v2 tags (%s), best of the runs above\n",
              kMaxEntries, f.folder.c_str());
  if (f.generationSeconds > 0) std::printf("(files made in %.1f s)\n", f.generationSeconds);
  std::printf("%-44s %12s %22s %12s\n", "", "ZOVA", "Audacious 4.2 headless", "goal");
  std::printf("%-44s %10.2f s %19.2f s %9.2f s\n", "add M3U, every file's information read",
              get("m3u100000"), kPeerTagsSeconds, kPeerTagsSeconds / 2);
  std::printf("%-44s %10.2f s %19.2f s %9.2f s\n", "add PLS, every file's information read",
              get("pls100000"), kPeerTagsSeconds, kPeerTagsSeconds / 2);
  std::printf("%-44s %12s %19.2f s\n", "  (Audacious: list shown, tags not read yet)", "",
              kPeerListSeconds);
  std::printf("%-44s %10.3f s %21s %9.2f s\n", "sort 100,000 entries by title", get("sort100000"),
              "-", 0.2);
  std::printf("%-44s %10.3f s %21s %9.2f s\n", "save 100,000 entries as PLS", get("save100000"),
              "-", 0.2);
  std::printf("%-44s %9.1f MB %18.0f MB %8.0f MB\n", "peak resident memory, M3U of 100,000",
              m3u.peakMB, kPeerMegabytes, 60.0);
  std::printf("%-44s %9.1f MB\n", "peak resident memory, PLS of 100,000", pls.peakMB);
  std::printf("%-44s %9.1f MB (%.1f MB before adding)\n", "resident memory holding 100,000",
              m3u.afterMB, m3u.beforeMB);
  if (wav.count > 0)
    std::printf("%-44s %9.1f MB (holding them: %.1f MB)\n", "peak, M3U of 100,000 WAV files",
                wav.peakMB, wav.afterMB);
  std::printf("\nCost per entry (linear growth keeps it flat):\n%-12s", "entries");
  for (int n : kSizes) std::printf("%12d", n);
  for (const char* what : {"m3u", "pls", "sort", "save"}) {
    std::printf("\n%-12s", (std::string(what) + " us").c_str());
    // Seconds to microseconds per entry, e.g. 0.5 s for 25,000 entries prints 20.00.
    for (int n : kSizes) std::printf("%12.2f", get(what + std::to_string(n)) * 1e6 / n);
  }
  std::printf("\n");
  if (m3u.count != kMaxEntries || pls.count != kMaxEntries)
    std::printf("warning: the memory runs added %d and %d entries\n", m3u.count, pls.count);
  if (wav.count != 0 && wav.count != kMaxEntries)
    std::printf("warning: the WAV memory run added %d entries\n", wav.count);
}

}  // namespace

int main(int argc, char** argv) {
  // Child mode is handled before benchmark::Initialize, so the child runs no benchmarks and builds
  // no fixtures.
  if (argc == 3 && std::strcmp(argv[1], "--hold-playlist") == 0) return HoldPlaylist(argv[2]);
  benchmark::Initialize(&argc, argv);
  // This first Files() call builds or reuses the MP3 fixture before any benchmark starts, keeping
  // generation out of every measured time.
  if (Files().format.empty()) {
    std::printf("playlist benchmark skipped: no MP3 reader is registered\n");
    return 0;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs after Shutdown, reading the best times Record collected during the benchmarks.
  PrintSummary();
  return 0;
}
