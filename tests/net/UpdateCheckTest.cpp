// The update check against a fake update service on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>

#include "NetTestSupport.h"
#include "net/Md5.h"
#include "net/ThreadCheckNewVersion.h"

namespace zova {
namespace {

using namespace std::chrono_literals;
using test::HttpRequest;
using test::HttpResponse;

constexpr const char* kServicePath = "/services/public/get_player_version.php";
const std::string kHeader = "Vérification de nouvelle version du player ZOVA\n\n";
const std::string kYours = "   Votre version est: 1.0b5-rc05 (2008-01-10)\n\n";
const std::string kCurrent = "   Version actuelle: 1.0b6 (2008-03-01)\n\n";

std::string Answer(const std::string& action, const std::string& info = "") {
  return "user_date=2008-01-10\r\nlastoper_version=1.0b6\r\nlastoper_date=2008-03-01\r\n"
         "lastoper_info=" +
         info + "\r\nRecommended_Action=" + action + "\r\n";
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  UpdateCheckTest() {
    server_.Route(kServicePath, [this](const HttpRequest&) {
      std::lock_guard lock(mutex_);
      return answer_;
    });
  }
  void Serve(HttpResponse answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

  test::NoProxyForLocal noProxy_;
  std::mutex mutex_;
  HttpResponse answer_ = HttpResponse::Text(Answer("0"));
  test::LocalHttpServer server_;  // after what its handler uses
  test::ScopedEnv host_{"ZOVA_UPDATE_HOST", server_.HostPort()};
  test::ScopedEnv lcAll_{"LC_ALL", "fr_FR.UTF-8"};
};

TEST_F(UpdateCheckTest, EveryAnswerCodeGivesItsReport) {
  struct Case {
    const char* name;
    HttpResponse answer;
    int code;
    std::string body;
  } cases[] = {
      {"up to date", HttpResponse::Text(Answer("0")), 0, kCurrent + "Votre version est à jour"},
      {"newer", HttpResponse::Text(Answer("1", "Corrections\\nNouveaux skins")), 1,
       kYours + kCurrent + "Une nouvelle version est disponible.Corrections\nNouveaux skins"},
      {"unpublished", HttpResponse::Text(Answer("2")), 2,
       kYours + kCurrent + "Vous utilisez une version non publiée"},
      {"unknown", HttpResponse::Text(Answer("-2")), -2,
       kYours + kCurrent + "Votre version est inconnue du serveur !"},
      {"server error", HttpResponse::Text(Answer("-1")), -1,
       kYours + kCurrent + "Erreur de lecture des versions disponibles"},
      {"other code", HttpResponse::Text(Answer("7")), 7,
       "Erreur de lecture des versions disponibles"},
      {"not a number", HttpResponse::Text(Answer("soon")), -1,
       "Erreur de lecture des versions disponibles"},
      {"too big a number", HttpResponse::Text(Answer("99999999999")), -1,
       "Erreur de lecture des versions disponibles"},
      {"missing values", HttpResponse::Text("recommended_action=0"), 0,
       "   Version actuelle:  ()\n\nVotre version est à jour"},
      {"empty answer", HttpResponse::Text(""), -1, "Erreur de lecture des versions disponibles"},
      {"error page", HttpResponse::Status(500, Answer("1")), -1,
       "Erreur de lecture des versions disponibles"},
      {"missing page", HttpResponse::Status(404, Answer("1")), -1,
       "Erreur de lecture des versions disponibles"},
  };
  TThreadCheckNewVersion check;
  check.HttpOptions() = test::QuickOptions();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(c.answer);
    std::string report;
    int code = check.CheckForNewVersion("", report);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(report, kHeader + c.body);
    EXPECT_EQ(TThreadCheckNewVersion::ShouldShowReport(code), c.code == 1);
  }
  // Every request had the expected form.
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), std::size(cases));
  for (const auto& r : requests)
    EXPECT_EQ(r.target, std::string(kServicePath) + "?version=1.0b5-rc05&lang=fr_FR&id=" +
                            Md5Hex(TThreadCheckNewVersion::AdapterAddressText()));
}

TEST_F(UpdateCheckTest, FailedDownloadsGiveTheErrorReport) {
  HttpResponse cut = HttpResponse::Text(Answer("1") + std::string(5000, ' '));
  cut.cutAfter = 60;
  HttpResponse stalled = HttpResponse::Text(Answer("1"));
  stalled.delay = 30s;
  HttpResponse huge = HttpResponse::Text(Answer("1") + std::string(2 << 20, '#'));
  uint16_t closedPort;
  {
    test::LocalHttpServer gone;
    closedPort = gone.Port();
  }
  TThreadCheckNewVersion check;
  check.HttpOptions() = test::QuickOptions();
  for (auto* answer : {&cut, &stalled, &huge}) {
    Serve(*answer);
    std::string report;
    EXPECT_EQ(check.CheckForNewVersion("", report), -1);
    EXPECT_EQ(report, kHeader + "Erreur de lecture des versions disponibles");
  }
  std::string report;
  EXPECT_EQ(
      check.CheckForNewVersion("http://127.0.0.1:" + std::to_string(closedPort) + "/x", report),
      -1);
  EXPECT_EQ(report, kHeader + "Erreur de lecture des versions disponibles");
}

TEST_F(UpdateCheckTest, ThreadRunsAtIdlePriorityAndReportsOnce) {
  Serve(HttpResponse::Text(Answer("1", "a\\nb")));
  std::promise<std::tuple<int, std::string, int>> ended;
  std::atomic<int> calls{0};
  TThreadCheckNewVersion check([&](int code, const std::string& report) {
    if (calls++ == 0) ended.set_value({code, report, sched_getscheduler(0)});
  });
  check.SetStartDelay(50ms);
  EXPECT_FALSE(check.Finished());
  EXPECT_EQ(check.ResultCode(), -1);
  check.Start();
  check.Start();  // once only
  auto future = ended.get_future();
  ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
  auto [code, report, policy] = future.get();
  check.Join();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(report, kHeader + kYours + kCurrent + "Une nouvelle version est disponible.a\nb");
  EXPECT_EQ(policy, SCHED_IDLE);
  EXPECT_TRUE(check.Finished());
  EXPECT_EQ(check.ResultCode(), 1);
  EXPECT_EQ(check.ReportText(), report);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(UpdateCheckTest, CancelEndsTheWaitOrTheDownloadAtOnce) {
  std::atomic<int> calls{0};
  auto handler = [&](int, const std::string&) { ++calls; };
  {
    // Cancelled during the start delay: nothing is sent.
    TThreadCheckNewVersion check(handler);
    check.Start();
    std::this_thread::sleep_for(50ms);
    auto start = std::chrono::steady_clock::now();
    check.Cancel();
    check.Join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(check.Finished());
    EXPECT_EQ(check.ResultCode(), -1);
  }
  {
    // Cancelled while the service is silent; the destructor cancels and joins.
    HttpResponse stalled = HttpResponse::Text(Answer("1"));
    stalled.delay = 60s;
    Serve(stalled);
    auto start = std::chrono::steady_clock::now();
    {
      TThreadCheckNewVersion check(handler);
      check.SetStartDelay(0ms);
      check.Start();
      ASSERT_TRUE(server_.WaitForRequests(1));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  }
  {
    // Never started: destruction does nothing.
    TThreadCheckNewVersion check(handler);
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST(UpdateIdentityTest, LanguageFromTheLocaleVariables) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* code;
  } cases[] = {
      {"fr_FR.UTF-8", "de_DE.UTF-8", "it_IT", "fr_FR"},
      {"", "de_CH.UTF-8@euro", "it_IT", "de_CH"},
      {"", "", "pt_br", "pt_BR"},
      {"", "", "C.UTF-8", "C"},
      {"", "", "POSIX", "C"},
      {"", "", "en", "C"},
      {"", "", "es_419.UTF-8", "C"},
      {"", "", "ast_ES.UTF-8", "C"},
      {"", "", "", "C"},
      {"", "", "1a_B2", "C"},
  };
  for (const auto& c : cases) {
    test::ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    EXPECT_EQ(TThreadCheckNewVersion::LanguageCode(), c.code)
        << c.all << "|" << c.messages << "|" << c.lang;
  }
}

// The identifier comes from the first interface (in index order) that is not
// a loopback and has a hardware address, as the system lists them.
TEST(UpdateIdentityTest, AdapterAddressOfTheFirstInterface) {
  std::vector<std::pair<int, std::string>> interfaces;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    auto read = [&](const char* name) {
      std::ifstream in(entry.path() / name);
      std::string value;
      std::getline(in, value);
      return value;
    };
    std::string address = read("address");
    if (read("type") == "772" || address.size() != 17 || address == "00:00:00:00:00:00") continue;
    std::replace(address.begin(), address.end(), ':', '-');
    interfaces.emplace_back(std::stoi(read("ifindex")), address);
  }
  std::sort(interfaces.begin(), interfaces.end());
  std::string expected = interfaces.empty() ? "" : interfaces.front().second;
  EXPECT_EQ(TThreadCheckNewVersion::AdapterAddressText(), expected);

  test::ScopedEnv all("LC_ALL", "en_GB.UTF-8");
  EXPECT_EQ(TThreadCheckNewVersion::BuildCheckURL("updates.example:8080"),
            "http://updates.example:8080/services/public/get_player_version.php?version=1.0b5-rc05"
            "&lang=en_GB&id=" +
                Md5Hex(expected));
}

}  // namespace
}  // namespace zova
