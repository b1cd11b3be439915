#include "net/ThreadCheckNewVersion.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/FunLib.h"
#include "net/HttpGet.h"
#include "net/Md5.h"

#ifndef ZOVA_UPDATE_HOST
#define ZOVA_UPDATE_HOST "update.zova.invalid"
#endif

namespace zova {

namespace {

constexpr const char* kHeader = "Vérification de nouvelle version du player ZOVA\n\n";
constexpr const char* kReadError = "Erreur de lecture des versions disponibles";

bool IsTwoLetters(std::string_view text) {
  return text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

}  // namespace

TThreadCheckNewVersion::TThreadCheckNewVersion(TEndHandler onEnd) : onEnd_(std::move(onEnd)) {}

TThreadCheckNewVersion::~TThreadCheckNewVersion() {
  Cancel();
  Join();
}

std::string TThreadCheckNewVersion::DefaultHost() {
  const char* host = std::getenv("ZOVA_UPDATE_HOST");
  return host && *host ? std::string(host) : std::string(ZOVA_UPDATE_HOST);
}

std::string TThreadCheckNewVersion::LanguageCode() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  locale = locale.substr(0, locale.find_first_of(".@"));
  size_t underscore = locale.find('_');
  if (underscore == std::string::npos) return "C";
  std::string language = locale.substr(0, underscore);
  std::string country = locale.substr(underscore + 1);
  if (!IsTwoLetters(language) || !IsTwoLetters(country)) return "C";
  return AsciiLower(language) + "_" + AsciiUpper(country);
}

std::string TThreadCheckNewVersion::AdapterAddressText() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {};
  std::string text;
  for (ifaddrs* a = list; a && text.empty(); a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
      continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    if (link->sll_halen != 6) continue;
    const unsigned char* m = link->sll_addr;
    if (std::all_of(m, m + 6, [](unsigned char b) { return b == 0; })) continue;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%2.2x-%2.2x-%2.2x-%2.2x-%2.2x-%2.2x", m[0], m[1], m[2],
                  m[3], m[4], m[5]);
    text = buffer;
  }
  ::freeifaddrs(list);
  return text;
}

std::string TThreadCheckNewVersion::BuildCheckURL(const std::string& host) {
  return "http://" + host + "/services/public/get_player_version.php?version=" + kPlayerVersion +
         "&lang=" + LanguageCode() + "&id=" + Md5Hex(AdapterAddressText());
}

bool TThreadCheckNewVersion::DownloadVersionInfo(TNameValueList& lines,
                                                 const std::string& address) {
  lines.Clear();
  std::string body;
  if (!HttpGetToMemory(address.empty() ? BuildCheckURL() : address, body, options_)) return false;
  lines.SetText(body);
  return true;
}

int TThreadCheckNewVersion::BuildReport(bool downloaded, const TNameValueList& answer,
                                        std::string& report) {
  int code = -1;
  std::string body = kReadError;
  long long action = 0;
  if (downloaded && ParseInt64(TrimBlanks(answer.Value("recommended_action")), action) &&
      action >= INT_MIN && action <= INT_MAX) {
    code = static_cast<int>(action);
    std::string yours = std::string("   Votre version est: ") + kPlayerVersion + " (" +
                        answer.Value("user_date") + ")\n\n";
    std::string current = "   Version actuelle: " + answer.Value("lastoper_version") + " (" +
                          answer.Value("lastoper_date") + ")\n\n";
    switch (code) {
      case 0:
        body = current + "Votre version est à jour";
        break;
      case 1:
        body = yours + current + "Une nouvelle version est disponible." +
               ReplaceAll(answer.Value("lastoper_info"), "\\n", "\n");
        break;
      case 2:
        body = yours + current + "Vous utilisez une version non publiée";
        break;
      case -2:
        body = yours + current + "Votre version est inconnue du serveur !";
        break;
      case -1:
        body = yours + current + kReadError;
        break;
      default:
        break;
    }
  }
  report = kHeader + body;
  return code;
}

int TThreadCheckNewVersion::CheckForNewVersion(const std::string& address, std::string& report) {
  TNameValueList answer;
  bool downloaded = DownloadVersionInfo(answer, address);
  return BuildReport(downloaded, answer, report);
}

void TThreadCheckNewVersion::Start() {
  std::lock_guard lock(mutex_);
  if (started_) return;
  started_ = true;
  options_.stop = stop_.get_token();
  thread_ = std::thread([this] { Execute(stop_.get_token()); });
}

void TThreadCheckNewVersion::Cancel() {
  stop_.request_stop();
  std::lock_guard lock(mutex_);
  wake_.notify_all();
}

void TThreadCheckNewVersion::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool TThreadCheckNewVersion::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

int TThreadCheckNewVersion::ResultCode() const {
  std::lock_guard lock(mutex_);
  return code_;
}

std::string TThreadCheckNewVersion::ReportText() const {
  std::lock_guard lock(mutex_);
  return report_;
}

void TThreadCheckNewVersion::Execute(std::stop_token stop) {
  // Idle priority: the check only runs when nothing else wants the processor.
  sched_param param{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);

  std::string address = address_.empty() ? BuildCheckURL() : address_;
  {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, stop, delay_, [] { return false; });
  }
  std::string report;
  int code = stop.stop_requested() ? -1 : CheckForNewVersion(address, report);
  bool cancelled = stop.stop_requested();
  {
    std::lock_guard lock(mutex_);
    if (!cancelled) {
      code_ = code;
      report_ = report;
    }
    finished_ = true;
  }
  if (!cancelled && onEnd_) onEnd_(code, report);
}

}  // namespace zova
