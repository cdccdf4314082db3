// The jigsaw cutter and the layout of the pieces' homes (see Jigsaw.h).
//
// Cutting: a jittered grid whose inner edges carry one Bezier tab each. Every edge is made once and used by
// both of its cells, the cells are rasterised into one label map (one label per pixel), and a piece is the
// picture masked by its label grown by a few pixels, so laid side by side the pieces cover the picture with
// no seam. Stray islands and slivers are merged into the neighbour they touch most, and of many cuts the
// one is kept whose every piece is one part, big enough to grab and shows something to place it by.
#include "Jigsaw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "game/BoardFit.h"
#include "pictures/Rng.h"

namespace assetgen {

namespace {

struct Pt {
  double x, y;
};

void addCubic(std::vector<Pt>& out, Pt p0, Pt p1, Pt p2, Pt p3) {
  constexpr int steps = 20;
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    out.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                   u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
  }
}

// One inner edge from a to b with a tab on one side. perp is the size of the cells across the edge, which
// bounds the tab's height so a knob never reaches the far side of its neighbour.
std::vector<Pt> tabbedEdge(Pt a, Pt b, double perp, Rng& rng) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  const double side = rng.coin() ? 1.0 : -1.0;
  const double k = std::min(1.0, perp / len);  // tab scale relative to the edge length
  const double c = rng.uniform(0.44, 0.56);
  const double h = rng.uniform(0.22, 0.27) * k;
  const double bulb = rng.uniform(0.115, 0.14) * k;
  const double neck = rng.uniform(0.055, 0.075) * k;
  const double lean = rng.uniform(-0.025, 0.025) * k;
  const double e1 = rng.uniform(-0.03, 0.03), e2 = rng.uniform(-0.03, 0.03);
  auto at = [&](double s, double d) {
    d *= side;
    return Pt{a.x + dx * s - dy * d, a.y + dy * s + dx * d};
  };
  std::vector<Pt> pts{a};
  const double lift = 0.06 * k;
  addCubic(pts, a, at(0.3, e1), at(c - neck + 0.02, -0.04 * k), at(c - neck, lift));
  addCubic(pts, at(c - neck, lift), at(c - bulb - 0.03 * k + lean, h * 0.72), at(c - bulb * 0.8 + lean, h),
           at(c + lean, h));
  addCubic(pts, at(c + lean, h), at(c + bulb * 0.8 + lean, h), at(c + bulb + 0.03 * k + lean, h * 0.72),
           at(c + neck, lift));
  addCubic(pts, at(c + neck, lift), at(c + neck - 0.02, -0.04 * k), at(0.7, e2), b);
  return pts;
}

struct Labels {
  int w = 0, h = 0;
  std::vector<int> at;  // label per pixel
};

Labels rasteriseCells(int w, int h, int rows, int cols, Rng& rng) {
  const double cw = double(w) / cols, ch = double(h) / rows;
  // Corners of the grid; the outer ones lie beyond the picture so border cells cover its edges.
  std::vector<std::vector<Pt>> v(rows + 1, std::vector<Pt>(cols + 1));
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      double x = i * cw, y = j * ch;
      if (i == 0) x = -8;
      if (i == cols) x = w + 8;
      if (j == 0) y = -8;
      if (j == rows) y = h + 8;
      if (i > 0 && i < cols) x += rng.uniform(-0.07, 0.07) * cw;
      if (j > 0 && j < rows) y += rng.uniform(-0.07, 0.07) * ch;
      v[j][i] = {x, y};
    }
  // Horizontal edges hEdge[j][i]: from corner (i, j) to (i+1, j); vertical vEdge[j][i]: (i, j) to (i, j+1).
  std::vector<std::vector<std::vector<Pt>>> hEdge(rows + 1, std::vector<std::vector<Pt>>(cols));
  std::vector<std::vector<std::vector<Pt>>> vEdge(rows, std::vector<std::vector<Pt>>(cols + 1));
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i < cols; ++i)
      hEdge[j][i] = (j == 0 || j == rows) ? std::vector<Pt>{v[j][i], v[j][i + 1]}
                                          : tabbedEdge(v[j][i], v[j][i + 1], ch, rng);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i <= cols; ++i)
      vEdge[j][i] = (i == 0 || i == cols) ? std::vector<Pt>{v[j][i], v[j + 1][i]}
                                          : tabbedEdge(v[j][i], v[j + 1][i], cw, rng);

  Labels lab{w, h, std::vector<int>(size_t(w) * h, -1)};
  SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      std::vector<Pt> poly;
      auto append = [&](const std::vector<Pt>& e, bool reverse) {
        if (reverse)
          poly.insert(poly.end(), e.rbegin(), e.rend());
        else
          poly.insert(poly.end(), e.begin(), e.end());
      };
      append(hEdge[j][i], false);
      append(vEdge[j][i + 1], false);
      append(hEdge[j + 1][i], true);
      append(vEdge[j][i], true);
      CairoPtr cr = makeCairo(mask.get());
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr.get());
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
      cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
      double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
      for (size_t k = 0; k < poly.size(); ++k) {
        k ? cairo_line_to(cr.get(), poly[k].x, poly[k].y) : cairo_move_to(cr.get(), poly[k].x, poly[k].y);
        x0 = std::min(x0, poly[k].x), y0 = std::min(y0, poly[k].y);
        x1 = std::max(x1, poly[k].x), y1 = std::max(y1, poly[k].y);
      }
      cairo_close_path(cr.get());
      cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
      cairo_fill(cr.get());
      cairo_surface_flush(mask.get());
      const unsigned char* m = cairo_image_surface_get_data(mask.get());
      const int stride = cairo_image_surface_get_stride(mask.get());
      const int label = j * cols + i;
      for (int y = std::max(0, int(y0)); y < std::min(h, int(y1) + 2); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(w, int(x1) + 2); ++x)
          if (m[y * stride + x]) lab.at[size_t(y) * w + x] = label;
    }
  // A pixel that no cell claimed (a rounding sliver on an edge) takes its straight grid cell.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int& l = lab.at[size_t(y) * w + x];
      if (l < 0) l = std::min(rows - 1, int(y / ch)) * cols + std::min(cols - 1, int(x / cw));
    }
  return lab;
}

struct Dsu {
  std::vector<int> p;
  explicit Dsu(size_t n) : p(n) { std::iota(p.begin(), p.end(), 0); }
  int find(int x) {
    while (p[x] != x) x = p[x] = p[p[x]];
    return x;
  }
  void join(int a, int b) {
    a = find(a), b = find(b);
    if (a != b) p[std::max(a, b)] = std::min(a, b);
  }
};

// A pixel at least this opaque is part of the animal's body; fainter ones (the anti-aliased rim) hold
// nothing together, so a leg joined to a body only by them is two parts, as a child's eye sees it.
constexpr uint8_t kSolid = 128;

bool solid(uint8_t a) {
  return a >= kSolid;
}

int renumber(Labels& lab, const std::vector<uint8_t>& alpha);

// Merges stray islands and small pieces; returns the number of pieces left. Labels are renumbered 0..n-1.
int cleanUp(Labels& lab, const std::vector<uint8_t>& alpha, double islandShare, double pieceShare) {
  const int w = lab.w, h = lab.h;
  const size_t n = size_t(w) * h;
  double total = 0;
  for (uint8_t a : alpha)
    if (solid(a)) total += a;
  // Connected parts of each label, over the solid pixels (8-connected).
  Dsu dsu(n);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      if (!solid(alpha[i])) continue;
      const int l = lab.at[i];
      const std::array<std::pair<int, int>, 4> nb{{{1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
      for (auto [ox, oy] : nb) {
        const int nx = x + ox, ny = y + oy;
        if (nx < 0 || nx >= w || ny >= h) continue;
        const size_t j = size_t(ny) * w + nx;
        if (solid(alpha[j]) && lab.at[j] == l) dsu.join(int(i), int(j));
      }
    }
  std::map<int, double> partArea;
  std::map<int, int> partLabel;
  for (size_t i = 0; i < n; ++i)
    if (solid(alpha[i])) {
      const int r = dsu.find(int(i));
      partArea[r] += alpha[i];
      partLabel[r] = lab.at[i];
    }
  // The largest part keeps the label; a large extra part becomes a piece of its own; a small one is marked
  // to merge (label -2 - root) into whatever it touches most.
  std::map<int, int> mainPart;
  for (const auto& [root, area] : partArea) {
    const int l = partLabel[root];
    if (!mainPart.count(l) || partArea[mainPart[l]] < area) mainPart[l] = root;
  }
  int nextLabel = 0;
  for (const auto& [l, root] : mainPart) nextLabel = std::max(nextLabel, l + 1);
  std::map<int, int> partNewLabel;
  std::vector<int> smallParts;
  for (const auto& [root, area] : partArea) {
    const int l = partLabel[root];
    if (mainPart[l] == root)
      partNewLabel[root] = l;
    else if (area >= islandShare * total)
      partNewLabel[root] = nextLabel++;
    else
      smallParts.push_back(root);
  }
  std::vector<int> part(n, -1);  // root of each solid pixel; the faint ones are labelled at the end
  for (size_t i = 0; i < n; ++i) {
    lab.at[i] = -1;
    if (solid(alpha[i])) {
      part[i] = dsu.find(int(i));
      const auto it = partNewLabel.find(part[i]);
      lab.at[i] = it != partNewLabel.end() ? it->second : -1;
    }
  }
  // Small islands: a breadth-first search from the island over every pixel finds the nearest labelled
  // opaque pixel; touching neighbours are found at distance 1, which is the common case.
  std::vector<int> dist(n, -1);
  for (int root : smallParts) {
    std::vector<size_t> frontier;
    for (size_t i = 0; i < n; ++i)
      if (part[i] == root) frontier.push_back(i), dist[i] = 0;
    std::vector<size_t> visited = frontier;
    std::map<int, int> touch;
    while (touch.empty() && !frontier.empty()) {
      std::vector<size_t> next;
      for (size_t i : frontier) {
        const int x = int(i % w), y = int(i / w);
        for (int oy = -1; oy <= 1; ++oy)
          for (int ox = -1; ox <= 1; ++ox) {
            const int nx = x + ox, ny = y + oy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const size_t j = size_t(ny) * w + nx;
            if (dist[j] >= 0) continue;
            if (solid(alpha[j]) && lab.at[j] >= 0) {
              ++touch[lab.at[j]];
              continue;
            }
            dist[j] = 1;
            visited.push_back(j);
            next.push_back(j);
          }
      }
      frontier.swap(next);
    }
    for (size_t i : visited) dist[i] = -1;
    int best = 0, bestCount = -1;
    for (const auto& [l, c] : touch)
      if (c > bestCount) best = l, bestCount = c;
    for (size_t i = 0; i < n; ++i)
      if (part[i] == root) lab.at[i] = best;
  }
  // Small pieces: merge the smallest into the neighbour it shares the longest border with, until none is
  // small.
  for (;;) {
    std::map<int, double> area;
    std::map<std::pair<int, int>, int> border;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * w + x;
        if (!solid(alpha[i])) continue;
        const int l = lab.at[i];
        area[l] += alpha[i];
        if (x + 1 < w && solid(alpha[i + 1]) && lab.at[i + 1] != l)
          ++border[{std::min(l, lab.at[i + 1]), std::max(l, lab.at[i + 1])}];
        if (y + 1 < h && solid(alpha[i + w]) && lab.at[i + w] != l)
          ++border[{std::min(l, lab.at[i + w]), std::max(l, lab.at[i + w])}];
      }
    int smallest = -1;
    for (const auto& [l, a] : area)
      if (a < pieceShare * total && (smallest < 0 || a < area[smallest])) smallest = l;
    if (smallest < 0 || area.size() <= 1) break;
    int into = -1, most = 0;
    for (const auto& [pair, count] : border) {
      if (pair.first != smallest && pair.second != smallest) continue;
      const int other = pair.first == smallest ? pair.second : pair.first;
      if (count > most) most = count, into = other;
    }
    if (into < 0) {  // touches nothing: the biggest piece takes it
      for (const auto& [l, a] : area)
        if (l != smallest && (into < 0 || a > area[into])) into = l;
    }
    for (size_t i = 0; i < n; ++i)
      if (solid(alpha[i]) && lab.at[i] == smallest) lab.at[i] = into;
  }
  // The faint rim takes the label of the nearest solid pixel, spreading outwards ring by ring.
  std::vector<size_t> ring;
  for (size_t i = 0; i < n; ++i)
    if (solid(alpha[i])) ring.push_back(i);
  while (!ring.empty()) {
    std::vector<size_t> next;
    for (size_t i : ring) {
      const int x = int(i % w), y = int(i / w);
      for (auto [ox, oy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
        const int nx = x + ox, ny = y + oy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const size_t j = size_t(ny) * w + nx;
        if (alpha[j] && lab.at[j] < 0) lab.at[j] = lab.at[i], next.push_back(j);
      }
    }
    ring.swap(next);
  }
  // A faint speck that no solid pixel reaches through the rim goes to the nearest piece across the gap.
  if (std::any_of(lab.at.begin(), lab.at.end(), [&](int l) { return l < 0; })) {
    std::vector<int> near(lab.at);
    for (size_t i = 0; i < n; ++i)
      if (!alpha[i]) near[i] = -1;
    for (size_t i = 0; i < n; ++i)
      if (near[i] >= 0) ring.push_back(i);
    while (!ring.empty()) {
      std::vector<size_t> next;
      for (size_t i : ring) {
        const int x = int(i % w), y = int(i / w);
        for (auto [ox, oy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
          const int nx = x + ox, ny = y + oy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const size_t j = size_t(ny) * w + nx;
          if (near[j] < 0) near[j] = near[i], next.push_back(j);
        }
      }
      ring.swap(next);
    }
    for (size_t i = 0; i < n; ++i)
      if (alpha[i] && lab.at[i] < 0) lab.at[i] = near[i];
  }
  return renumber(lab, alpha);
}

// Numbers the pieces 0..n-1 in reading order of their centres, in row bands of a fifth of the height;
// returns n.
int renumber(Labels& lab, const std::vector<uint8_t>& alpha) {
  const int w = lab.w, h = lab.h;
  const size_t n = size_t(w) * h;
  std::map<int, std::array<double, 3>> centre;
  for (size_t i = 0; i < n; ++i)
    if (alpha[i]) {
      auto& c = centre[lab.at[i]];
      c[0] += double(i % w) * alpha[i];
      c[1] += double(i / w) * alpha[i];
      c[2] += alpha[i];
    }
  std::vector<std::pair<std::pair<int, double>, int>> order;
  for (const auto& [l, c] : centre) order.push_back({{int(c[1] / c[2] / (h / 5.0)), c[0] / c[2]}, l});
  std::sort(order.begin(), order.end());
  std::map<int, int> renumber;
  for (size_t k = 0; k < order.size(); ++k) renumber[order[k].second] = int(k);
  for (size_t i = 0; i < n; ++i) lab.at[i] = alpha[i] ? renumber[lab.at[i]] : -1;
  return int(order.size());
}

}  // namespace

namespace {

// How one piece of a cut reads to a child: one part or several, how big, and how much of it is something
// other than its main colour (an eye, a stripe, an edge of the wing), so it can be placed by what it shows.
struct PieceLook {
  int parts = 0;
  double area = 0;    // solid pixels, in base pixels
  int shortSide = 0;  // of its box, in base pixels
  double detail = 0;  // share of solid pixels away from the main colour
};

std::vector<PieceLook> lookAtPieces(const Labels& lab, const std::vector<uint8_t>& alpha, const uint32_t* px,
                                    int st, int count) {
  const int w = lab.w, h = lab.h;
  std::vector<PieceLook> looks(static_cast<size_t>(count));
  // Colours in 16 levels a channel: the most frequent bin is the piece's main colour.
  std::vector<std::vector<int>> hist(static_cast<size_t>(count), std::vector<int>(4096, 0));
  std::vector<Rect> box(static_cast<size_t>(count), Rect{w, h, -1, -1});
  Dsu dsu(size_t(w) * h);
  auto rgb = [&](int x, int y) {
    const uint32_t p = px[y * st + x];
    const int a = int(p >> 24);
    auto ch = [&](int shift) { return a ? std::min(255, int((p >> shift) & 255) * 255 / a) : 0; };
    return std::array<int, 3>{ch(16), ch(8), ch(0)};
  };
  auto bin = [](const std::array<int, 3>& c) { return (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      if (!solid(alpha[i])) continue;
      const int l = lab.at[i];
      PieceLook& look = looks[size_t(l)];
      look.area += 1.0 / 16;
      Rect& b = box[size_t(l)];
      b.x = std::min(b.x, x), b.y = std::min(b.y, y), b.w = std::max(b.w, x), b.h = std::max(b.h, y);
      ++hist[size_t(l)][size_t(bin(rgb(x, y)))];
      for (auto [ox, oy] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 1}, {0, 1}, {1, 1}}}) {
        const int nx = x + ox, ny = y + oy;
        if (nx < 0 || nx >= w || ny >= h) continue;
        const size_t j = size_t(ny) * w + nx;
        if (solid(alpha[j]) && lab.at[j] == l) dsu.join(int(i), int(j));
      }
    }
  std::vector<std::map<int, int>> roots(static_cast<size_t>(count));
  std::vector<std::array<double, 4>> mainColour(static_cast<size_t>(count));  // mean and weight
  std::vector<int> mainBin(size_t(count), -1);
  for (int l = 0; l < count; ++l)
    mainBin[size_t(l)] =
        int(std::max_element(hist[size_t(l)].begin(), hist[size_t(l)].end()) - hist[size_t(l)].begin());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      if (!solid(alpha[i])) continue;
      const int l = lab.at[i];
      ++roots[size_t(l)][dsu.find(int(i))];
      const auto c = rgb(x, y);
      if (bin(c) == mainBin[size_t(l)]) {
        auto& m = mainColour[size_t(l)];
        m[0] += c[0], m[1] += c[1], m[2] += c[2], m[3] += 1;
      }
    }
  std::vector<double> away(size_t(count), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      if (!solid(alpha[i])) continue;
      const auto& m = mainColour[size_t(lab.at[i])];
      const auto c = rgb(x, y);
      const double dr = c[0] - m[0] / m[3], dg = c[1] - m[1] / m[3], db = c[2] - m[2] / m[3];
      if (dr * dr + dg * dg + db * db > 20.0 * 20.0) away[size_t(lab.at[i])] += 1;
    }
  for (int l = 0; l < count; ++l) {
    PieceLook& look = looks[size_t(l)];
    // Parts smaller than a base pixel or two are rim specks, not bits a child would see.
    for (const auto& [root, pixels] : roots[size_t(l)]) look.parts += pixels >= 32;
    const Rect& b = box[size_t(l)];
    look.shortSide = b.w < 0 ? 0 : (std::min(b.w - b.x, b.h - b.y) + 1) / 4;
    look.detail = look.area > 0 ? away[size_t(l)] / (look.area * 16) : 0;
  }
  return looks;
}

// The box of a label's pixels grown by the bleed, in multiples of 4 and within the picture.
Rect grownBox(const Labels& lab, int l, int bleed) {
  int x0 = lab.w, y0 = lab.h, x1 = -1, y1 = -1;
  for (int y = 0; y < lab.h; ++y)
    for (int x = 0; x < lab.w; ++x)
      if (lab.at[size_t(y) * lab.w + x] == l)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  x0 = std::max(0, x0 - bleed) / 4 * 4, y0 = std::max(0, y0 - bleed) / 4 * 4;
  x1 = std::min(lab.w - 1, x1 + bleed), y1 = std::min(lab.h - 1, y1 + bleed);
  return {x0, y0, (x1 / 4 + 1) * 4 - x0, (y1 / 4 + 1) * 4 - y0};
}

// Merges piece l into the neighbour it shares the longest solid border with; false when it touches none.
bool mergeIntoNeighbour(Labels& lab, const std::vector<uint8_t>& alpha, int l) {
  const int w = lab.w, h = lab.h;
  std::map<int, int> border;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      if (!solid(alpha[i])) continue;
      for (const size_t j : {x + 1 < w ? i + 1 : i, y + 1 < h ? i + w : i}) {
        if (j == i || !solid(alpha[j])) continue;
        if (lab.at[i] == l && lab.at[j] != l) ++border[lab.at[j]];
        if (lab.at[j] == l && lab.at[i] != l) ++border[lab.at[i]];
      }
    }
  if (border.empty()) return false;
  const int into = std::max_element(border.begin(), border.end(), [](const auto& a, const auto& b) {
                     return a.second < b.second;
                   })->first;
  for (int& v : lab.at)
    if (v == l) v = into;
  return true;
}

}  // namespace

std::vector<JigsawPiece> cutJigsaw(cairo_surface_t* picture, uint64_t seed, const std::string& name) {
  cairo_surface_flush(picture);
  const int w = width(picture), h = height(picture), st = stridePx(picture);
  if (w % 4 || h % 4) throw std::runtime_error("jigsaw: picture size must divide by 4");
  const uint32_t* px = pixels(picture);
  std::vector<uint8_t> alpha(size_t(w) * h);
  double covered = 0, solidArea = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      alpha[size_t(y) * w + x] = uint8_t(px[y * st + x] >> 24);
      covered += alpha[size_t(y) * w + x];
      solidArea += solid(alpha[size_t(y) * w + x]) ? 1.0 / 16 : 0;
    }
  const double fill = covered / 255.0 / (double(w) * h);
  // Compact pictures (a face) take more pieces than spindly ones (a giraffe).
  const int want = std::clamp(int(std::lround(4 + 9 * fill)), 6, 11);
  // What every piece must be: one part, big enough for a small hand to grab, with something on it to
  // recognise. The first cut that holds for all pieces is taken; failing that, the one with the fewest
  // faults and the most detail on its plainest piece.
  const double minArea = std::max(600.0, solidArea * 0.04);
  constexpr int kMinSide = 18;
  constexpr double kMinDetail = 0.03;
  Rng rng(seed);
  std::optional<Labels> best;
  std::vector<PieceLook> bestLooks;
  int bestCount = 0, bestFaults = 1 << 30;
  double bestPlainest = -1;
  for (int attempt = 0; attempt < 40; ++attempt) {
    const double density = 1.0 + 0.12 * (attempt % 5) - 0.1 * ((attempt / 5) % 3);
    const double cells = want / std::max(0.3, fill) * density;
    const double aspect = double(w) / h;
    const int cols = std::max(2, int(std::lround(std::sqrt(cells * aspect))));
    const int rows = std::max(2, int(std::lround(cells / cols)));
    Labels lab = rasteriseCells(w, h, rows, cols, rng);
    int count = cleanUp(lab, alpha, 0.04, 0.05);
    if (count < 6 || count > 12) continue;
    std::vector<PieceLook> looks = lookAtPieces(lab, alpha, px, st, count);
    // A plain piece (all the flat back of a rhinoceros) joins a neighbour while the puzzle keeps six.
    for (int n = count; n > 6;) {
      int plain = -1;
      for (int k = 0; k < n; ++k)
        if (looks[size_t(k)].detail < kMinDetail &&
            (plain < 0 || looks[size_t(k)].detail < looks[size_t(plain)].detail))
          plain = k;
      if (plain < 0 || !mergeIntoNeighbour(lab, alpha, plain)) break;
      count = n = renumber(lab, alpha);
      looks = lookAtPieces(lab, alpha, px, st, count);
    }
    int faults = 0;
    double plainest = 1;
    for (const PieceLook& look : looks) {
      // A piece in two parts can never be right; the rest are matters of degree.
      faults += (look.parts != 1) * 100 + (look.area < minArea) + (look.shortSide < kMinSide) +
                (look.detail < kMinDetail);
      plainest = std::min(plainest, look.detail);
    }
    if (faults < bestFaults || (faults == bestFaults && plainest > bestPlainest)) {
      best = std::move(lab), bestLooks = std::move(looks), bestCount = count, bestFaults = faults,
      bestPlainest = plainest;
      if (faults == 0) break;
    }
  }
  if (!best) throw std::runtime_error("jigsaw: no cut gave 6 to 12 pieces");
  for (int k = 0; bestFaults > 0 && k < bestCount; ++k) {
    const PieceLook& look = bestLooks[size_t(k)];
    if (look.parts != 1 || look.area < minArea || look.shortSide < kMinSide || look.detail < kMinDetail)
      std::fprintf(
          stderr,
          "jigsaw: %s piece %d of %d: %d parts, %.0f px (at least %.0f), %d px across, %.1f%% detail\n",
          name.c_str(), k + 1, bestCount, look.parts, look.area, minArea, look.shortSide, look.detail * 100);
  }
  // Each piece carries the picture a little beyond its cut (four pixels here, one at the base size), so
  // that pieces laid side by side cover the cut fully at every size and scale: a cut edge drawn with
  // fractional alpha would let the silhouette show through as a dark hairline.
  constexpr int kBleed = 4;
  const Labels& lab = *best;
  std::vector<JigsawPiece> pieces(static_cast<size_t>(bestCount));
  for (int k = 0; k < bestCount; ++k) {
    const Rect b = grownBox(lab, k, kBleed);
    // Grown mask: a pixel within the bleed (a square of it) of the piece's own pixels.
    std::vector<uint8_t> rows(size_t(b.w) * b.h, 0), grown(size_t(b.w) * b.h, 0);
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        bool any = false;
        for (int dx = -kBleed; dx <= kBleed && !any; ++dx) {
          const int sx = b.x + x + dx;
          any = sx >= 0 && sx < w && lab.at[size_t(b.y + y) * w + sx] == k;
        }
        rows[size_t(y) * b.w + x] = any;
      }
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        bool any = false;
        for (int dy = -kBleed; dy <= kBleed && !any; ++dy) {
          const int sy = y + dy;
          any = sy >= 0 && sy < b.h && rows[size_t(sy) * b.w + x];
        }
        grown[size_t(y) * b.w + x] = any;
      }
    pieces[size_t(k)].box = b;
    pieces[size_t(k)].image = makeSurface(b.w, b.h);
    uint32_t* out = pixels(pieces[size_t(k)].image.get());
    const int os = stridePx(pieces[size_t(k)].image.get());
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x)
        if (grown[size_t(y) * b.w + x]) out[y * os + x] = px[(b.y + y) * st + b.x + x];
    cairo_surface_mark_dirty(pieces[size_t(k)].image.get());
  }
  return pieces;
}

// ---------------------------------------------------------------------------------------------------------
// Homes

namespace {

// The board's scatter area as the puzzle scene measures it (getBounds).
game::PuzzleBounds boardBounds(const JigsawLayout& l) {
  game::ScatterBounds b;
  for (size_t i = 0; i < l.homes.size(); ++i) {
    const BoardRect& hm = l.homes[i];
    const BoardRect& t = l.targets[i];
    b.add(float(hm.x), float(hm.y), float(hm.w), float(hm.h), float(t.x), float(t.y));
  }
  return b.bounds();
}

}  // namespace

ScreenFit fitBoard(const JigsawLayout& l, int W, int H) {
  const game::PuzzleBounds b = boardBounds(l);
  // The board's own height: its layers where they stand at first (pieces at their targets, inside the
  // solution) and the invisible rectangle over the bounds.
  const double top = std::min<double>(l.solution.y, b.y);
  const double bottom = std::max<double>(l.solution.y + l.solution.h, b.y + b.h);
  const game::BoardPlacement p =
      game::liftedBoard(game::aspectOf(double(W) / H), float(W), float(H), float(bottom - top), b);
  return {p.scale, p.x, p.y};
}

std::string checkLayoutOnScreen(const JigsawLayout& l) {
  for (const game::BoardScreen& s : game::kBoardScreens) {
    const ScreenFit f = fitBoard(l, s.w, s.h);
    const game::BoardPlacement p{float(f.scale), float(f.x), float(f.y)};
    auto check = [&](const BoardRect& r, const std::string& what) -> std::string {
      const char* fault = game::boardRectFault(p, r.x, r.y, r.w, r.h, s.w, s.h);
      if (!fault) return {};
      return what + " " + fault + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
    };
    if (std::string e = check(l.solution, "silhouette"); !e.empty()) return e;
    for (size_t i = 0; i < l.homes.size(); ++i)
      if (std::string e = check(l.homes[i], "piece " + std::to_string(i + 1)); !e.empty()) return e;
  }
  return {};
}

namespace {

bool overlaps(const BoardRect& a, const BoardRect& b, double gap) {
  return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

}  // namespace

JigsawLayout layoutJigsaw(int sw, int sh, const std::vector<Rect>& pieces, uint64_t seed) {
  const int n = int(pieces.size());
  Rng rng(seed);
  constexpr double gap = 8, step = 4;
  double area = double(sw) * sh;
  double maxH = sh;
  for (const Rect& p : pieces) area += (p.w + gap) * (p.h + gap), maxH = std::max(maxH, double(p.h));
  // The homes' box is 1.45 times as wide as high (a 4:3 screen allows 1.5); start at the height whose area
  // could just hold everything and grow until a packing fits.
  const double start = std::max(maxH, std::sqrt(area / 1.45));
  std::vector<int> ids(n);
  std::iota(ids.begin(), ids.end(), 0);
  std::sort(ids.begin(), ids.end(),
            [&](int a, int b) { return pieces[a].w * pieces[a].h > pieces[b].w * pieces[b].h; });
  for (int attempt = 0; attempt < 300; ++attempt) {
    const double boxH = std::round(start * (1.0 + 0.02 * (attempt / 3)));
    const double boxW = std::round(1.45 * boxH);
    JigsawLayout l;
    const double sx = std::round((boxW - sw) / 2);
    const double sy = std::round((boxH - sh) * rng.uniform(0.3, 0.6));
    l.solution = {sx, sy, double(sw), double(sh)};
    for (const Rect& p : pieces) l.targets.push_back({sx + p.x, sy + p.y, double(p.w), double(p.h)});
    l.homes.assign(n, {});
    // The silhouette and the corner under the back button are taken from the start.
    std::vector<BoardRect> taken{l.solution, {0, 0, boxW * 0.1, boxH * 0.1}};
    bool ok = true;
    for (int id : ids) {
      const double w = pieces[id].w, h = pieces[id].h;
      // Biggest first, each where it lies closest to the box's edge (so the middle stays free for the
      // rest), with a random nudge that varies the places between puzzles.
      double best = 1e18;
      BoardRect bestRect{};
      for (double y = 0; y + h <= boxH; y += step)
        for (double x = 0; x + w <= boxW; x += step) {
          const BoardRect r{x, y, w, h};
          bool free = true;
          for (const BoardRect& t : taken)
            if (overlaps(r, t, gap)) {
              free = false;
              break;
            }
          if (!free) continue;
          const double edge = std::min({x, boxW - x - w, boxH - y - h, y * 1.5});
          const double score = edge + rng.uniform(0, 14);
          if (score < best) best = score, bestRect = r;
        }
      if (best == 1e18) {
        ok = false;
        break;
      }
      l.homes[id] = bestRect;
      taken.push_back(bestRect);
    }
    if (!ok) continue;
    bool farEnough = true;
    for (int id = 0; id < n; ++id)
      if (std::abs(l.homes[id].x - l.targets[id].x) < 12 && std::abs(l.homes[id].y - l.targets[id].y) < 12)
        farEnough = false;
    if (!farEnough) continue;
    if (checkLayoutOnScreen(l).empty()) return l;
  }
  throw std::runtime_error("jigsaw: no layout keeps every piece on screen");
}

std::string jigsawXml(const std::string& animal, const JigsawLayout& l) {
  auto num = [](double v) { return std::to_string(long(std::lround(v * 2))); };
  std::ostringstream x;
  x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout>\n";
  x << "  <layer name=\"" << animal << "-shadow\" x=\"" << num(l.solution.x) << "\" y=\"" << num(l.solution.y)
    << "\" shadow=\"1\"/>\n";
  x << "  <layer name=\"" << animal << "\" x=\"" << num(l.solution.x) << "\" y=\"" << num(l.solution.y)
    << "\" solution=\"1\"/>\n";
  for (size_t i = 0; i < l.homes.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "-p%02zu", i + 1);
    x << "  <layer name=\"" << animal << name << "\" x=\"" << num(l.homes[i].x) << "\" y=\""
      << num(l.homes[i].y) << "\" tx=\"" << num(l.targets[i].x) << "\" ty=\"" << num(l.targets[i].y)
      << "\"/>\n";
  }
  x << "</layout>\n";
  return x.str();
}

}  // namespace assetgen
