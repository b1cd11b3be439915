#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TAudioSession;

// Client callbacks are (object, routine) pairs; two callbacks are the same
// when both parts are equal.

// Result of an executed instruction: routine(object, session, text, code),
// text being Target + ":" + Command, code carrying the id in its upper 16 bits.
using TAEResultRoutine = void (*)(void* object, TAudioSession* session, const std::string& text,
                                  int32_t code);
struct TAEResultProc {
  void* object = nullptr;
  TAEResultRoutine routine = nullptr;
  explicit operator bool() const { return routine != nullptr; }
  bool operator==(const TAEResultProc&) const = default;
};

// Event delivery: routine(object, path, letters, high, low); letters list what
// happened, most recent first; high and low are the value's two 16-bit halves.
using TAEEventRoutine = void (*)(void* object, const std::string& path, const std::string& letters,
                                 int high, int low);
struct TAEEventProc {
  void* object = nullptr;
  TAEEventRoutine routine = nullptr;
  explicit operator bool() const { return routine != nullptr; }
  bool operator==(const TAEEventProc&) const = default;
};

// Binds a member function as a callback: MakeEventProc<&TPlayer::OnEvent>(this).
template <auto Method, class C>
TAEEventProc MakeEventProc(C* object) {
  return {object, [](void* o, const std::string& path, const std::string& letters, int high,
                     int low) { (static_cast<C*>(o)->*Method)(path, letters, high, low); }};
}

template <auto Method, class C>
TAEResultProc MakeResultProc(C* object) {
  return {object, [](void* o, TAudioSession* session, const std::string& text, int32_t code) {
            (static_cast<C*>(o)->*Method)(session, text, code);
          }};
}

}  // namespace zova
