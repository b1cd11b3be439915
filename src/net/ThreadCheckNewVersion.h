#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "net/HttpOptions.h"
#include "net/NameValueList.h"

namespace zova {

// The background check for a newer version of the player. The thread asks
// the update service which version is current, identifying the machine by
// the MD5 digest of its first network interface's hardware address and the
// user's language, and builds a short French report.
//
// Lifecycle (the player's command layer owns one):
//   auto check = std::make_unique<TThreadCheckNewVersion>(
//       [](int code, const std::string& report) {
//         // runs on the check's thread: post it to the user-interface thread,
//         // which shows the report only when ShouldShowReport(code)
//       });
//   check->Start();   // once the desktop is shown; the thread waits
//                     // StartDelay() (10 s) at idle priority, then asks
//   ...
//   check.reset();    // at exit: cancels (the wait and the download end at
//                     // once) and joins; the handler is not called then
//
// The end handler is called once, on the check's thread, when a check ran to
// its end (whatever its result); it must not wait for the thread that joins
// the check.
class TThreadCheckNewVersion {
 public:
  static constexpr const char* kPlayerVersion = "1.0b5-rc05";
  static constexpr std::chrono::milliseconds kStartDelay{10000};

  using TEndHandler = std::function<void(int code, const std::string& report)>;

  explicit TThreadCheckNewVersion(TEndHandler onEnd = {});
  ~TThreadCheckNewVersion();
  TThreadCheckNewVersion(const TThreadCheckNewVersion&) = delete;
  TThreadCheckNewVersion& operator=(const TThreadCheckNewVersion&) = delete;

  // Settings, before Start. An empty request address (the default) is built
  // by BuildCheckURL when the thread starts.
  void SetRequestAddress(std::string address) { address_ = std::move(address); }
  void SetStartDelay(std::chrono::milliseconds delay) { delay_ = delay; }
  THttpOptions& HttpOptions() { return options_; }

  // Starts the thread (once; later calls do nothing).
  void Start();
  // Asks the thread to stop: the start delay or the download ends at once.
  void Cancel();
  // Waits for the thread to end.
  void Join();
  bool Finished() const;

  // The outcome once finished: −1 and an empty report until then, and after
  // a cancelled check.
  int ResultCode() const;
  std::string ReportText() const;

  // The owner shows the report only for code 1 (a newer version exists).
  static bool ShouldShowReport(int code) { return code == 1; }

  // "http://" + host + "/services/public/get_player_version.php?version=" +
  // kPlayerVersion + "&lang=" + LanguageCode() + "&id=" +
  // Md5Hex(AdapterAddressText()).
  static std::string BuildCheckURL(const std::string& host = DefaultHost());
  // $ZOVA_UPDATE_HOST when set, else the host built in (ZOVA_UPDATE_HOST at
  // configure time).
  static std::string DefaultHost();
  // From the first of LC_ALL, LC_MESSAGES and LANG that is set and not
  // empty: language "_" country ("fr_FR") when both are two letters, else "C".
  static std::string LanguageCode();
  // The hardware address of the first network interface that is not a
  // loopback and has one ("00-1a-2b-3c-4d-5e"); empty when there is none.
  static std::string AdapterAddressText();

  // Downloads the answer at `address` (BuildCheckURL when empty) into memory
  // and fills `lines` with its lines; true when the download succeeded.
  bool DownloadVersionInfo(TNameValueList& lines, const std::string& address);
  // Downloads and reports: the result code and `report`.
  int CheckForNewVersion(const std::string& address, std::string& report);
  // The code and report for an answer (`downloaded` false: no answer).
  static int BuildReport(bool downloaded, const TNameValueList& answer, std::string& report);

 private:
  void Execute(std::stop_token stop);

  TEndHandler onEnd_;
  std::string address_;
  std::chrono::milliseconds delay_ = kStartDelay;
  THttpOptions options_;

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::stop_source stop_;
  std::thread thread_;
  bool started_ = false;
  bool finished_ = false;
  int code_ = -1;
  std::string report_;
};

}  // namespace zova
