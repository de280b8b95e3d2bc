/*
 * Collects counts from the threads that serve requests and writes them out as Prometheus text. One
 * mutex guards everything but the number of open connections, so the text never shows a request or
 * batch half recorded. That number is an atomic, and may be a moment ahead of or behind the rest.
 * Histograms store each value in a single bucket and are summed into cumulative form only when
 * written.
 */
#include "server/ServerMetrics.h"

#include <sstream>

namespace pillowick::server {

namespace {

// Each written bucket counts the values up to its bound, smaller buckets included. Batches of 1,
// 2, 2 and 2000 writes are stored as 1 and 2 in the first two buckets; the lines read 1 for
// le="1", 3 from le="2" to le="1024", and 4 for le="+Inf".
template <std::size_t N>
void writeHistogram(std::ostringstream& out, const std::string& name, const std::string& labels,
                    const std::array<double, N>& bounds, const std::array<std::uint64_t, N>& buckets,
                    std::uint64_t count, double sum) {
  // Without labels there must be no comma before le, and below no empty braces after the sum and
  // count names.
  const std::string separator = labels.empty() ? "" : ",";
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < N; ++i) {
    cumulative += buckets[i];
    out << name << "_bucket{" << labels << separator << "le=\"" << bounds[i] << "\"} "
        << cumulative << '\n';
  }
  // Taken from count, not from the running total, which lacks the values above the last bound.
  out << name << "_bucket{" << labels << separator << "le=\"+Inf\"} " << count << '\n';
  const std::string braces = labels.empty() ? "" : "{" + labels + "}";
  out << name << "_sum" << braces << ' ' << sum << '\n';
  out << name << "_count" << braces << ' ' << count << '\n';
}

}  // namespace

// A value goes into the first bucket whose bound is not below it: 0.003 seconds lands in 0.005,
// and exactly 0.005 does too. The break matters, since writing adds the buckets up and would count
// it again. A value above the last bound raises only count and sum.
template <std::size_t N>
void ServerMetrics::Histogram<N>::add(const std::array<double, N>& bounds, double value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (value <= bounds[i]) {
      ++buckets[i];
      break;
    }
  }
  ++count;
  sum += value;
}

void ServerMetrics::recordRequest(const std::string& endpoint, int status, bool refused,
                                  double seconds) {
  std::lock_guard lock(mutex_);
  // The first request to an endpoint creates its zeroed counts, so an endpoint nobody has called
  // has no lines in the text.
  EndpointCounts& counts = endpoints_[endpoint];
  ++counts.byStatus[status];
  counts.refused += refused ? 1 : 0;
  counts.latency.add(kLatencyBounds, seconds);
  // A 503 is counted here as well as under its endpoint, whichever endpoint gave it.
  storeErrors_ += status == 503 ? 1 : 0;
}

void ServerMetrics::recordCommitBatch(std::size_t writes) {
  std::lock_guard lock(mutex_);
  batches_.add(kBatchBounds, static_cast<double>(writes));
}

// Opening and closing touch only the atomic, so they never wait while the text is being written.
void ServerMetrics::connectionOpened() { ++connections_; }

void ServerMetrics::connectionClosed() { --connections_; }

void ServerMetrics::refusedByFront(int status) {
  std::lock_guard lock(mutex_);
  ++frontRefusals_[status];
}

std::string ServerMetrics::text() const {
  std::lock_guard lock(mutex_);
  std::ostringstream out;
  out << "# HELP pillowick_requests_total Requests answered, by endpoint and status.\n"
      << "# TYPE pillowick_requests_total counter\n";
  for (const auto& [endpoint, counts] : endpoints_) {
    for (const auto& [status, count] : counts.byStatus) {
      out << "pillowick_requests_total{endpoint=\"" << endpoint << "\",status=\"" << status
          << "\"} " << count << '\n';
    }
  }
  out << "# HELP pillowick_refusals_total Requests the endpoint refused.\n"
      << "# TYPE pillowick_refusals_total counter\n";
  for (const auto& [endpoint, counts] : endpoints_) {
    out << "pillowick_refusals_total{endpoint=\"" << endpoint << "\"} " << counts.refused << '\n';
  }
  out << "# HELP pillowick_request_duration_seconds Time from a complete request to its answer.\n"
      << "# TYPE pillowick_request_duration_seconds histogram\n";
  for (const auto& [endpoint, counts] : endpoints_) {
    writeHistogram(out, "pillowick_request_duration_seconds", "endpoint=\"" + endpoint + "\"",
                   kLatencyBounds, counts.latency.buckets, counts.latency.count,
                   counts.latency.sum);
  }
  out << "# HELP pillowick_connections_open Client connections open now.\n"
      << "# TYPE pillowick_connections_open gauge\n"
      << "pillowick_connections_open " << connections_.load() << '\n';
  out << "# HELP pillowick_front_refusals_total Requests and connections refused by the HTTP "
         "front (status 0: a connection over its address's cap).\n"
      << "# TYPE pillowick_front_refusals_total counter\n";
  for (const auto& [status, count] : frontRefusals_) {
    out << "pillowick_front_refusals_total{status=\"" << status << "\"} " << count << '\n';
  }
  out << "# HELP pillowick_commit_batch_size Balance writes committed together in one sync.\n"
      << "# TYPE pillowick_commit_batch_size histogram\n";
  writeHistogram(out, "pillowick_commit_batch_size", "", kBatchBounds, batches_.buckets,
                 batches_.count, batches_.sum);
  out << "# HELP pillowick_store_errors_total Requests answered 503: the store failed or was "
         "full.\n"
      << "# TYPE pillowick_store_errors_total counter\n"
      << "pillowick_store_errors_total " << storeErrors_ << '\n';
  return out.str();
}

}  // namespace pillowick::server
