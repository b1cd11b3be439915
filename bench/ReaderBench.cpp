// Files per second of `zova-cli info` over 5,000 MP3 and 1,000 Ogg Vorbis
// files with varied tags, then over 5,000 FLAC, 5,000 Ogg Opus and 5,000 MP4
// audio files (made by ffmpeg, with tags), side by side with a small TagLib
// program reading the same fields of the same files, and the peak resident
// memory of each
// (also over a fifth of the files, to show that memory does not grow with
// the number of files). Each side runs once to warm the cache (and to
// measure its memory), then three times; the best run counts.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TagBuilders.h"
#include "TestSupport.h"

extern char** environ;

namespace {

using namespace zova::fixtures;
namespace fs = std::filesystem;

struct TRun {
  double seconds = 0;
  long peakKiB = 0;
  int status = 0;
};

// The peak resident memory of a running process (VmHWM), 0 once it is gone.
long PeakKiB(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  std::fclose(f);
  return kib;
}

// Runs `argv` with its output to /dev/null; wall time and the child's peak
// resident memory. The peak is read from /proc every millisecond while the
// child runs: the rusage of a spawned child would also count the memory of
// this process, which it had before its exec.
TRun Run(const std::vector<std::string>& argv, bool watchMemory) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  TRun run;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    run.status = -1;
    return run;
  }
  int status = 0;
  if (watchMemory) {
    for (;;) {
      run.peakKiB = std::max(run.peakKiB, PeakKiB(pid));
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      usleep(1000);
    }
  } else {
    waitpid(pid, &status, 0);
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = status;
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

TRun Best(const std::vector<std::string>& argv) {
  // The first run warms the cache and measures the memory; the timed runs
  // are not watched.
  long peak = Run(argv, true).peakKiB;
  TRun best;
  for (int i = 0; i < 3; ++i) {
    TRun r = Run(argv, false);
    if (i == 0 || r.seconds < best.seconds) best = r;
  }
  best.peakKiB = peak;
  return best;
}

std::string Words(std::mt19937& rng, int count) {
  static const char* words[] = {"amour", "nuit",  "Soleil",  "été",  "Ville", "lumière", "rêve",
                                "Océan", "train", "Chanson", "bleu", "Hiver", "danse",   "Étoile"};
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += words[rng() % 14];
  }
  return out;
}

// An MP3 with a random mix of ID3v2 (2.2, 2.3 or 2.4, Latin-1 or UTF-16),
// APE and ID3v1 tags around the same audio.
std::string Mp3Variant(const std::string& audio, std::mt19937& rng, int n) {
  int major = 2 + int(rng() % 3);
  TEnc enc = rng() % 2 ? TEnc::Utf16 : TEnc::Latin1;
  auto id = [&](const char* v2, const char* v3) { return std::string(major == 2 ? v2 : v3); };
  std::vector<TId3Frame> frames = {
      TextFrame(id("TT2", "TIT2"), enc, Words(rng, 1 + int(rng() % 5)) + " " + std::to_string(n)),
      TextFrame(id("TP1", "TPE1"), enc, Words(rng, 2)),
      TextFrame(id("TAL", "TALB"), enc, Words(rng, 3)),
      TextFrame(id("TRK", "TRCK"), TEnc::Latin1, std::to_string(1 + rng() % 20) + "/20"),
      TextFrame(id("TYE", major == 4 ? "TDRC" : "TYER"), TEnc::Latin1,
                std::to_string(1960 + rng() % 60)),
      TextFrame(id("TCO", "TCON"), TEnc::Latin1, "(" + std::to_string(rng() % 148) + ")"),
      CommentFrame(id("COM", "COMM"), enc, "fra", "", Words(rng, 1 + int(rng() % 30)))};
  std::string file = Id3v2({major, frames, size_t(rng() % 2048)}) + audio;
  if (rng() % 3 == 0)
    file += ApeTag(2000, {{"Artist", Words(rng, 2)}, {"Track", std::to_string(n % 30)}});
  if (rng() % 2)
    file +=
        Id3v1({Words(rng, 2), Words(rng, 1), "", "1999", "", int(n % 30), uint8_t(rng() % 148)});
  return file;
}

}  // namespace

int main() {
  using zova::test::RunProcess;
  fs::path bin = zova::test::BinDir();
  std::string cli = (bin / "zova-cli").string(), peer = (bin / "zova-peer-taglib-info").string();
  zova::test::TempDir dir;
  std::string wav = (dir / "in.wav").string();
  if (RunProcess(
          {"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "4", "pinknoise"})
              .exitCode != 0 ||
      RunProcess({"lame", "--quiet", "-b", "128", wav, (dir / "a.mp3").string()}).exitCode != 0 ||
      RunProcess({"oggenc", "-Q", "-q", "3", wav, "-o", (dir / "a.ogg").string()}).exitCode != 0) {
    std::fprintf(stderr, "zova-bench-readers: needs sox, lame and oggenc\n");
    return 1;
  }
  std::string mp3 = zova::test::ReadFile(dir / "a.mp3"), ogg = zova::test::ReadFile(dir / "a.ogg");
  std::mt19937 rng(20240611);
  std::vector<std::string> files;
  fs::create_directories(dir / "f");
  for (int i = 0; i < 5000; ++i) {
    std::string name = (dir / "f" / ("song" + std::to_string(i) + ".mp3")).string();
    zova::test::WriteFile(name, Mp3Variant(mp3, rng, i));
    files.push_back(name);
  }
  for (int i = 0; i < 1000; ++i) {
    std::vector<std::string> comments = {"TITLE=" + Words(rng, 3),
                                         "ARTIST=" + Words(rng, 2),
                                         "ALBUM=" + Words(rng, 3),
                                         "TRACKNUMBER=" + std::to_string(i % 20 + 1),
                                         "DATE=" + std::to_string(1970 + i % 50),
                                         "GENRE=" + Words(rng, 1),
                                         "COMMENT=" + Words(rng, 1 + int(rng() % 40))};
    std::string name = (dir / "f" / ("track" + std::to_string(i) + ".ogg")).string();
    zova::test::WriteFile(name,
                          ReplaceVorbisComments(ogg, "Xiph.Org libVorbis I 20200704", comments));
    files.push_back(name);
  }
  std::vector<std::string> fifth;  // 1,000 MP3 and 200 Ogg files
  for (size_t i = 0; i < files.size(); ++i)
    if (i % 5 == 0) fifth.push_back(files[i]);

  auto argv = [&](const std::string& program, const std::vector<std::string>& names, bool info) {
    std::vector<std::string> a{program};
    if (info) a.push_back("info");
    a.insert(a.end(), names.begin(), names.end());
    return a;
  };
  TRun ours = Best(argv(cli, files, true)), theirs = Best(argv(peer, files, false));
  TRun oursFifth = Best(argv(cli, fifth, true)), theirsFifth = Best(argv(peer, fifth, false));
  if (ours.status != 0 || theirs.status != 0) {
    std::fprintf(stderr, "zova-bench-readers: a run failed (%d, %d)\n", ours.status, theirs.status);
    return 1;
  }
  double n = double(files.size()), nf = double(fifth.size());
  std::printf("Reading 5,000 MP3 + 1,000 Ogg Vorbis files (varied tags), warm cache, best of 3\n");
  std::printf("%-28s %14s %16s %16s\n", "", "files/s", "peak RSS (6000)", "peak RSS (1200)");
  std::printf("%-28s %14.0f %13ld KiB %13ld KiB\n", "zova-cli info", n / ours.seconds, ours.peakKiB,
              oursFifth.peakKiB);
  std::printf("%-28s %14.0f %13ld KiB %13ld KiB\n", "TagLib (zova-peer-taglib-info)",
              n / theirs.seconds, theirs.peakKiB, theirsFifth.peakKiB);
  std::printf("speed ratio (ours / TagLib): %.2f; over 1,200 files: %.0f vs %.0f files/s\n",
              theirs.seconds / ours.seconds, nf / oursFifth.seconds, nf / theirsFifth.seconds);

  // The formats people have today, 5,000 files each (copies of one file
  // that ffmpeg tagged), each format on its own.
  std::printf("\n%-10s %14s %14s %8s %14s %14s\n", "5,000 of", "zova files/s", "TagLib files/s",
              "ratio", "zova peak RSS", "TagLib peak");
  const std::vector<std::pair<std::string, std::vector<std::string>>> formats = {
      {"flac", {"-c:a", "flac"}},
      {"opus", {"-c:a", "libopus", "-b:a", "96k"}},
      {"m4a", {"-c:a", "aac", "-b:a", "128k"}}};
  for (const auto& [ext, codec] : formats) {
    const std::string one = (dir / ("one." + ext)).string();
    std::vector<std::string> make = {"ffmpeg", "-v", "error", "-i", wav};
    make.insert(make.end(), codec.begin(), codec.end());
    for (const std::string& m :
         {std::string("title=") + Words(rng, 3), "artist=" + Words(rng, 2),
          "album=" + Words(rng, 3), std::string("track=5/12"), std::string("date=2021"),
          std::string("genre=Jazz"), "comment=" + Words(rng, 20)}) {
      make.push_back("-metadata");
      make.push_back(m);
    }
    make.push_back(one);
    if (RunProcess(make).exitCode != 0) {
      std::fprintf(stderr, "zova-bench-readers: ffmpeg cannot write .%s\n", ext.c_str());
      return 1;
    }
    const std::string bytes = zova::test::ReadFile(one);
    std::vector<std::string> names;
    fs::create_directories(dir / ext);
    for (int i = 0; i < 5000; ++i) {
      names.push_back((dir / ext / ("song" + std::to_string(i) + "." + ext)).string());
      zova::test::WriteFile(names.back(), bytes);
    }
    TRun o = Best(argv(cli, names, true)), t = Best(argv(peer, names, false));
    if (o.status != 0 || t.status != 0) {
      std::fprintf(stderr, "zova-bench-readers: a .%s run failed (%d, %d)\n", ext.c_str(), o.status,
                   t.status);
      return 1;
    }
    std::printf("%-10s %14.0f %14.0f %8.2f %10ld KiB %10ld KiB\n", ext.c_str(), 5000 / o.seconds,
                5000 / t.seconds, t.seconds / o.seconds, o.peakKiB, t.peakKiB);
  }
  return 0;
}
