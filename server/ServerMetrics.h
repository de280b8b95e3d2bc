// What the server counts for its operator, written in the Prometheus text format: requests,
// refusals and latencies per endpoint, connections open, refusals of the HTTP front, balance
// commit batch sizes, and store errors.
//
// Endpoint labels come from the route table (an unknown path counts as "other"), so no client can
// grow the set of series.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "server/HttpFront.h"

namespace pillowick::server {

class ServerMetrics final : public FrontObserver {
 public:
  // Upper bounds of the latency histogram, in seconds.
  static constexpr std::array<double, 10> kLatencyBounds{0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                         0.025,  0.05,  0.1,    0.5,   2.5};
  static constexpr std::array<double, 8> kBatchBounds{1, 2, 4, 8, 16, 64, 256, 1024};

  // `refused`: the endpoint's answer said no (an "error" other than "false", a 4xx or a 5xx).
  void recordRequest(const std::string& endpoint, int status, bool refused, double seconds);
  void recordCommitBatch(std::size_t writes);

  void connectionOpened() override;
  void connectionClosed() override;
  void refusedByFront(int status) override;

  [[nodiscard]] std::string text() const;

 private:
  template <std::size_t N>
  struct Histogram {
    std::array<std::uint64_t, N> buckets{};
    std::uint64_t count = 0;
    double sum = 0;
    void add(const std::array<double, N>& bounds, double value);
  };
  struct EndpointCounts {
    std::map<int, std::uint64_t> byStatus;
    std::uint64_t refused = 0;
    Histogram<kLatencyBounds.size()> latency;
  };

  mutable std::mutex mutex_;
  std::map<std::string, EndpointCounts> endpoints_;
  std::map<int, std::uint64_t> frontRefusals_;
  Histogram<kBatchBounds.size()> batches_;
  std::uint64_t storeErrors_ = 0;
  std::atomic<std::int64_t> connections_{0};
};

}  // namespace pillowick::server
