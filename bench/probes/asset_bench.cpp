// Prints what serving the page costs: Get for each asset beside a bare BrotliDecoderDecompress of
// the same stream, and nanoseconds per resolved request. Figures only; nothing is asserted.
//
// Each figure is the median over rounds of the thread's CPU time; within a round the two sides of
// a comparison run one after the other, so background load on a shared machine hits both alike.

#include "page_assets.h"
#include "request_path.h"
#include "shell/asset_response.h"

#include <brotli/decode.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// CPU time of this thread: other processes on a shared machine do not count against it.
struct thread_cpu_clock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<thread_cpu_clock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
  }
};

using clock_type = thread_cpu_clock;

constexpr int k_rounds = 21;
constexpr auto k_round_time = std::chrono::milliseconds(20);
constexpr std::string_view k_origin = "app://localhost";

volatile std::uint8_t g_sink = 0;

long minor_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Nanoseconds per call of fn, one sample per round, each round long enough to time reliably.
class timer {
public:
  template <class Fn>
  explicit timer(Fn &&fn)
      : m_run([fn](long n) mutable {
          for (long i = 0; i < n; ++i)
            fn();
        }) {
    long n = 1;
    for (;;) {
      const auto start = clock_type::now();
      m_run(n);
      if (clock_type::now() - start >= k_round_time / 4)
        break;
      n *= 2;
    }
    m_calls = n * 4;
  }

  void sample() {
    const long faults_before = minor_faults();
    const auto start = clock_type::now();
    m_run(m_calls);
    const std::chrono::duration<double, std::nano> spent = clock_type::now() - start;
    m_samples.push_back(spent.count() / static_cast<double>(m_calls));
    m_faults += minor_faults() - faults_before;
    m_total_calls += m_calls;
  }

  double faults_per_call() const {
    return static_cast<double>(m_faults) / static_cast<double>(m_total_calls);
  }

  double median() {
    std::sort(m_samples.begin(), m_samples.end());
    return m_samples[m_samples.size() / 2];
  }

private:
  std::function<void(long)> m_run;
  long m_calls = 1;
  long m_total_calls = 0;
  long m_faults = 0;
  std::vector<double> m_samples;
};

void compare_get_with_raw_decode(const shell::asset_provider &assets, const char *heading) {
  std::printf("Get beside BrotliDecoderDecompress, %s (median of %d rounds)\n", heading, k_rounds);
  std::printf("%-22s %9s %9s %11s %11s %7s %13s\n", "key", "size", "stored", "Get ns", "raw ns",
              "ratio", "faults/call");
  for (const auto &entry : assets.list()) {
    const std::size_t size = assets.get(entry.key)->size();
    const auto stored = entry.stored;

    timer get([&] { g_sink = g_sink + assets.get(entry.key)->back(); });
    // The raw decoder gets what Get cannot know: the exact size of the output, allocated fresh
    // each time as Get's buffer is.
    timer raw([&] {
      const std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[size]);
      std::size_t out_size = size;
      BrotliDecoderDecompress(stored.size(), stored.data(), &out_size, out.get());
      g_sink = g_sink + out[size - 1];
    });
    for (int round = 0; round < k_rounds; ++round) {
      get.sample();
      raw.sample();
    }
    const double get_ns = get.median();
    const double raw_ns = raw.median();
    std::printf("%-22.*s %9zu %9zu %11.0f %11.0f %6.2fx %6.1f /%5.1f\n",
                static_cast<int>(entry.key.size()), entry.key.data(), size, stored.size(), get_ns,
                raw_ns, get_ns / raw_ns, get.faults_per_call(), raw.faults_per_call());
  }
}

void time_resolution(const shell::asset_provider &assets) {
  std::printf("\nRequests (median of %d rounds); \"answer\" includes Get of the resolved key\n",
              k_rounds);
  std::printf("%-28s %-20s %13s %12s %13s\n", "address", "resolved key", "path+key ns", "answer ns",
              "answer-Get ns");
  const std::string long_path = "/" + std::string(100 * 1024, 'a') + ".css";
  const struct {
    std::string shown;
    std::string path;
  } addresses[] = {
      {"/", "/"},
      {"/Rubik-Light.woff2", "/Rubik-Light.woff2"},
      {"/Rubik-Bold.woff2?v=2", "/Rubik-Bold.woff2?v=2"},
      {"/appicon.png", "/appicon.png"},
      {"/a%2F..%5Cb%FF.css", "/a%2F..%5Cb%FF.css"},
      {"/aaa...(100 KB).css", long_path},
  };
  for (const auto &address : addresses) {
    const std::string url = std::string(k_origin) + address.path;
    const auto resolved = [&] {
      const auto path = shell::request_path_of(url, k_origin);
      for (const auto &key : {shell::asset_key_of(path), shell::asset_key_of(path + ".html"),
                              shell::asset_key_of(path + "/index.html")})
        if (assets.get(key))
          return key;
      return std::string("/index.html");
    }();

    timer steps([&] {
      const auto path = shell::request_path_of(url, k_origin);
      g_sink = g_sink + static_cast<std::uint8_t>(shell::asset_key_of(path).size());
    });
    timer answer([&] {
      g_sink = g_sink + static_cast<std::uint8_t>(
                            shell::answer_asset_request(url, k_origin, assets).body.size());
    });
    timer get([&] { g_sink = g_sink + static_cast<std::uint8_t>(assets.get(resolved)->size()); });
    for (int round = 0; round < k_rounds; ++round) {
      steps.sample();
      answer.sample();
      get.sample();
    }
    const double answer_ns = answer.median();
    std::printf("%-28s %-20s %13.0f %12.0f %13.0f\n", address.shown.c_str(), resolved.c_str(),
                steps.median(), answer_ns, answer_ns - get.median());
  }
}

} // namespace

int main() {
  const shell::asset_provider assets(horalo::page_assets());
  compare_get_with_raw_decode(assets, "default allocator");
  // In an otherwise idle process glibc hands the top of the heap back to the kernel after a call
  // whose buffers outgrew it, and the next call pays page faults for it again. Whether that happens
  // depends on what else lives on the heap, so the decoders are also compared without it.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  std::printf("\n");
  compare_get_with_raw_decode(assets, "heap trimming off");
  time_resolution(assets);
  return 0;
}
