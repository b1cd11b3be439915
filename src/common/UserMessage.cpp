/*
 * One process-wide handler guarded by a mutex receives every shown message, and standard error
 * takes them when none is set.
 */
#include "common/UserMessage.h"

#include <cstdio>
#include <mutex>

namespace zova {

namespace {

std::mutex gMutex;
TUserMessage::Handler gHandler;

}  // namespace

void TUserMessage::SetHandler(Handler handler) {
  std::lock_guard lock(gMutex);
  gHandler = std::move(handler);
}

void TUserMessage::Show(const std::string& text, const std::string& caption) {
  Handler handler;
  {
    std::lock_guard lock(gMutex);
    handler = gHandler;
  }
  // The copy is called after the lock is released, so a handler may itself call SetHandler without
  // blocking.
  if (handler)
    handler(text, caption);
  else
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace zova
