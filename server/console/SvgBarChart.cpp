/*
 * Computes the layout of a bar chart and writes it as one SVG string. The largest value sets a
 * round axis maximum, and bars and grid lines are both scaled by it, so they can be read against
 * each other. SVG paints in document order: grid lines first, then bars with their labels, and the
 * baseline last, so that it lies over the feet of the bars.
 */
#include "server/console/SvgBarChart.h"

#include <algorithm>

#include "server/console/HtmlText.h"

namespace pillowick::server::console {

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 230;
constexpr int kLeft = 56;
constexpr int kRight = 12;
constexpr int kTop = 14;
constexpr int kBottom = 40;
// At most this many grid lines above the baseline; fewer on a small axis, so that each line
// stands for a whole number (the axis maximums 1, 2 and 5 get 1, 2 and 5 lines).
constexpr std::int64_t kMaxGridLines = 5;
// Labels closer than this many pixels would overlap; only every n-th is written then.
constexpr int kLabelSpacing = 42;

// Drops the fraction, so coordinates are written as whole units of the viewBox.
std::string number(double value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

// Tries 1, 2, 5, 10, 20, 50 and so on, and takes the first that reaches the value: 37 gives 50,
// and 0 gives 1.
std::int64_t roundAxisMaximum(std::int64_t value) {
  std::int64_t power = 1;
  while (true) {
    for (const std::int64_t step : {1, 2, 5}) {
      if (step * power >= value) {
        return step * power;
      }
    }
    power *= 10;
  }
}

std::string renderBarChart(const BarChart& chart) {
  std::int64_t largest = 0;
  for (const ChartBar& bar : chart.bars) {
    largest = std::max(largest, bar.value);
  }
  // With no bars, or only zeros, the axis still runs to 1; a maximum of 0 would be a divisor
  // below.
  const std::int64_t axisMaximum = roundAxisMaximum(std::max<std::int64_t>(largest, 1));
  const double plotWidth = kWidth - kLeft - kRight;
  const double plotHeight = kHeight - kTop - kBottom;
  const double baseline = kTop + plotHeight;

  std::string svg = R"(<svg class="chart" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )" +
                    std::to_string(kWidth) + " " + std::to_string(kHeight) +
                    R"(" role="img" aria-label=")" + escapeHtml(chart.title) +
                    R"(" font-family="DejaVu Sans, sans-serif" font-size="11">)";
  const std::int64_t gridLines = std::min(axisMaximum, kMaxGridLines);
  for (std::int64_t line = 0; line <= gridLines; ++line) {
    const double y = baseline - plotHeight * static_cast<double>(line) / gridLines;
    svg += R"(<line x1=")" + std::to_string(kLeft) + R"(" x2=")" + std::to_string(kWidth - kRight) +
           R"(" y1=")" + number(y) + R"(" y2=")" + number(y) + R"(" stroke="#d9dde5"/>)";
    svg += R"(<text x=")" + std::to_string(kLeft - 6) + R"(" y=")" + number(y + 4) +
           R"(" text-anchor="end" fill="#5b6475">)" +
           groupedNumber(axisMaximum * line / gridLines) + "</text>";
  }
  if (chart.bars.empty()) {
    svg += R"(<text x="250" y="110" text-anchor="middle" fill="#5b6475">no data</text>)";
  }
  // Each bar owns an equal slot of the plot width; an empty chart must not divide by its zero
  // bars.
  const double slot = chart.bars.empty() ? plotWidth : plotWidth / chart.bars.size();
  // Adding 0.999 before the cast rounds up. The plot is 432 wide, so 14 bars have slots of about
  // 30.9, 42 / 30.9 is about 1.36, and every 2nd label is written.
  const auto labelEvery = static_cast<std::size_t>(std::max(1.0, kLabelSpacing / slot + 0.999));
  for (std::size_t i = 0; i < chart.bars.size(); ++i) {
    const ChartBar& bar = chart.bars[i];
    const double height = plotHeight * static_cast<double>(bar.value) / axisMaximum;
    // The bar takes the middle 70 % of its slot, leaving 15 % free on either side.
    const double x = kLeft + slot * i + slot * 0.15;
    // With 366 bars, 70 % of a slot is below one unit and would be cut to 0, so the width is held
    // at 1 or more.
    svg += R"(<rect x=")" + number(x) + R"(" y=")" + number(baseline - height) + R"(" width=")" +
           number(std::max(1.0, slot * 0.7)) + R"(" height=")" + number(height) + R"(" fill=")" +
           escapeHtml(chart.colour) + R"("><title>)" + escapeHtml(bar.label) + ": " +
           groupedNumber(bar.value) + "</title></rect>";
    if (i % labelEvery == 0) {
      svg += R"(<text x=")" + number(kLeft + slot * (i + 0.5)) + R"(" y=")" +
             number(baseline + 16) + R"(" text-anchor="middle" fill="#5b6475">)" +
             escapeHtml(bar.label) + "</text>";
    }
  }
  svg += R"(<line x1=")" + std::to_string(kLeft) + R"(" x2=")" + std::to_string(kWidth - kRight) +
         R"(" y1=")" + number(baseline) + R"(" y2=")" + number(baseline) +
         R"(" stroke="#5b6475"/></svg>)";
  return svg;
}

}  // namespace pillowick::server::console
