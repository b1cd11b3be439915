// HTTP access against a server on 127.0.0.1: pages, files, redirects, error
// statuses, slow, stalled and cut answers, size limits, proxies, cancelling.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "NetTestSupport.h"
#include "net/HttpGet.h"
#include "net/HttpLite.h"
#include "net/TempDownload.h"
#include "net/UrlEncoding.h"

extern char** environ;

namespace zova {
namespace {

using namespace std::chrono_literals;
using test::HttpRequest;
using test::HttpResponse;
using ::testing::HasSubstr;
using ::testing::Not;

class HttpTest : public ::testing::Test {
 protected:
  test::NoProxyForLocal noProxy_;
  test::LocalHttpServer server_;
  test::TempDir dir_;
};

std::string Big(size_t n) {
  std::string s(n, 'x');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

TEST(UrlEncodingTest, PercentEncodeKeepsOnlyLettersAndDigits) {
  EXPECT_EQ(PercentEncode("a b/c"), "a%20b%2Fc");
  EXPECT_EQ(PercentEncode("lastfm://globaltags/hip hop"), "lastfm%3A%2F%2Fglobaltags%2Fhip%20hop");
  EXPECT_EQ(PercentEncode("Zz09-_.~é+&="), "Zz09%2D%5F%2E%7E%C3%A9%2B%26%3D");
  EXPECT_EQ(PercentEncode(""), "");
}

TEST(UrlEncodingTest, RequestEncodingTouchesOnlyBlanksControlsAndHighBytes) {
  EXPECT_EQ(EncodeUrlForRequest("http://h/a b/été.mp3?x=1&y=%41"),
            "http://h/a%20b/%C3%A9t%C3%A9.mp3?x=1&y=%41");
  EXPECT_EQ(EncodeUrlForRequest("http://h/\t\x7f"), "http://h/%09%7F");
}

TEST(UrlEncodingTest, RedactionHidesPasswordsDigestsSessionsAndKeys) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://h/radio/handshake.php?version=0.3&username=bob&passwordmd5=0123abcd&debug=0",
       "http://h/radio/handshake.php?version=0.3&username=bob&passwordmd5=***&debug=0"},
      {"http://h/radio/adjust.php?session=SECRET&url=x",
       "http://h/radio/adjust.php?session=***&url=x"},
      {"http://bob:hunter2@h:80/list.pls", "http://bob:***@h:80/list.pls"},
      {"https://h/p?api_key=K&sk=S#frag", "https://h/p?api_key=***&sk=***#frag"},
      {"http://h/plain?a=1", "http://h/plain?a=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(RedactUrlForLog(c.in), c.out) << c.in;
}

TEST_F(HttpTest, PageIntoMemoryAndFileWithEncodedAddress) {
  server_.Route("/a b/été.txt", HttpResponse::Text("never: the address is sent encoded"));
  server_.Route("/a%20b/%C3%A9t%C3%A9.txt", HttpResponse::Text("page body\n"));

  std::string body;
  THttpResult result;
  ASSERT_TRUE(HttpGetToMemory(server_.Url("/a b/été.txt?q=1"), body, {}, &result))
      << result.message;
  EXPECT_EQ(body, "page body\n");
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.contentType, "text/plain");
  EXPECT_EQ(result.bytes, 10u);

  auto file = dir_ / "page.txt";
  test::WriteFile(file, "old content that must go");
  ASSERT_TRUE(HttpGetToFile(server_.Url("/a b/été.txt"), file, -1, {}, &result));
  EXPECT_EQ(test::ReadFile(file), "page body\n");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/a%20b/%C3%A9t%C3%A9.txt?q=1");
  EXPECT_EQ(requests[0].Header("Cache-Control"), "no-cache");
  // One-shot downloads name the running program as agent.
  EXPECT_EQ(requests[1].Header("User-Agent"), "zova_net_tests");
  EXPECT_EQ(requests[1].Header("Cache-Control"), "");  // no reload flag by default
}

TEST_F(HttpTest, LiteClientReadsBodiesAndErrorPages) {
  server_.Route("/one", HttpResponse::Text("first"));
  server_.Route("/two", HttpResponse::Text("second"));
  server_.Route("/empty", HttpResponse::Text(""));
  server_.Route("/missing", HttpResponse::Status(404, "<html>not here</html>"));

  THttpLite http;
  EXPECT_FALSE(http.ReadAll());  // no request yet
  ASSERT_TRUE(http.Get(server_.Url("/one")));
  ASSERT_TRUE(http.Get(server_.Url("/two")));  // the first answer is dropped
  ASSERT_TRUE(http.ReadAll());
  EXPECT_EQ(http.GetBody(), "second");
  EXPECT_FALSE(http.ReadAll());  // handed over once
  EXPECT_EQ(http.GetBody(), "");

  ASSERT_TRUE(http.Get(server_.Url("/empty")));
  EXPECT_FALSE(http.ReadAll());
  EXPECT_EQ(http.GetBody(), "");

  // An error page is an answer: the caller sees it and its status.
  ASSERT_TRUE(http.Get(server_.Url("/missing")));
  EXPECT_EQ(http.GetStatus(), 404);
  ASSERT_TRUE(http.ReadAll());
  EXPECT_EQ(http.GetBody(), "<html>not here</html>");

  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].Header("User-Agent"), "ZOVA HTTP DRV");
  EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
}

TEST_F(HttpTest, ErrorStatusesFailAndLeaveAnEmptyFile) {
  server_.Route("/404", HttpResponse::Status(404, "#EXTM3U\nnot a playlist\n"));
  server_.Route("/500", HttpResponse::Status(500, "oops"));
  for (const char* path : {"/404", "/500"}) {
    SCOPED_TRACE(path);
    auto file = dir_ / "list.m3u";
    THttpResult result;
    EXPECT_FALSE(HttpGetToFile(server_.Url(path), file, -1, {}, &result));
    EXPECT_EQ(result.error, THttpError::HttpStatus);
    EXPECT_EQ(result.message, "Erreur HTTP " + std::string(path + 1));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);

    std::string body = "stale";
    EXPECT_FALSE(HttpGetToMemory(server_.Url(path), body, {}, &result));
    EXPECT_EQ(result.error, THttpError::HttpStatus);
    EXPECT_EQ(result.status, std::stol(path + 1));
    EXPECT_EQ(body, "");
  }
}

TEST_F(HttpTest, RedirectsAreFollowedUpToTen) {
  for (int i = 1; i <= 11; ++i)
    server_.Route("/r" + std::to_string(i),
                  HttpResponse::Redirect(i == 1 ? "/target" : "/r" + std::to_string(i - 1),
                                         i % 2 ? 302 : 301));
  server_.Route("/target", HttpResponse::Text("arrived"));
  server_.Route("/to-ftp", HttpResponse::Redirect("ftp://127.0.0.1/secret"));
  server_.Route("/to-file", HttpResponse::Redirect("file:///etc/passwd"));

  std::string body;
  THttpResult result;
  ASSERT_TRUE(HttpGetToMemory(server_.Url("/r10"), body, {}, &result)) << result.message;
  EXPECT_EQ(body, "arrived");

  EXPECT_FALSE(HttpGetToMemory(server_.Url("/r11"), body, {}, &result));
  EXPECT_EQ(result.error, THttpError::Redirects);

  for (const char* path : {"/to-ftp", "/to-file"}) {
    EXPECT_FALSE(HttpGetToMemory(server_.Url(path), body, {}, &result)) << path;
    EXPECT_EQ(result.error, THttpError::BadUrl) << path;
  }
}

TEST_F(HttpTest, OnlyHttpAndHttpsAddressesAreFetched) {
  test::WriteFile(dir_ / "secret.txt", "local");
  std::string body;
  THttpResult result;
  for (std::string url :
       {"file://" + (dir_ / "secret.txt").string(), std::string("ftp://127.0.0.1/"),
        std::string("/etc/passwd"), std::string("")}) {
    EXPECT_FALSE(HttpGetToMemory(url, body, {}, &result)) << url;
    EXPECT_EQ(result.error, THttpError::BadUrl) << url;
  }
  THttpLite http;
  EXPECT_FALSE(http.Get("file:///etc/passwd"));
  EXPECT_FALSE(http.ReadAll());
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(HttpTest, SlowAndStalledServersHitTheTimeOuts) {
  HttpResponse stalled = HttpResponse::Text("late");
  stalled.delay = 10s;  // never answers in time
  server_.Route("/no-answer", stalled);

  HttpResponse stuck = HttpResponse::Text(Big(100000));
  stuck.stallAfter = 1000;  // starts, then goes silent
  server_.Route("/stuck", stuck);

  HttpResponse dripping = HttpResponse::Text(Big(40000));
  dripping.chunkSize = 2000;  // steady but slow: 20 pieces over ~4 s
  dripping.chunkDelay = 200ms;
  server_.Route("/dripping", dripping);

  HttpResponse slowButFine = HttpResponse::Text(Big(6000));
  slowButFine.chunked = true;
  slowButFine.chunkSize = 1000;
  slowButFine.chunkDelay = 100ms;
  server_.Route("/slow", slowButFine);

  THttpOptions options = test::QuickOptions();
  THttpOptions lowSpeedOnly = options;
  lowSpeedOnly.timeout = 0ms;
  struct Case {
    const char* path;
    THttpError error;
    const THttpOptions& options;
  } cases[] = {{"/no-answer", THttpError::Timeout, lowSpeedOnly},  // silent before answering
               {"/stuck", THttpError::Timeout, lowSpeedOnly},      // silent mid-body
               {"/dripping", THttpError::Timeout, options},        // overall limit (3 s)
               {"/slow", THttpError::None, options}};
  // The cases run side by side, so the test takes as long as the slowest.
  struct Outcome {
    bool ok = false;
    THttpResult result;
    std::chrono::steady_clock::duration elapsed{};
    uintmax_t size = 0;
  };
  std::vector<Outcome> outcomes(std::size(cases));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(cases); ++i)
    threads.emplace_back([&, i] {
      auto file = dir_ / ("out" + std::to_string(i) + ".bin");
      auto start = std::chrono::steady_clock::now();
      outcomes[i].ok =
          HttpGetToFile(server_.Url(cases[i].path), file, -1, options, &outcomes[i].result);
      outcomes[i].elapsed = std::chrono::steady_clock::now() - start;
      outcomes[i].size = std::filesystem::file_size(file);
    });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].path);
    const Outcome& o = outcomes[i];
    EXPECT_EQ(o.ok, cases[i].error == THttpError::None);
    EXPECT_EQ(o.result.error, cases[i].error) << o.result.message;
    EXPECT_LT(o.elapsed, 5s);
    EXPECT_EQ(o.size, cases[i].error == THttpError::None ? 6000u : 0u);
  }
}

TEST_F(HttpTest, CutAnswersFailWhateverTheFraming) {
  HttpResponse cut = HttpResponse::Text(Big(50000));
  cut.cutAfter = 20000;
  server_.Route("/cut", cut);
  HttpResponse cutChunked = cut;
  cutChunked.chunked = true;
  cutChunked.chunkSize = 4096;
  server_.Route("/cut-chunked", cutChunked);
  HttpResponse dropped;
  dropped.dropConnection = true;
  server_.Route("/dropped", dropped);

  for (const char* path : {"/cut", "/cut-chunked", "/dropped"}) {
    SCOPED_TRACE(path);
    auto file = dir_ / "cut.bin";
    THttpResult result;
    EXPECT_FALSE(HttpGetToFile(server_.Url(path), file, -1, {}, &result));
    EXPECT_EQ(result.error, THttpError::Truncated) << result.message;
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    THttpLite http;
    EXPECT_FALSE(http.Get(server_.Url(path)));
    EXPECT_FALSE(http.ReadAll());
  }
}

TEST_F(HttpTest, AnswersAreBoundedInSize) {
  server_.Route("/big", HttpResponse::Text(Big(THttpOptions::kDefaultMaxBytes + 1)));
  HttpResponse unannounced = HttpResponse::Text(Big(3 * 1024 * 1024));
  unannounced.chunked = true;
  unannounced.chunkSize = 64 * 1024;
  server_.Route("/big-chunked", unannounced);
  server_.Route("/exact", HttpResponse::Text(Big(THttpOptions::kDefaultMaxBytes)));

  std::string body;
  THttpResult result;
  for (const char* path : {"/big", "/big-chunked"}) {
    EXPECT_FALSE(HttpGetToMemory(server_.Url(path), body, {}, &result)) << path;
    EXPECT_EQ(result.error, THttpError::TooLarge) << path;
    EXPECT_EQ(result.message, "Réponse trop grande (plus de 1048576 octets)");
    THttpLite http;
    EXPECT_FALSE(http.Get(server_.Url(path))) << path;
  }
  ASSERT_TRUE(HttpGetToMemory(server_.Url("/exact"), body, {}, &result));
  EXPECT_EQ(body.size(), THttpOptions::kDefaultMaxBytes);

  THttpOptions larger;
  larger.maxBytes = 4 * 1024 * 1024;
  auto file = dir_ / "big.bin";
  ASSERT_TRUE(HttpGetToFile(server_.Url("/big-chunked"), file, -1, larger, &result));
  EXPECT_EQ(std::filesystem::file_size(file), 3u * 1024 * 1024);
}

TEST_F(HttpTest, UnreachableServerFailsAndLeavesAnEmptyFile) {
  uint16_t port;
  {
    test::LocalHttpServer gone;
    port = gone.Port();
  }
  auto file = dir_ / "info.txt";
  THttpResult result;
  EXPECT_FALSE(HttpGetToFile("http://127.0.0.1:" + std::to_string(port) + "/x", file, -1,
                             test::QuickOptions(), &result));
  EXPECT_EQ(result.error, THttpError::Connect);
  EXPECT_EQ(result.status, 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(HttpTest, ProxyIsTakenFromTheEnvironment) {
  // The local server plays the proxy: it receives the full address.
  server_.Fallback(
      [](const HttpRequest& r) { return HttpResponse::Text("via proxy " + r.target); });
  test::ScopedEnv proxy("http_proxy", server_.Url("/"));
  test::ScopedEnv noProxy("no_proxy", "");
  test::ScopedEnv noProxyUpper("NO_PROXY", "");
  std::string body;
  THttpResult result;
  ASSERT_TRUE(HttpGetToMemory("http://radio.example.invalid/list.pls?a=1", body, {}, &result))
      << result.message;
  EXPECT_EQ(body, "via proxy http://radio.example.invalid/list.pls?a=1");
}

TEST_F(HttpTest, StopRequestAbandonsATransferAtOnce) {
  HttpResponse stalled = HttpResponse::Text("late");
  stalled.delay = 30s;
  server_.Route("/wait", stalled);
  std::stop_source stop;
  THttpOptions options;
  options.stop = stop.get_token();
  std::thread stopper([&] {
    server_.WaitForRequests(1);
    std::this_thread::sleep_for(100ms);
    stop.request_stop();
  });
  auto start = std::chrono::steady_clock::now();
  std::string body;
  THttpResult result;
  EXPECT_FALSE(HttpGetToMemory(server_.Url("/wait"), body, options, &result));
  stopper.join();
  EXPECT_EQ(result.error, THttpError::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(HttpTest, MessagesNeverCarryTheAddress) {
  server_.Route("/500", HttpResponse::Status(500));
  HttpResponse cut = HttpResponse::Text(Big(5000));
  cut.cutAfter = 10;
  server_.Route("/cut", cut);
  const std::string secret = "passwordmd5=5f4dcc3b5aa765d61d8327deb882cf99&session=s3cr3t";
  for (std::string url :
       {server_.Url("/500?" + secret), server_.Url("/cut?" + secret), server_.Url("/r?" + secret),
        "http://bob:hunter2@127.0.0.1:1/x?" + secret, "gopher://bob:hunter2@h/?" + secret}) {
    std::string body;
    THttpResult result;
    EXPECT_FALSE(HttpGetToMemory(url, body, test::QuickOptions(), &result));
    EXPECT_FALSE(result.message.empty());
    EXPECT_THAT(result.message, Not(HasSubstr("5f4dcc")));
    EXPECT_THAT(result.message, Not(HasSubstr("s3cr3t")));
    EXPECT_THAT(result.message, Not(HasSubstr("hunter2")));
  }
}

TEST_F(HttpTest, ExistingFileOrLinkIsReplacedNotFollowed) {
  server_.Route("/p", HttpResponse::Text("fresh"));
  auto victim = dir_ / "victim.txt";
  test::WriteFile(victim, "keep me");
  auto link = dir_ / "download.txt";
  std::filesystem::create_symlink(victim, link);
  ASSERT_TRUE(HttpGetToFile(server_.Url("/p"), link));
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(test::ReadFile(link), "fresh");
  EXPECT_EQ(test::ReadFile(victim), "keep me");
}

TEST_F(HttpTest, TempDownloadIsPrivateAndRemovedWithItsObject) {
  server_.Route("/list.pls", HttpResponse::Text("[playlist]\nFile1=a.mp3\n"));
  server_.Route("/gone.pls", HttpResponse::Status(404, "[playlist]\n"));
  test::ScopedEnv tmp("TMPDIR", dir_.path().string());
  std::filesystem::path file, folder;
  {
    TTempDownload download;
    THttpResult result;
    ASSERT_TRUE(download.Fetch(server_.Url("/list.pls"), ".pls", {}, &result)) << result.message;
    file = download.Path();
    folder = file.parent_path();
    EXPECT_EQ(file.extension(), ".pls");
    EXPECT_EQ(folder.parent_path(), dir_.path());
    EXPECT_EQ(test::ReadFile(file), "[playlist]\nFile1=a.mp3\n");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    EXPECT_FALSE(download.Fetch(server_.Url("/gone.pls"), ".pls", {}, &result));
    EXPECT_EQ(result.error, THttpError::HttpStatus);
    EXPECT_TRUE(download.Path().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(download.Fetch(server_.Url("/list.pls"), "/../x.m3u", {}, &result));
    file = download.Path();
    EXPECT_EQ(file.filename().string().find('/'), std::string::npos);
    EXPECT_EQ(file.parent_path().parent_path(), dir_.path());
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

// A TLS server with a certificate no authority signed: the client refuses it.
TEST_F(HttpTest, UnverifiedCertificatesAreRefused) {
  if (!test::HaveProgram("openssl")) GTEST_SKIP() << "openssl missing";
  auto key = (dir_ / "key.pem").string(), cert = (dir_ / "cert.pem").string();
  auto made =
      test::RunProcess({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                        "-out", cert, "-subj", "/CN=127.0.0.1", "-days", "1"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // A free port for the TLS server.
  uint16_t port;
  {
    test::LocalHttpServer probe;
    port = probe.Port();
  }
  // Started with posix_spawn: this process runs threads, so no fork here.
  std::string accept = "127.0.0.1:" + std::to_string(port);
  std::vector<std::string> args = {"openssl", "s_server", "-quiet", "-www",  "-accept",
                                   accept,    "-key",     key,      "-cert", cert};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int spawned = ::posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);
  // Wait until it accepts connections.
  bool ready = false;
  for (int i = 0; i < 100 && !ready; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ready = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (!ready) std::this_thread::sleep_for(50ms);
  }
  std::string body;
  THttpResult result;
  bool fetched = HttpGetToMemory("https://127.0.0.1:" + std::to_string(port) + "/", body,
                                 test::QuickOptions(), &result);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  ASSERT_TRUE(ready);
  EXPECT_FALSE(fetched);
  EXPECT_EQ(result.error, THttpError::Tls) << result.message;
}

}  // namespace
}  // namespace zova
