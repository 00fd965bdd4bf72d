// Host-side cost of one photo through the bridge, from the request text as it
// arrives to the answer text sent back, and of serving the page's assets.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/asset_store.h"
#include "core/asset_table.h"
#include "core/host_core.h"
#include "core/page_json.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Size of the generated photo; in the request text each byte becomes a number of one to three
// digits plus a comma, so the text is much larger than this.
constexpr std::size_t kPhotoBytes = 500'000;

// One host on a throw-away data folder for the whole run.
struct BenchHost {
  fs::path dir;
  std::unique_ptr<ostrel::HostCore> core;
  std::string photos;

  // Creates a unique empty folder, starts one host on it, and creates the photo folder through the
  // create_dir_all command, so that the benchmark paths below lie inside it.
  BenchHost() {
    std::string pattern = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the writable buffer itself, and that rewritten text
    // becomes dir.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    core = ostrel::HostCore::start(ostrel::AppPaths::resolve(dir));
    photos = (dir / "haccp_photos").string();
    core->invoke("create_dir_all", {{"path", photos}});
  }
  ~BenchHost() {
    // Removal errors land in ec and are ignored, so teardown never throws.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

BenchHost& host() {
  // Built on first use by whichever benchmark runs first, shared by all of them, and destroyed at
  // program exit, which removes the folder.
  static BenchHost instance;
  return instance;
}

std::string photo_request_text(const std::string& path) {
  // The fixed seed gives the same bytes on every call, so runs stay comparable.
  std::mt19937 random(42);
  json contents = json::array();
  // Each byte is a JSON number: the array form that the write_binary_file handler decodes with
  // CommandArgs::bytes.
  for (std::size_t i = 0; i < kPhotoBytes; ++i) contents.push_back(random() % 256);
  return json{{"command", "write_binary_file"}, {"args", {{"path", path}, {"contents", contents}}}}.dump();
}

// What serve mode does with one bridge request.
std::string answer(ostrel::HostCore& core, std::string_view request_text) {
  // Parses the text with the host's own page parser, invokes the named command, and wraps the
  // reply as {"ok":true,"result":...} or {"ok":false,"error":...}.
  const json call = ostrel::parse_page_json(request_text);
  ostrel::BridgeReply reply = core.invoke(call["command"].get<std::string>(), call["args"]);
  json out = {{"ok", reply.ok}};
  if (reply.ok) {
    // Moving avoids a second copy of a large result, such as the bytes returned by a read.
    out["result"] = std::move(reply.result);
  } else {
    out["error"] = reply.error;
  }
  return ostrel::page_json_text(out);
}

void BM_WritePhoto500KB(benchmark::State& state) {
  // Every iteration sends the same request and rewrites the one file.
  const std::string path = host().photos + "/bench-write.jpg";
  const std::string request = photo_request_text(path);
  for (auto _ : state) {
    const std::string reply = answer(*host().core, request);
    // Any reply other than exact success marks the run as failed, so a refused path or a failed
    // write is never timed as a success.
    if (reply != R"({"ok":true,"result":null})") state.SkipWithError(reply.c_str());
  }
  // Throughput is counted in request text bytes, not in the 500,000 photo bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_WritePhoto500KB)->Unit(benchmark::kMillisecond);

void BM_ReadPhoto500KB(benchmark::State& state) {
  const std::string path = host().photos + "/bench-read.jpg";
  // Writes the file once before timing starts, so the reads have something to return.
  answer(*host().core, photo_request_text(path));
  const std::string request = json{{"command", "read_binary_file"}, {"args", {{"path", path}}}}.dump();
  std::size_t reply_size = 0;
  for (auto _ : state) {
    const std::string reply = answer(*host().core, request);
    // The last reply's size sets the throughput; while the file stays unchanged, every reply has
    // the same size.
    reply_size = reply.size();
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply_size));
}
BENCHMARK(BM_ReadPhoto500KB)->Unit(benchmark::kMillisecond);

// For comparison: the same request through nlohmann's own parser.
void BM_ParsePhotoRequestWithNlohmann(benchmark::State& state) {
  // The path is only parsed, never written; this is the baseline for the parse_page_json step
  // inside answer.
  const std::string request = photo_request_text(host().photos + "/unused.jpg");
  for (auto _ : state) benchmark::DoNotOptimize(json::parse(request));
}
BENCHMARK(BM_ParsePhotoRequestWithNlohmann)->Unit(benchmark::kMillisecond);

void serve_asset(benchmark::State& state, const std::string& path) {
  std::size_t size = 0;
  for (auto _ : state) {
    const ostrel::ServedAsset asset = host().core->serve(path);
    size = asset.body.size();
    benchmark::DoNotOptimize(asset.body.data());
  }
  // The label shows the requested path, and throughput is counted from the size of the served
  // body.
  state.SetLabel(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_ServeIndexHtml(benchmark::State& state) { serve_asset(state, "/index.html"); }
BENCHMARK(BM_ServeIndexHtml)->Unit(benchmark::kMicrosecond);

void BM_ServeBiggestScript(benchmark::State& state) {
  const auto assets = ostrel::embedded_assets();
  // Entries that are not scripts score 0, so the .js entry with the largest original_size wins.
  const auto biggest = std::max_element(assets.begin(), assets.end(), [](const auto& a, const auto& b) {
    const auto size = [](const ostrel::AssetEntry& e) {
      return e.path.ends_with(".js") ? e.original_size : 0;
    };
    return size(a) < size(b);
  });
  // With no script in the table every score is 0 and max_element returns the first entry: for
  // {a.css, b.css} that is a.css, which fails the .js test; an empty table gives end().
  if (biggest == assets.end() || !biggest->path.ends_with(".js")) {
    state.SkipWithError("no script in the asset table");
    return;
  }
  serve_asset(state, std::string(biggest->path));
}
BENCHMARK(BM_ServeBiggestScript)->Unit(benchmark::kMicrosecond);

}  // namespace
