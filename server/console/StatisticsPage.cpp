/*
 * Turns a range of UTC days into a page of bar charts. The two query dates are parsed strictly,
 * given defaults, put in order and cut to the longest period before the store is asked once for
 * all the figures. Small helpers then map those figures to BarChart values: dailyChart for one
 * field over the days, and the name functions for coins grouped by a numeric key. Each chart is
 * wrapped in a card as finished SVG.
 */
#include "server/console/StatisticsPage.h"

#include <date/date.h>

#include <array>
#include <charconv>
#include <optional>

#include "server/console/HtmlText.h"
#include "server/console/SvgBarChart.h"

namespace pillowick::server::console {

namespace {

constexpr date::days kDefaultPeriod{14};
// Long enough for a whole leap year, with both end days counted.
constexpr date::days kLongestPeriod{366};

// The position is the stored game number, so entries must keep their order and new ones go at the
// end.
constexpr std::array<std::string_view, 8> kGameNames{
    "none",       "Fortune wheel", "Slot machine",  "Drop coin",
    "Knife hit",  "Claw machine",  "Treasure hunt", "Lucky scratch"};

// Takes exactly YYYY-MM-DD. Absent or malformed text, or a day that is not in the calendar, gives
// nullopt, which the page treats as "not chosen" instead of as an error.
std::optional<date::sys_days> parseDay(const std::optional<std::string>& text) {
  if (!text || text->size() != 10 || (*text)[4] != '-' || (*text)[7] != '-') {
    return std::nullopt;
  }
  // from_chars stops at the first character that is no digit, so the end is compared too: "1x"
  // would otherwise pass as 1.
  const auto part = [&](std::size_t from, std::size_t length) -> std::optional<int> {
    int value = 0;
    const char* begin = text->data() + from;
    const auto [end, error] = std::from_chars(begin, begin + length, value);
    return error == std::errc() && end == begin + length ? std::optional<int>(value)
                                                         : std::nullopt;
  };
  const auto year = part(0, 4);
  const auto month = part(5, 2);
  const auto dayOfMonth = part(8, 2);
  if (!year || !month || !dayOfMonth) {
    return std::nullopt;
  }
  const date::year_month_day day{date::year{*year}, date::month{static_cast<unsigned>(*month)},
                                 date::day{static_cast<unsigned>(*dayOfMonth)}};
  // Catches dates with the right shape that do not exist, such as 2023-02-30.
  if (!day.ok()) {
    return std::nullopt;
  }
  return date::sys_days(day);
}

std::string dayText(date::sys_days day) { return date::format("%Y-%m-%d", day); }

// A number outside the table still gets a label, e.g. "game 9", so its coins stay visible in the
// chart.
std::string gameName(std::int64_t game) {
  return game >= 0 && game < static_cast<std::int64_t>(kGameNames.size())
             ? std::string(kGameNames[static_cast<std::size_t>(game)])
             : "game " + std::to_string(game);
}

std::string adTypeName(std::int64_t type) {
  switch (type) {
    case 0: return "before any ad";
    case 10: return "interstitial";
    case 20: return "rewarded video";
    default: return "type " + std::to_string(type);
  }
}

std::string card(const BarChart& chart) {
  return R"(<div class="card"><h2>)" + escapeHtml(chart.title) + "</h2>" + renderBarChart(chart) +
         "</div>";
}

// The member pointer picks which figure to plot, so one function serves all the daily charts. The
// division is on integers and drops the remainder: 150 seconds with divisor 60 become a bar of 2
// minutes.
BarChart dailyChart(std::string_view title, std::string_view colour,
                    const std::vector<DailyFigures>& days, std::int64_t DailyFigures::*field,
                    std::int64_t divisor = 1) {
  BarChart chart{title, colour, {}};
  for (const DailyFigures& day : days) {
    chart.bars.push_back({date::format("%m-%d", day.day), day.*field / divisor});
  }
  return chart;
}

}  // namespace

Page statisticsPage(PageContext& context) {
  const auto today = date::floor<date::days>(context.clock.now());
  auto last = parseDay(context.fields.text("to")).value_or(today);
  // Counted back from the chosen last day, not from today. The added day makes the period 14 days
  // with both ends: a last day of the 20th gives the 7th.
  auto first = parseDay(context.fields.text("from")).value_or(last - kDefaultPeriod + date::days{1});
  std::string content;
  if (first > last) {
    std::swap(first, last);
  }
  // A difference of 365 days already spans 366, so 366 is the first that is too long. The later
  // end is kept. This must follow the swap, as a negative difference would pass the test.
  if (last - first >= kLongestPeriod) {
    first = last - kLongestPeriod + date::days{1};
    content += R"(<p class="error">A period has at most 366 days; showing the last 366.</p>)";
  }
  content += R"(<form method="get" action="/statistics" class="row card"><label>From<input type="date" name="from" id="from" value=")" +
             dayText(first) + R"("></label><label>To<input type="date" name="to" id="to" value=")" +
             dayText(last) + R"("></label><button type="submit" id="show">Show</button>)"
             R"(<span class="muted">UTC days</span></form>)";

  const PeriodFigures figures = context.store.statistics().period(first, last);
  content += R"(<div class="charts">)";
  content += card(dailyChart("Daily active devices", "#6a3fd4", figures.days,
                             &DailyFigures::activeDevices));
  content += card(dailyChart("Rewarded-ad views", "#e07a1f", figures.days,
                             &DailyFigures::rewardedAdViews));
  content += card(dailyChart("Play time (minutes)", "#1d7a46", figures.days,
                             &DailyFigures::playSeconds, 60));
  content += card(dailyChart("Payouts requested", "#2f6fd0", figures.days,
                             &DailyFigures::payoutsRequested));
  content += card(dailyChart("Payouts approved", "#0f8f8f", figures.days,
                             &DailyFigures::payoutsApproved));
  BarChart perGame{"Coins paid per game", "#b3261e", {}};
  for (const CoinsPaid& paid : figures.coinsPerGame) {
    perGame.bars.push_back({gameName(paid.key), paid.coins});
  }
  content += card(perGame);
  BarChart perAdType{"Coins paid per ad type", "#8a5a00", {}};
  for (const CoinsPaid& paid : figures.coinsPerAdType) {
    perAdType.bars.push_back({adTypeName(paid.key), paid.coins});
  }
  content += card(perAdType);
  content += "</div>";
  return {"Statistics", "/statistics", content};
}

}  // namespace pillowick::server::console
