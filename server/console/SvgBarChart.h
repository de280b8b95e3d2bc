// A bar chart drawn by the server as inline SVG: one bar a label, a value axis from 0 to a round
// maximum with its grid lines, and the labels under the bars (thinned out when there are many).
// Nothing runs in the browser to draw it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pillowick::server::console {

struct ChartBar {
  std::string label;
  std::int64_t value = 0;
};

struct BarChart {
  std::string_view title;
  std::string_view colour;
  std::vector<ChartBar> bars;
};

[[nodiscard]] std::string renderBarChart(const BarChart& chart);

// The smallest of 1, 2, 5 times a power of ten that is at least `value` (at least 1).
[[nodiscard]] std::int64_t roundAxisMaximum(std::int64_t value);

}  // namespace pillowick::server::console
