// Engine core throughput: instructions parsed, submitted and executed per
// second, the cost of a session tick holding many instructions not yet due,
// and the memory held per scheduled instruction.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioSession.h"

namespace {

using zova::TAudioEngine;
using zova::TAudioSession;

struct EngineFixture {
  TAudioEngine engine;
  TAudioSession* session;
  EngineFixture() {
    session = engine.OpenSession("bench", "bench");
    session->CreateAudioGroup("AG1");
  }
  ~EngineFixture() { TAudioEngine::FreeSingletons(); }
};

// Submit a batch of immediate instructions, then one tick executes them.
void RunBatch(benchmark::State& state, const char* text) {
  EngineFixture f;
  const int batch = 1000;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) f.session->Executor().Submit(text);
    f.engine.TickSessions();
  }
  state.SetItemsProcessed(state.iterations() * batch);
  state.counters["instr/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * batch), benchmark::Counter::kIsRate);
}

void BM_SystemNop(benchmark::State& state) { RunBatch(state, "*:__SYS__:NOP"); }
BENCHMARK(BM_SystemNop);

void BM_TreeVariable(benchmark::State& state) { RunBatch(state, "*:AG1:SETMUTE:OFF"); }
BENCHMARK(BM_TreeVariable);

void BM_SynchronousNop(benchmark::State& state) {
  EngineFixture f;
  for (auto _ : state) f.session->Executor().Submit("I:__SYS__:NOP");
  state.counters["instr/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynchronousNop);

// One session tick while 10,000 scheduled instructions are not yet due.
void BM_TickWithScheduled(benchmark::State& state) {
  EngineFixture f;
  for (int i = 0; i < 10000; ++i) f.session->Executor().Submit("*3600000:__SYS__:NOP");
  for (auto _ : state) f.engine.TickSessions();
  state.counters["scheduled"] = static_cast<double>(f.session->Executor().ScheduledCount());
}
BENCHMARK(BM_TickWithScheduled);

// Heap bytes held per scheduled instruction with two arguments.
void BM_MemoryPerScheduled(benchmark::State& state) {
  for (auto _ : state) {
    EngineFixture f;
    const int count = 10000;
    size_t before = mallinfo2().uordblks;
    for (int i = 0; i < count; ++i)
      f.session->Executor().Submit("*3600000:/bench/AG1/A:SETPOS:12345:x");
    size_t after = mallinfo2().uordblks;
    state.counters["bytes/instr"] = static_cast<double>(after - before) / count;
  }
}
BENCHMARK(BM_MemoryPerScheduled)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
