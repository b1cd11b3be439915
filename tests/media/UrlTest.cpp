// Addresses: parsing, local paths, encoding, masking.
#include <filesystem>

#include <gtest/gtest.h>

#include "media/Url.h"

namespace zova {
namespace {

TEST(Url, Parse) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* path;
    const char* extension;
    bool valid;
  } cases[] = {
      {"http://example.com:8000/live/stream.mp3", "http:", "", "", "example.com", 8000,
       "live/stream.mp3", "mp3", true},
      {"http://user:pa%40ss@host/list.pls", "http:", "user", "pa@ss", "host", -1, "list.pls", "pls",
       true},
      {"http://user@host:x/", "http:", "user", "", "host", -1, "", "", true},
      {"http://host:99999/a.ogg", "http:", "", "", "host", -1, "a.ogg", "ogg", true},
      {"http://host/play.pls?id=4", "http:", "", "", "host", -1, "play.pls?id=4", "pls?id=4", true},
      {"http://host/a.mp3?x#y", "http:", "", "", "host", -1, "a.mp3", "", false},
      {"http://host/a%20b%2Bc.mp3", "http:", "", "", "host", -1, "a b+c.mp3", "mp3", true},
      {"http://h/a@b.mp3", "http:", "", "", "h", -1, "a@b.mp3", "mp3", true},  // "@" in the path
      {"http://[::1]:8080/x.ogg", "http:", "", "", "[::1]", 8080, "x.ogg", "ogg", true},
      {"http://host", "http:", "", "", "host", -1, "", "", true},
      {"lastfm://globaltags/rock", "lastfm:", "", "", "globaltags", -1, "rock", "", true},
      {"file:///home/me/a+b.mp3", "file:", "", "", "", -1, "home/me/a+b.mp3", "mp3", true},
      {"file:///m/100%25%20pure.mp3", "file:", "", "", "", -1, "m/100% pure.mp3", "mp3", true},
      {"http://h/v1.0/track", "http:", "", "", "h", -1, "v1.0/track", "", true},
      {"http://h/a.abcdefghijklmnopqrstuvwxyz", "http:", "", "", "h", -1,
       "a.abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst", true},
      {"no address", "", "", "", "", -1, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TRUrl url;
    EXPECT_EQ(ParseUrl(c.text, url), c.valid);
    EXPECT_EQ(url.Valid, c.valid);
    EXPECT_EQ(url.Scheme, c.scheme);
    EXPECT_EQ(url.User, c.user);
    EXPECT_EQ(url.Password, c.password);
    EXPECT_EQ(url.Host, c.host);
    EXPECT_EQ(url.Port, c.port);
    EXPECT_EQ(url.Path, c.path);
    EXPECT_EQ(url.Extension, c.extension);
  }
  TRUrl url;
  ParseUrl("http://host/a%20b.mp3", url);
  EXPECT_EQ(url.Url, "http://host/a b.mp3");
}

TEST(Url, LocalPaths) {
  TRUrl url;
  ASSERT_TRUE(LocalPathToUrl("/music/a b.mp3", url));
  EXPECT_EQ(url.Scheme, "file:");
  EXPECT_EQ(url.Host, "");
  EXPECT_EQ(url.Path, "music/a b.mp3");
  EXPECT_EQ(url.Extension, "mp3");
  EXPECT_EQ(url.Url, "file:///music/a b.mp3");
  EXPECT_EQ(UrlToLocalPath(url), "/music/a b.mp3");

  ASSERT_TRUE(LocalPathToUrl("rel/x.ogg", url));  // made absolute
  EXPECT_EQ(UrlToLocalPath(url), (std::filesystem::current_path() / "rel/x.ogg").string());
  EXPECT_FALSE(LocalPathToUrl("", url));
  EXPECT_FALSE(LocalPathToUrl("/", url));
  EXPECT_FALSE(url.Valid);

  struct Case {
    const char* address;
    const char* path;
  } cases[] = {
      {"file:///a/b", "/a/b"},
      {"file://localhost/a/b", "/a/b"},
      {"file:/a/b", "/a/b"},
      {"file:///m/100%25%20pure%2B.mp3", "/m/100% pure+.mp3"},
      {"file://server/share/a.mp3", ""},  // not this machine
      {"http://h/a.mp3", ""},
      {"FILE:///a", ""},  // schemes compare exactly
      {"file:///a%00.mp3", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    ParseUrl(c.address, url);
    EXPECT_EQ(UrlToLocalPath(url), c.path);
  }
}

TEST(Url, EncodeDecodeAndMask) {
  EXPECT_EQ(UrlEncode("a b", true), "a+b");
  EXPECT_EQ(UrlEncode("a b", false), "a%20b");
  EXPECT_EQ(UrlEncode("\xE9", false), "%E9");
  EXPECT_EQ(UrlEncode("Az09-./:@_~%+", false), "Az09-./:@_%7E%25%2B");

  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"a+b%20c", "a b c"}, {"%e9%C3", "\xE9\xC3"}, {"%4H", "\x04"}, {"%4Hi", "\x04i"},
      {"100%", "100%"},     {"%zz", "%zz"},         {"%4", "%4"},    {"%00", std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(UrlDecode(c.in), c.out);
  }

  EXPECT_EQ(MaskCredentials("http://me:secret@host/x.pls"), "http://me:***@host/x.pls");
  EXPECT_EQ(MaskCredentials("http://token@host:8000/"), "http://***@host:8000/");
  EXPECT_EQ(MaskCredentials("http://host/a@b.mp3"), "http://host/a@b.mp3");
  EXPECT_EQ(MaskCredentials("/music/a@b:c.mp3"), "/music/a@b:c.mp3");
  TRUrl url;
  ParseUrl("http://me:secret@host/", url);
  EXPECT_TRUE(HasCredentials(url));
  ParseUrl("http://host/", url);
  EXPECT_FALSE(HasCredentials(url));
}

}  // namespace
}  // namespace zova
