// The Last.fm radio client against a fake service on 127.0.0.1 that checks
// every query it receives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeLastFmService.h"
#include "NetTestSupport.h"
#include "net/AECLastFM.h"
#include "net/HttpGet.h"
#include "net/Md5.h"
#include "net/NameValueList.h"

namespace zova {
namespace {

using test::FakeLastFmService;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(Md5Test, KnownDigests) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(Md5Hex(std::string("a\0b", 3)), FakeLastFmService::Md5Hex(std::string("a\0b", 3)));
}

TEST(LastFmAnswerTest, DelimitedItems) {
  struct Case {
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"session=abc\nstream_url=http://h/s.mp3\r\n", {"session=abc", "stream_url=http://h/s.mp3"}},
      {"  a=1,b=2\t c=3 ", {"a=1", "b=2", "c=3"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"a , , b", {"a", "", "b"}},
      {"msg=two words", {"msg=two", "words"}},
      {"\"msg=two words\",x", {"msg=two words", "x"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"open quote", {"open quote"}},
      {"\"ab\"cd", {"ab", "cd"}},
      {std::string("a=1\0b=2", 7), {"a=1"}},
      {"", {}},
      {" \n\t", {}},
  };
  for (const auto& c : cases) {
    TNameValueList list;
    list.SetDelimitedText(c.text);
    EXPECT_EQ(list.Items(), c.items) << c.text;
  }
}

TEST(LastFmAnswerTest, ValuesByNameWithoutRegardToCase) {
  TNameValueList list;
  list.SetDelimitedText("Session=S1 response=ok url=a=b empty= session=S2 plain");
  EXPECT_EQ(list.Value("SESSION"), "S1");  // the first one wins
  EXPECT_EQ(list.Value("url"), "a=b");     // everything after the first "="
  std::string value = "x";
  EXPECT_TRUE(list.Find("empty", value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(list.Find("plain", value));
  EXPECT_FALSE(list.Find("missing", value));
  EXPECT_EQ(list.Value("missing"), "");
}

class LastFmTest : public ::testing::Test {
 protected:
  LastFmTest() { service_.AddAccount("jo hn&x=1", "pässword"); }

  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const auto& c : service_.Calls()) kinds.push_back(c.kind);
    return kinds;
  }

  test::NoProxyForLocal noProxy_;
  FakeLastFmService service_;
};

TEST_F(LastFmTest, HandshakeTuneAndControlAStation) {
  TAECLastFM client(service_.Host());
  ASSERT_TRUE(client.Handshake("jo hn&x=1", "pässword"));
  EXPECT_TRUE(client.LoggedIn());
  ASSERT_EQ(service_.Sessions().size(), 1u);
  const std::string session = service_.Sessions()[0];
  EXPECT_EQ(client.Values().Value("session"), session);
  EXPECT_EQ(client.Values().Value("base_path"), "/radio");
  EXPECT_EQ(client.Values().Value("info_message"), "");

  ASSERT_TRUE(client.Adjust("lastfm://globaltags/hip hop"));
  for (const char* command : {"skip", "ban", "love"})
    EXPECT_TRUE(client.Control(command)) << command;

  // The exact queries: user name and station percent-encoded, UTF-8 digest.
  auto requests = service_.Server().Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(
      requests[0].target,
      "/radio/handshake.php?version=0.3&plateforme=zova&username=jo%20hn%26x%3D1&passwordmd5=" +
          Md5Hex("pässword") + "&debug=0");
  EXPECT_EQ(requests[1].target, "/radio/adjust.php?session=" + session +
                                    "&url=lastfm%3A%2F%2Fglobaltags%2Fhip%20hop&debug=0");
  EXPECT_EQ(requests[2].target, "/radio/control.php?session=" + session + "&command=skip&debug=0");
  EXPECT_EQ(requests[0].Header("User-Agent"), "ZOVA HTTP DRV");
  EXPECT_TRUE(service_.Errors().empty());
  auto calls = service_.Calls();
  EXPECT_EQ(calls[0].user, "jo hn&x=1");
  EXPECT_EQ(calls[1].station, "lastfm://globaltags/hip hop");
  EXPECT_EQ(calls[4].command, "love");

  // The stream the readers then play.
  std::string stream;
  THttpResult result;
  ASSERT_TRUE(HttpGetToMemory(client.Values().Value("stream_url"), stream, {}, &result))
      << result.message;
  EXPECT_EQ(stream.size(), 64u * 1024);
}

TEST_F(LastFmTest, HandshakeAnswers) {
  using Answer = FakeLastFmService::Answer;
  struct Case {
    const char* name;
    std::optional<Answer> answer;  // nullopt: the service's own
    std::string password;
    bool loggedIn;
    bool keepsPrevious;  // no answer: the previous login stays
  } cases[] = {
      {"accepted", std::nullopt, "pässword", true, false},
      {"wrong password", std::nullopt, "nope", false, false},
      {"session FAILED", Answer{200, "session=FAILED,stream_url=http://x/"}, "pässword", false,
       false},
      {"empty session", Answer{200, "session= stream_url=http://x/"}, "pässword", false, false},
      {"no session", Answer{200, "stream_url=http://x/"}, "pässword", false, false},
      {"quoted session", Answer{200, "\"session=a b\""}, "pässword", true, false},
      {"empty body", Answer{200, ""}, "pässword", false, true},
      {"error page", Answer{500, "session=fromerrorpage"}, "pässword", false, true},
      {"not found", Answer{404, "<html>session=x</html>"}, "pässword", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAECLastFM client(service_.Host());
    service_.SetAnswer("handshake", std::nullopt);
    ASSERT_TRUE(client.Handshake("jo hn&x=1", "pässword"));  // a previous login
    service_.SetAnswer("handshake", c.answer);
    bool ok = client.Handshake("jo hn&x=1", c.password);
    EXPECT_EQ(ok, c.loggedIn);
    if (c.keepsPrevious) {
      EXPECT_TRUE(client.LoggedIn());
      EXPECT_FALSE(client.Values().Value("session").empty());
      EXPECT_NE(client.Values().Value("session"), "fromerrorpage");
    } else {
      EXPECT_EQ(client.LoggedIn(), c.loggedIn);
      EXPECT_EQ(client.Values().Empty(), !c.loggedIn);
    }
  }
  EXPECT_TRUE(service_.Errors().empty());
}

TEST_F(LastFmTest, AdjustAndControlAnswers) {
  using Answer = FakeLastFmService::Answer;
  struct Case {
    const char* kind;
    std::optional<Answer> answer;
    bool expected;
  } cases[] = {
      {"adjust", std::nullopt, true},
      {"adjust", Answer{200, "response=FAILED\nerror=4"}, false},
      {"adjust", Answer{200, "url=http://x stationname=y"}, true},  // no response: success
      {"adjust", Answer{200, "response=failed"}, true},             // only "FAILED" fails
      {"adjust", Answer{200, ""}, false},                           // no answer
      {"adjust", Answer{503, "response=OK"}, false},                // error page
      {"control", std::nullopt, true},
      {"control", Answer{200, "response=ok"}, false},  // exact comparison
      {"control", Answer{200, "RESPONSE=OK"}, true},   // names without regard to case
      {"control", Answer{200, "response=FAILED"}, false},
      {"control", Answer{200, "nothing=here"}, false},
      {"control", Answer{200, ""}, false},
      {"control", Answer{500, "response=OK"}, false},
  };
  TAECLastFM client(service_.Host());
  ASSERT_TRUE(client.Handshake("jo hn&x=1", "pässword"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + (c.answer ? c.answer->body : "(service)"));
    service_.SetAnswer(c.kind, c.answer);
    bool ok = std::string(c.kind) == "adjust" ? client.Adjust("lastfm://artist/Daft Punk")
                                              : client.Control("skip");
    EXPECT_EQ(ok, c.expected);
    service_.SetAnswer(c.kind, std::nullopt);
    EXPECT_TRUE(client.LoggedIn());  // answers to these never log out
  }
  EXPECT_TRUE(service_.Errors().empty());
}

TEST_F(LastFmTest, NothingIsSentWithoutAnAccountOrALogin) {
  TAECLastFM client(service_.Host());
  EXPECT_FALSE(client.Adjust("lastfm://globaltags/rock"));
  EXPECT_FALSE(client.Control("skip"));
  EXPECT_FALSE(client.Handshake("", "pässword"));
  EXPECT_FALSE(client.Handshake("jo hn&x=1", ""));
  EXPECT_FALSE(client.Handshake("unknown_user", "nopwset"));  // a new account record
  EXPECT_EQ(service_.Server().RequestCount(), 0u);

  // After a failed login Adjust and Control still send nothing.
  EXPECT_FALSE(client.Handshake("jo hn&x=1", "wrong"));
  EXPECT_FALSE(client.Adjust("lastfm://globaltags/rock"));
  EXPECT_FALSE(client.Control("skip"));
  // Logged in: an empty station or command is not sent either.
  ASSERT_TRUE(client.Handshake("jo hn&x=1", "pässword"));
  EXPECT_FALSE(client.Adjust(""));
  EXPECT_FALSE(client.Control(""));
  EXPECT_THAT(Kinds(), ElementsAre("handshake", "handshake"));
}

TEST_F(LastFmTest, SecretsStayOutOfTheKeptAddress) {
  TAECLastFM client(service_.Host());
  ASSERT_TRUE(client.Handshake("jo hn&x=1", "pässword"));
  EXPECT_THAT(client.LastRequestAddress(), HasSubstr("passwordmd5=***"));
  EXPECT_THAT(client.LastRequestAddress(), Not(HasSubstr(Md5Hex("pässword"))));
  std::string session = client.Values().Value("session");
  ASSERT_TRUE(client.Control("love"));
  EXPECT_THAT(client.LastRequestAddress(), HasSubstr("session=***&command=love"));
  EXPECT_THAT(client.LastRequestAddress(), Not(HasSubstr(session)));
  EXPECT_THAT(client.Http().LastResult().message, Not(HasSubstr(session)));
}

TEST_F(LastFmTest, UnreachableOrSilentServiceFailsWithinItsLimits) {
  uint16_t port;
  {
    test::LocalHttpServer gone;
    port = gone.Port();
  }
  TAECLastFM offline("127.0.0.1:" + std::to_string(port));
  EXPECT_FALSE(offline.Handshake("jo hn&x=1", "pässword"));
  EXPECT_FALSE(offline.LoggedIn());
  EXPECT_EQ(offline.Http().LastResult().error, THttpError::Connect);

  test::HttpResponse late = test::HttpResponse::Text("session=S");
  late.delay = std::chrono::seconds(30);
  service_.Server().Route("/radio/handshake.php", late);
  TAECLastFM client(service_.Host());
  client.Http().Options() = test::QuickOptions();
  EXPECT_FALSE(client.Handshake("jo hn&x=1", "pässword"));
  EXPECT_EQ(client.Http().LastResult().error, THttpError::Timeout);
}

TEST_F(LastFmTest, HostComesFromTheEnvironmentOrTheDefault) {
  {
    test::ScopedEnv host("ZOVA_LASTFM_HOST", service_.Host());
    EXPECT_EQ(TAECLastFM().Host(), service_.Host());
    TAECLastFM client;
    EXPECT_TRUE(client.Handshake("jo hn&x=1", "pässword"));
  }
  test::ScopedEnv unset("ZOVA_LASTFM_HOST", "");
  EXPECT_EQ(TAECLastFM().Host(), "ws.audioscrobbler.com");
}

}  // namespace
}  // namespace zova
