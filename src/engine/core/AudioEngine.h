#pragma once

#include <functional>
#include <string>

#include "engine/core/EngineCallbacks.h"

namespace zova {

class TAEEvtMgr;
class TAEVal;
class TAUVarHeap;
class TAudioSession;

// The engine's entry points. The object has no state of its own: every
// operation works on the two process-wide singletons, the event manager and
// the variable heap, created on first use and freed by FreeSingletons (heap
// first) at program end.
//
// A client opens a session, subscribes to events, submits instructions to
// the session, and drives the engine by calling the periodic operations: the
// engine never ticks by itself.
class TAudioEngine {
 public:
  // An empty name or user becomes "Default". The session is returned also
  // when its user is not configured or its name is taken at the root (it then
  // stays outside the tree, its executor running).
  TAudioSession* OpenSession(std::string name, std::string user);
  // Frees the session: 1, or 0 for none or an error while freeing. Closing a
  // session while the engine walks it (from its own result callback) frees
  // it when that walk returns.
  int CloseSession(TAudioSession* session);

  bool Subscribe(const std::string& path, TAEEventProc callback);
  bool Unsubscribe(const std::string& path, TAEEventProc callback);
  TAEVal* GetVarValue(const std::string& path);

  void DispatchEvents();
  int TickSessions();
  int TickFast();
  int TickStd();

  // True when the periodic calls have nothing to do until something arrives
  // from outside: no event pending, no instruction queued in any session, no
  // monitored channel playing. A host may then stop ticking until its wake
  // handler is called.
  bool IsIdle();
  // The host's wake handler, called (from any thread) whenever an event is
  // posted or an instruction submitted. One host at a time: a new handler
  // replaces the last one. ClearWakeHandler removes it when `owner` set it;
  // once that returns the handler is never called again.
  static void SetWakeHandler(const void* owner, std::function<void()> handler);
  static void ClearWakeHandler(const void* owner);
  static void WakeHost();

  static TAEEvtMgr& GetEventManager();
  static TAUVarHeap& GetVarHeap();
  // Frees the heap (every session and what is below it), stops the reader
  // event queue, removes the private library copies, then frees the event
  // manager and the engine configuration (saving a changed document).
  // Called once at program end; TEngineLifetime does it.
  static void FreeSingletons();
};

// Frees the engine's singletons when it goes out of scope (hold one in main).
class TEngineLifetime {
 public:
  TEngineLifetime() = default;
  ~TEngineLifetime() { TAudioEngine::FreeSingletons(); }
  TEngineLifetime(const TEngineLifetime&) = delete;
  TEngineLifetime& operator=(const TEngineLifetime&) = delete;
};

}  // namespace zova
