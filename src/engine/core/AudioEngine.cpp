#include "engine/core/AudioEngine.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/core/AEEvtMgr.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioSession.h"
#include "engine/backends/ADSupportedAF.h"
#include "engine/backends/PrivateCopyFolder.h"
#include "engine/backends/ReaderEventQueue.h"
#include "engine/config/XMLCfgFile.h"

namespace zova {

namespace {

// The singletons: owned here, reachable through the plain pointers while
// they are being freed (a variable's destructor may still post an event).
std::mutex gSingletonMutex;
std::unique_ptr<TAUVarHeap> gHeap;
std::unique_ptr<TAEEvtMgr> gEventManager;
std::atomic<TAUVarHeap*> gHeapView{nullptr};
std::atomic<TAEEvtMgr*> gEventManagerView{nullptr};
// The host's wake handler: set and cleared on the host's thread, called from
// any thread that posts an event.
std::mutex gWakeMutex;
std::function<void()> gWakeHandler;
const void* gWakeOwner = nullptr;

}  // namespace

TAEEvtMgr& TAudioEngine::GetEventManager() {
  if (TAEEvtMgr* manager = gEventManagerView) return *manager;
  std::lock_guard lock(gSingletonMutex);
  if (!gEventManager) {
    gEventManager = std::make_unique<TAEEvtMgr>();
    gEventManagerView = gEventManager.get();
  }
  return *gEventManager;
}

TAUVarHeap& TAudioEngine::GetVarHeap() {
  if (TAUVarHeap* heap = gHeapView) return *heap;
  std::lock_guard lock(gSingletonMutex);
  if (!gHeap) {
    gHeap = std::make_unique<TAUVarHeap>();
    gHeapView = gHeap.get();
  }
  return *gHeap;
}

void TAudioEngine::FreeSingletons() {
  std::unique_ptr<TAUVarHeap> heap;
  std::unique_ptr<TAEEvtMgr> manager;
  {
    std::lock_guard lock(gSingletonMutex);
    heap = std::move(gHeap);
    manager = std::move(gEventManager);
  }
  // Every session, group, channel and reader first; then the reader event
  // queue's dispatcher (which may still post events); then the event manager.
  heap.reset();
  gHeapView = nullptr;
  TReaderEventQueue::Shutdown();
  TADSupportedAF::FreeFamilies();
  TPrivateCopyFolder::Remove();
  manager.reset();
  gEventManagerView = nullptr;
  // The engine configuration saves a changed document as it goes.
  FreeConfigFile();
}

TAudioSession* TAudioEngine::OpenSession(std::string name, std::string user) {
  if (name.empty()) name = "Default";
  if (user.empty()) user = "Default";
  // The heap keeps the new session until it joins the tree, and keeps it
  // outside the tree when its name is taken.
  auto created = std::make_unique<TAudioSession>(name);
  auto* session = static_cast<TAudioSession*>(GetVarHeap().Adopt(std::move(created)));
  session->SetUserName(user);
  session->Open();
  return session;
}

int TAudioEngine::CloseSession(TAudioSession* session) {
  if (session == nullptr) return 0;
  try {
    session->Executor().Stop();
    return GetVarHeap().RemoveOrDefer(session) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

bool TAudioEngine::Subscribe(const std::string& path, TAEEventProc callback) {
  return GetEventManager().Subscribe(path, callback);
}

bool TAudioEngine::Unsubscribe(const std::string& path, TAEEventProc callback) {
  return GetEventManager().Unsubscribe(path, callback);
}

TAEVal* TAudioEngine::GetVarValue(const std::string& path) {
  return GetVarHeap().GetVarValue(path);
}

void TAudioEngine::DispatchEvents() { GetEventManager().Dispatch(); }

int TAudioEngine::TickSessions() { return GetVarHeap().TickSessions(); }

int TAudioEngine::TickFast() { return GetVarHeap().TickFast(); }

int TAudioEngine::TickStd() { return GetVarHeap().TickStd(); }

bool TAudioEngine::IsIdle() {
  return !GetVarHeap().AnyNeedsTicks() && GetEventManager().PendingCount() == 0;
}

void TAudioEngine::SetWakeHandler(const void* owner, std::function<void()> handler) {
  std::lock_guard lock(gWakeMutex);
  gWakeHandler = std::move(handler);
  gWakeOwner = owner;
}

void TAudioEngine::ClearWakeHandler(const void* owner) {
  std::lock_guard lock(gWakeMutex);
  if (gWakeOwner != owner) return;
  gWakeHandler = nullptr;
  gWakeOwner = nullptr;
}

void TAudioEngine::WakeHost() {
  std::lock_guard lock(gWakeMutex);
  if (gWakeHandler) gWakeHandler();
}

}  // namespace zova
