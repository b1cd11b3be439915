// Parse and save throughput of a 10 MB configuration-like document (100,000
// zoProperty elements) for our tree, libxml2 and pugixml, side by side; and
// the time to load a configuration record with 1,000 properties. The document
// is ASCII, so the peers read it in their native UTF-8 mode and all three
// build the same tree.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "common/xml/xdataDocument.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/config/zoUser.h"

namespace {

using namespace zova;

// 100 groups of 1,000 properties, indented and with CR LF like the file the
// engine writes by default.
std::string ConfigLikeDocument(int groups, int propertiesPerGroup) {
  std::string out = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<zoRoot>\r\n";
  out += "  <zoUsers name=\"main\">\r\n    <zoUser name=\"player\" pwd=\"####\">\r\n";
  // snprintf would truncate a longer line; the longest, a property line, stays under 100 bytes.
  char line[256];
  for (int g = 0; g < groups; ++g) {
    std::snprintf(line, sizeof line,
                  "      <zoAudioGroup name=\"AG%d\" active=\"true\" Driver=\"bass\">\r\n", g);
    out += line;
    // Setting numbers run on across groups: with 1,000 per group, group 2 property 5 is
    // Setting002005 and its value starts with 5*7919 mod 100000 = 39595; the &amp; entity makes
    // every value need unescaping.
    for (int p = 0; p < propertiesPerGroup; ++p) {
      std::snprintf(
          line, sizeof line, "        <zoProperty name=\"Setting%06d\" value=\"%d:%s\"/>\r\n",
          g * propertiesPerGroup + p, p * 7919 % 100000, "a value of ordinary length &amp; kind");
      out += line;
    }
    out += "      </zoAudioGroup>\r\n";
  }
  out += "    </zoUser>\r\n  </zoUsers>\r\n</zoRoot>\r\n";
  return out;
}

// Built on first call and kept in a function-local static, so every benchmark reads the same text
// and its generation is never timed.
const std::string& Document() {
  static const std::string doc = ConfigLikeDocument(100, 1000);
  return doc;
}

void BM_Parse_Zova(benchmark::State& state) {
  const std::string& bytes = Document();
  for (auto _ : state) {
    // Pausing keeps the 10 MB copy out of the timing; only the parse of the moved text is
    // measured.
    state.PauseTiming();
    std::string copy = bytes;  // the reader takes the text over
    state.ResumeTiming();
    auto doc = LoadXMLDocumentFromBytes(std::move(copy));
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Parse_Libxml2(benchmark::State& state) {
  const std::string& bytes = Document();
  for (auto _ : state) {
    // XML_PARSE_HUGE lifts libxml2's built-in size limits and XML_PARSE_NONET forbids network
    // access; the int cast needs the document under INT_MAX bytes.
    xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_HUGE);
    benchmark::DoNotOptimize(doc);
    // Freeing inside the loop puts tree teardown in the timing, as the other two parsers pay it
    // when their document leaves scope.
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Parse_Pugixml(benchmark::State& state) {
  const std::string& bytes = Document();
  for (auto _ : state) {
    pugi::xml_document doc;
    // load_buffer copies the bytes, so the shared document text is left unchanged.
    auto result = doc.load_buffer(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Save_Zova(benchmark::State& state) {
  // Parsed once outside the loop, so only serialization is timed.
  auto doc = LoadXMLDocumentFromBytes(Document());
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = SerializeXMLDocument(*doc, xeAnsi);
    // Every iteration writes the same tree, so the last size stands for all of them.
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_Save_Libxml2(benchmark::State& state) {
  const std::string& text = Document();
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOBLANKS);
  size_t bytes = 0;
  for (auto _ : state) {
    xmlChar* out = nullptr;
    int size = 0;
    // The dump allocates a new buffer each time, which must be released with xmlFree before the
    // next iteration.
    xmlDocDumpMemory(doc, &out, &size);
    bytes = static_cast<size_t>(size);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
  }
  xmlFreeDoc(doc);
  state.SetBytesProcessed(state.iterations() * bytes);
}

// Collects pugixml's output in memory so saving is timed without file I/O.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

void BM_Save_Pugixml(benchmark::State& state) {
  pugi::xml_document doc;
  doc.load_buffer(Document().data(), Document().size());
  size_t bytes = 0;
  for (auto _ : state) {
    StringWriter writer;
    // An empty indent with format_raw writes no indentation or line breaks.
    doc.save(writer, "", pugi::format_raw);
    bytes = writer.out.size();
    benchmark::DoNotOptimize(writer.out.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// A configuration file whose group AG0 has 1,000 properties, in a private
// ZOVA_HOME.
class RecordFixture {
 public:
  // mkdtemp fills in the XXXXXX in place, hence a writable array; ZOVA_HOME is then overwritten so
  // the configuration is read from this directory, and the file is written before GetConfigFile
  // loads it.
  RecordFixture() {
    char pattern[] = "/tmp/zova-bench-XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("ZOVA_HOME", dir_.c_str(), 1);
    std::ofstream(dir_ / "zoAudioEngine.xml", std::ios::binary) << ConfigLikeDocument(1, 1000);
    GetConfigFile();
  }
  // The configuration is freed before its directory is removed.
  ~RecordFixture() {
    FreeConfigFile();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

void BM_LoadRecord1000Properties(benchmark::State& state) {
  RecordFixture fixture;
  // Selects group AG0 under the player user, the only group ConfigLikeDocument(1, 1000) writes.
  const std::string path = zoUser::PathFor("player") + "/zoAudioGroup[@name=\"AG0\"]";
  for (auto _ : state) {
    // A fresh group each iteration makes each Load start empty; a failed load or a count other
    // than 1,000 ends the run with an error.
    zoAudioGroup group(path);
    bool ok = group.Load();
    if (!ok || group.Properties().size() != 1000) state.SkipWithError("record not loaded");
    benchmark::DoNotOptimize(group.Properties().data());
  }
}

}  // namespace

BENCHMARK(BM_Parse_Zova)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Libxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Pugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Zova)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Libxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Pugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecord1000Properties)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
