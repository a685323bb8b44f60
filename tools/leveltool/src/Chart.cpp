// The curve's chart and table.
#include "Chart.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace pelloria::leveltool {
namespace {

// Draws the planned and measured win rates as an SVG chart and lists them as a Markdown table,
// which replaceBetween can splice into an existing document. Both outputs leave out levels without
// a measurement or with a negative plan. Hard levels are judged on the full list, because
// plannedHard compares direct neighbours there, so the chart keeps a separate count for horizontal
// places. SVG paints in document order, so the order of the appends decides what lies on top.
constexpr double kWidth = 1200;
constexpr double kHeight = 420;
constexpr double kLeft = 50;
constexpr double kRight = 20;
constexpr double kTop = 40;
constexpr double kBottom = 50;

// The pointers refer into the caller's vector, which must stay alive and unchanged while they are
// used.
std::vector<const LevelResult*> charted(const std::vector<LevelResult>& levels) {
  std::vector<const LevelResult*> out;
  for (const LevelResult& l : levels)
    if (l.measured && l.measured->plan >= 0) out.push_back(&l);
  return out;
}

std::string polyline(const std::vector<std::pair<double, double>>& points, const std::string& style) {
  std::string text = "<polyline fill=\"none\" " + style + " points=\"";
  for (const auto& [x, y] : points) text += fmt::format("{:.1f},{:.1f} ", x, y);
  text += "\"/>\n";
  return text;
}

}  // namespace

bool plannedHard(const std::vector<LevelResult>& levels, size_t i) {
  // Gives -1 for an index past the end, an unmeasured level or one of another experiment, so
  // comparisons stop at the experiment's borders.
  auto planOf = [&](size_t j) -> double {
    if (j >= levels.size() || !levels[j].measured || levels[j].experiment != levels[i].experiment) return -1;
    return levels[j].measured->plan;
  };
  const double own = planOf(i);
  if (own < 0) return false;
  const double before = i > 0 ? planOf(i - 1) : -1;
  const double after = planOf(i + 1);
  if (before < 0 && after < 0) return false;
  const double neighbours = before < 0 ? after : after < 0 ? before : std::min(before, after);
  return own <= 0.8 * neighbours;
}

std::string curveSvg(const std::vector<LevelResult>& all) {
  const auto levels = charted(all);
  const double plotW = kWidth - kLeft - kRight;
  const double plotH = kHeight - kTop - kBottom;
  // The first and last levels sit on the plot's edges: 11 levels across 1130 units are 113 apart.
  // A single level takes the full width, which avoids dividing by zero.
  const double step = levels.size() > 1 ? plotW / static_cast<double>(levels.size() - 1) : plotW;
  auto xAt = [&](size_t i) { return kLeft + step * static_cast<double>(i); };
  // SVG's y axis points down, so the rate is inverted: 1 lands at 40, 0.5 at 205 and 0 at 370.
  auto yAt = [&](double rate) { return kTop + plotH * (1 - rate); };

  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n",
      kWidth, kHeight);
  // Rate lines every 20 points.
  for (int r = 0; r <= 100; r += 20) {
    const double y = yAt(r / 100.0);
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#e0e0e0\"/>\n", kLeft, y,
                       kWidth - kRight, y);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\">{}%</text>\n", kLeft - 6, y + 4, r);
  }
  // The planned hard levels.
  for (size_t i = 0, n = 0; i < all.size(); ++i) {
    if (!all[i].measured || all[i].measured->plan < 0) continue;
    if (plannedHard(all, i)) {
      svg += fmt::format(
          "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#fbe9e7\" stroke=\"none\"/>\n",
          xAt(n) - step / 2, kTop, step, plotH);
    }
    ++n;
  }
  // The experiments, over the shading: a line where each begins and its number.
  for (size_t i = 0; i < levels.size(); ++i) {
    if (i > 0 && levels[i]->experiment == levels[i - 1]->experiment) continue;
    // Finds the end of this experiment's run so the label can be centred under it; levels of one
    // experiment must be adjacent.
    size_t last = i;
    while (last + 1 < levels.size() && levels[last + 1]->experiment == levels[i]->experiment) ++last;
    // The border lies halfway between two levels, where the shading of a hard level also ends. The
    // first experiment starts at the left edge and gets no line.
    const double x = xAt(i) - (i > 0 ? step / 2 : 0);
    if (i > 0) {
      svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#9e9e9e\"/>\n", x,
                         kTop, kTop + plotH);
    }
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">experiment {}</text>\n",
                       (xAt(i) + xAt(last)) / 2, kTop + plotH + 20, levels[i]->experiment);
  }
  std::vector<std::pair<double, double>> plan, player, strong;
  for (size_t i = 0; i < levels.size(); ++i) {
    plan.push_back({xAt(i), yAt(levels[i]->measured->plan)});
    player.push_back({xAt(i), yAt(levels[i]->measured->player)});
    strong.push_back({xAt(i), yAt(levels[i]->measured->strong)});
  }
  // The player-like curve goes last so that it and its dots stay visible where curves cross.
  svg += polyline(strong, "stroke=\"#2e7d32\" stroke-width=\"1.5\"");
  svg += polyline(plan, "stroke=\"#616161\" stroke-width=\"2\" stroke-dasharray=\"6 4\"");
  svg += polyline(player, "stroke=\"#1565c0\" stroke-width=\"2\"");
  for (const auto& [x, y] : player)
    svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"#1565c0\"/>\n", x, y);
  // The legend.
  const double lx = kLeft + 10;
  // The styles repeat those of the polylines above and have to change together with them.
  const std::pair<const char*, const char*> keys[] = {
      {"planned rate", "stroke=\"#616161\" stroke-width=\"2\" stroke-dasharray=\"6 4\""},
      {"player-like bot", "stroke=\"#1565c0\" stroke-width=\"2\""},
      {"strong bot", "stroke=\"#2e7d32\" stroke-width=\"1.5\""}};
  for (size_t k = 0; k < 3; ++k) {
    const double x = lx + static_cast<double>(k) * 170;
    svg += fmt::format("<line x1=\"{:.1f}\" y1=\"20\" x2=\"{:.1f}\" y2=\"20\" {}/>\n", x, x + 30, keys[k].second);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"24\">{}</text>\n", x + 36, keys[k].first);
  }
  // The fourth legend entry follows the three 170-wide ones, hence the offset of 510.
  svg += fmt::format("<rect x=\"{:.1f}\" y=\"12\" width=\"14\" height=\"14\" fill=\"#fbe9e7\" stroke=\"none\"/>\n",
                     lx + 510);
  svg += fmt::format("<text x=\"{:.1f}\" y=\"24\">planned hard level</text>\n", lx + 530);
  svg += "</svg>\n";
  return svg;
}

// Uses the same filter as the chart but passes plannedHard the index in the full list, so both
// flag the same levels. Rates are stored as fractions and printed as whole percentages.
std::string curveTable(const std::vector<LevelResult>& levels) {
  std::string text =
      "| level | task | limit | lowering | planned | player-like | strong | median shots | stars | three stars (player-like / strong) |\n"
      "|---|---|---|---|---|---|---|---|---|---|\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelResult& l = levels[i];
    if (!l.measured || l.measured->plan < 0) continue;
    const Measured& m = *l.measured;
    std::string stars;
    // Joins the values with slashes: 10, 20 and 30 become "10 / 20 / 30".
    for (size_t s = 0; s < m.stars.size(); ++s) stars += (s ? " / " : "") + std::to_string(m.stars[s]);
    text += fmt::format("| {}-{}{} | {} | {} | {:.5f} | {:.0f}% | {:.0f}% | {:.0f}% | {} | {} | {:.0f}% / {:.0f}% |\n",
                        l.experiment, l.index + 1, plannedHard(levels, i) ? " (hard)" : "", m.task, m.limit,
                        m.scrollSpeed, m.plan * 100, m.player * 100, m.strong * 100, m.medianShots, stars,
                        m.playerThree * 100, m.strongThree * 100);
  }
  return text;
}

// Keeps both markers, so a later run can replace the text again without piling up copies. The end
// marker is searched only after the first begin marker. The inner text should end in a newline to
// leave the end marker on its own line, as curveTable's does.
std::string replaceBetween(const std::string& text, const std::string& begin, const std::string& end,
                           const std::string& inner) {
  const size_t from = text.find(begin);
  const size_t to = from == std::string::npos ? std::string::npos : text.find(end, from + begin.size());
  if (to == std::string::npos) throw std::runtime_error("the markers " + begin + " and " + end + " are missing");
  return text.substr(0, from + begin.size()) + "\n" + inner + text.substr(to);
}

}  // namespace pelloria::leveltool
