/*
 * Runs one HTTP or HTTPS GET on a reused libcurl easy handle and turns the outcome into a
 * THttpResult with a French message. Perform checks the handle, scheme and stop request, resets
 * the handle, sets every option and hands a TTransferState on its stack to WriteBody and Progress.
 * WriteBody streams the body to the sink and stops the transfer on an error status, the byte limit
 * or a sink failure, leaving a flag that tells Perform which. The libcurl code is then mapped to a
 * THttpError.
 */
#include "net/CurlTransfer.h"

#include <curl/curl.h>

#include <filesystem>
#include <mutex>

#include "common/FunLib.h"
#include "net/UrlEncoding.h"

namespace zova {

namespace {

constexpr long kMaxRedirects = 10;

void GlobalInit() {
  // call_once runs the process-wide libcurl setup once, even when several threads build their
  // first transfer together.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lives on Perform's stack and reaches the callbacks through libcurl's user pointers, so it is
// valid only during curl_easy_perform.
struct TTransferState {
  const THttpOptions* options = nullptr;
  const TCurlTransfer::TSink* sink = nullptr;
  CURL* handle = nullptr;
  bool rejectHttpErrors = false;
  bool checkedStatus = false;
  bool httpError = false;
  bool tooLarge = false;
  bool sinkFailed = false;
  std::uint64_t bytes = 0;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TTransferState*>(user);
  size_t length = size * count;
  // The status is read once, at the first piece of body. Returning 0 makes libcurl stop with
  // CURLE_WRITE_ERROR, and the flag tells Perform why.
  if (!state->checkedStatus) {
    state->checkedStatus = true;
    long status = 0;
    curl_easy_getinfo(state->handle, CURLINFO_RESPONSE_CODE, &status);
    if (state->rejectHttpErrors && status >= 400) {
      state->httpError = true;
      return 0;
    }
  }
  // With maxBytes 1048576 and 1040000 bytes already taken, a 16384-byte piece makes 1056384 and
  // ends the transfer. This catches bodies whose length was never announced.
  if (state->bytes + length > state->options->maxBytes) {
    state->tooLarge = true;
    return 0;
  }
  state->bytes += length;
  if (length > 0 && !(*state->sink)(data, length)) {
    state->sinkFailed = true;
    return 0;
  }
  return length;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* state = static_cast<TTransferState*>(user);
  // A nonzero return aborts with CURLE_ABORTED_BY_CALLBACK, reported as Cancelled.
  return state->options->stop.stop_requested() ? 1 : 0;
}

bool HasWebScheme(std::string_view url) {
  size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  std::string scheme = AsciiLower(url.substr(0, colon));
  return scheme == "http" || scheme == "https";
}

std::string WithDetail(std::string text, CURLcode code) {
  return text + " (" + curl_easy_strerror(code) + ")";
}

void Fail(THttpResult& result, THttpError error, std::string message) {
  result.error = error;
  result.message = std::move(message);
}

}  // namespace

std::string ProgramAgentName() {
  std::error_code ec;
  std::string name = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
  // When the link cannot be read or has no file name, the agent is "zova".
  return ec || name.empty() ? "zova" : name;
}

TCurlTransfer::TCurlTransfer() {
  GlobalInit();
  handle_ = curl_easy_init();
}

TCurlTransfer::~TCurlTransfer() {
  if (handle_) curl_easy_cleanup(handle_);
}

THttpResult TCurlTransfer::Perform(const std::string& url, const THttpOptions& options,
                                   const std::string& defaultAgent, bool noCache,
                                   bool rejectHttpErrors, const TSink& sink) {
  THttpResult result;
  if (!handle_) {
    Fail(result, THttpError::Other, "Erreur HTTP : initialisation impossible");
    return result;
  }
  if (!HasWebScheme(url)) {
    Fail(result, THttpError::BadUrl, "Adresse non prise en charge (http ou https seulement)");
    return result;
  }
  if (options.stop.stop_requested()) {
    Fail(result, THttpError::Cancelled, "Téléchargement annulé");
    return result;
  }

  TTransferState state;
  state.options = &options;
  state.sink = &sink;
  state.handle = handle_;
  state.rejectHttpErrors = rejectHttpErrors;

  CURL* h = handle_;
  curl_easy_reset(h);  // keeps the connection cache
  std::string encoded = EncodeUrlForRequest(url);
  std::string agent = options.userAgent.empty() ? defaultAgent : options.userAgent;
  curl_easy_setopt(h, CURLOPT_URL, encoded.c_str());
  // Redirect targets are held to http and https as well, beyond the scheme check above.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from raising signals for name-lookup time-outs, so transfers can run on several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimit);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count()));
  // Rejects at once an answer whose announced length exceeds maxBytes (CURLE_FILESIZE_EXCEEDED).
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  // The progress callback runs only with this at 0, so the stop token is polled during the
  // transfer.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);
  curl_slist* headers = nullptr;
  if (noCache) {
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  }

  CURLcode code = curl_easy_perform(h);
  // The list is freed and the option cleared, so the handle keeps no pointer to freed memory.
  curl_slist_free_all(headers);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);

  // Status and content type are read whatever the outcome, so failed results still report them.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  if (const char* type = nullptr;
      curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    result.contentType = type;
  result.bytes = state.bytes;

  if (code == CURLE_OK) {
    // An error answer with an empty body never reaches WriteBody. A 404 without a body therefore
    // ends with CURLE_OK and is caught here.
    if (rejectHttpErrors && result.status >= 400)
      Fail(result, THttpError::HttpStatus, "Erreur HTTP " + std::to_string(result.status));
    return result;
  }
  switch (code) {
    case CURLE_WRITE_ERROR:
      if (state.httpError)
        Fail(result, THttpError::HttpStatus, "Erreur HTTP " + std::to_string(result.status));
      else if (state.tooLarge)
        Fail(result, THttpError::TooLarge,
             "Réponse trop grande (plus de " + std::to_string(options.maxBytes) + " octets)");
      else
        Fail(result, THttpError::File, "Erreur d'écriture du fichier téléchargé");
      break;
    case CURLE_FILESIZE_EXCEEDED:
      Fail(result, THttpError::TooLarge,
           "Réponse trop grande (plus de " + std::to_string(options.maxBytes) + " octets)");
      break;
    // Also raised when the speed stays under lowSpeedLimit for lowSpeedTime.
    case CURLE_OPERATION_TIMEDOUT:
      Fail(result, THttpError::Timeout, WithDetail("Délai d'attente dépassé", code));
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      Fail(result, THttpError::Connect, WithDetail("Connexion impossible", code));
      break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
      Fail(result, THttpError::Truncated, WithDetail("Réponse interrompue", code));
      break;
    case CURLE_TOO_MANY_REDIRECTS:
      Fail(result, THttpError::Redirects, "Trop de redirections (plus de 10)");
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      Fail(result, THttpError::BadUrl, WithDetail("Adresse non prise en charge", code));
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      Fail(result, THttpError::Tls, WithDetail("Connexion sécurisée refusée", code));
      break;
    case CURLE_ABORTED_BY_CALLBACK:
      Fail(result, THttpError::Cancelled, "Téléchargement annulé");
      break;
    default:
      Fail(result, THttpError::Other, WithDetail("Erreur HTTP", code));
      break;
  }
  return result;
}

}  // namespace zova
