// HTTP fetches from a local server: our helpers side by side with a bare
// libcurl transfer (the peer: same library, none of our settings, checks or
// limits), for a small page and a larger body.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "LocalHttpServer.h"
#include "net/HttpGet.h"
#include "net/HttpLite.h"
#include "net/NameValueList.h"

namespace {

// Built on the first call and never deleted, so one server with its two routes serves every
// benchmark in the run.
zova::test::LocalHttpServer& Server() {
  static auto* server = [] {
    auto* s = new zova::test::LocalHttpServer;
    s->Route("/4k", zova::test::HttpResponse::Text(std::string(4096, 'p')));
    s->Route("/512k", zova::test::HttpResponse::Text(std::string(512 * 1024, 'p')));
    return s;
  }();
  return *server;
}

// Maps the benchmark argument to a route: 4 selects the 4096-byte page, and any other value (here
// 512) selects the 524288-byte body.
std::string PathFor(int64_t size) {
  return size == 4 ? "/4k" : "/512k";
}

void BM_Ours_HttpGetToMemory(benchmark::State& state) {
  std::string url = Server().Url(PathFor(state.range(0)));
  std::string body;
  for (auto _ : state) {
    // A failed fetch marks the run as errored but the loop goes on. The byte count below
    // multiplies the iteration count by the size of the last body only.
    if (!zova::HttpGetToMemory(url, body)) state.SkipWithError("fetch failed");
    benchmark::DoNotOptimize(body.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_Ours_HttpGetToMemory)->Arg(4)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_Ours_HttpLiteReused(benchmark::State& state) {
  std::string url = Server().Url(PathFor(state.range(0)));
  zova::THttpLite http;
  for (auto _ : state) {
    // One object serves every iteration, so any state it keeps between calls carries over; Get and
    // ReadAll must both succeed.
    if (!http.Get(url) || !http.ReadAll()) state.SkipWithError("fetch failed");
    benchmark::DoNotOptimize(http.GetBody().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(http.GetBody().size()));
}
BENCHMARK(BM_Ours_HttpLiteReused)->Arg(4)->Arg(512)->Unit(benchmark::kMicrosecond);

// libcurl's write callback: it appends size × count bytes and returns that count, the value
// libcurl expects for the transfer to continue.
size_t Append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void BM_Peer_BareLibcurl(benchmark::State& state) {
  std::string url = Server().Url(PathFor(state.range(0)));
  std::string body;
  for (auto _ : state) {
    // Each iteration creates and frees its own easy handle inside the timed loop, with only the
    // URL and the write callback set.
    body.clear();
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(h) != CURLE_OK) state.SkipWithError("fetch failed");
    curl_easy_cleanup(h);
    benchmark::DoNotOptimize(body.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_Peer_BareLibcurl)->Arg(4)->Arg(512)->Unit(benchmark::kMicrosecond);

// A typical handshake answer, split and searched.
void BM_Ours_LastFmAnswer(benchmark::State& state) {
  // Seven newline-separated name=value lines; each iteration parses the whole text again before
  // one lookup.
  const std::string answer =
      "session=0123456789abcdef0123456789abcdef\nstream_url=http://127.0.0.1/s.mp3\n"
      "subscriber=0\nframehack=0\nbase_url=ws.example\nbase_path=/radio\ninfo_message=\n";
  zova::TNameValueList list;
  for (auto _ : state) {
    list.SetDelimitedText(answer);
    benchmark::DoNotOptimize(list.Value("stream_url"));
  }
}
BENCHMARK(BM_Ours_LastFmAnswer);

}  // namespace

BENCHMARK_MAIN();
