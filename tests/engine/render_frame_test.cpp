// The renderer's CPU side without GL: the walk that builds a frame's commands (culling, pixel bounds,
// merging, digests, failed pictures, pictures in use) and the picture cache (deferred reads, budget,
// release after a purge).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Console.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Snapshot.h"
#include "engine/display/Text.h"
#include "engine/render/Damage.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/TextureCache.h"

namespace eng {
namespace {

using Cmd = FrameCommands::Cmd;

// Pictures by name: each its own texture of 64 x 64 pixels, unless named in `failing`.
struct FakeResources : FrameResources {
  std::map<std::string, uint32_t> ids;
  std::set<std::string> failing;
  std::vector<std::string> asked;
  std::map<const Snapshot*, Canvas> canvases;
  std::map<std::string, std::array<float, 4>> visible;  // u0, v0, u1, v1 of pictures with clear margins
  uint64_t textVersion = 0;

  uint32_t white() override { return 1; }
  TexInfo picture(const std::string& file, bool repeat) override {
    asked.push_back(file);
    if (failing.count(file)) return {};
    auto [it, fresh] = ids.emplace(file + (repeat ? "*" : ""), static_cast<uint32_t>(ids.size() + 10));
    TexInfo t{it->second, 64, 64, 0};
    if (auto v = visible.find(file); v != visible.end())
      t.visU0 = v->second[0], t.visV0 = v->second[1], t.visU1 = v->second[2], t.visV1 = v->second[3];
    return t;
  }
  TexInfo text(const Text& t, float) override { return {500, 40, 10, t.revision()}; }
  Canvas& canvas(const Snapshot& s, int pw, int ph) override {
    Canvas& c = canvases[&s];
    if (!c.fbo) c = {77, {78, pw, ph, 0}, false};
    return c;
  }
};

std::shared_ptr<Image> picture(Group& parent, const std::string& file, float x, float y, float w = 20,
                               float h = 10) {
  TextureSource src;
  src.file = file;
  auto img = std::make_shared<Image>(src, w, h);
  img->x = x, img->y = y;
  parent.insert(img);
  return img;
}

struct Walk {
  FakeResources res;
  FrameBuilder builder{res};
  FrameCommands frame;
  Stage stage;
  float scale = 1;
  const FrameCommands& build() {
    builder.build(stage, scale, 320 * static_cast<int>(scale), frame);
    return frame;
  }
  size_t draws() const {
    size_t n = 0;
    for (const auto& c : frame.cmds) n += c.op == Cmd::Draw && frame.indexCount(c) > 0;
    return n;
  }
};

TEST(FrameWalk, DrawsAndAsksForOnlyWhatShows) {
  struct Case {
    const char* what;
    std::function<void(Stage&)> make;
    int objects;
  };
  const Case cases[] = {
      {"shown", [](Stage& s) { picture(s, "a", 100, 100); }, 1},
      {"hidden", [](Stage& s) { picture(s, "a", 100, 100)->isVisible = false; }, 0},
      {"transparent", [](Stage& s) { picture(s, "a", 100, 100)->alpha = 0; }, 0},
      {"in a transparent group",
       [](Stage& s) {
         auto g = std::make_shared<Group>();
         s.insert(g);
         g->alpha = 0;
         picture(*g, "a", 100, 100);
       },
       0},
      {"in a container of no width",
       [](Stage& s) {
         auto c = std::make_shared<Container>(0, 50);
         c->x = 100, c->y = 100;
         s.insert(c);
         picture(*c, "a", 0, 0);
       },
       0},
      {"in a container, outside its clip",
       [](Stage& s) {
         auto c = std::make_shared<Container>(50, 50);
         c->x = 100, c->y = 100;
         s.insert(c);
         auto outer = std::make_shared<Container>(40, 40);
         outer->x = 200;  // nested: only the part of both clips shows, and nothing is left
         c->insert(outer);
         picture(*outer, "a", 0, 0);
       },
       0},
      {"half in a container",
       [](Stage& s) {
         auto c = std::make_shared<Container>(50, 50);
         c->x = 100, c->y = 100;
         s.insert(c);
         picture(*c, "a", 25, 0);
       },
       1},
  };
  for (const Case& c : cases) {
    Walk w;
    c.make(w.stage);
    w.build();
    EXPECT_EQ(w.frame.objectsDrawn, c.objects) << c.what;
    // The pictures are asked for by the same walk: what does not show is never read.
    EXPECT_EQ(w.res.asked.size(), static_cast<size_t>(c.objects)) << c.what;
  }
}

TEST(FrameWalk, EachCommandKnowsThePixelsItCovers) {
  Walk w;
  w.scale = 2;
  picture(w.stage, "a", 30, 40);  // 20 x 10 about its centre
  auto turned = std::make_shared<Container>(40, 40);
  turned->x = 200, turned->y = 100, turned->rotation = 45;
  w.stage.insert(turned);
  picture(*turned, "b", 0, 0);
  auto snap = std::make_shared<Snapshot>(30, 20);
  snap->x = 400, snap->y = 200;
  w.stage.insert(snap);
  picture(*snap->canvas(), "c", 0, 0);
  snap->invalidate();
  const auto& f = w.build();

  ASSERT_GE(f.cmds.size(), 1u);
  const Cmd& first = f.cmds[0];
  EXPECT_EQ(first.op, Cmd::Draw);
  EXPECT_FLOAT_EQ(first.box.xMin, 40);
  EXPECT_FLOAT_EQ(first.box.yMin, 70);
  EXPECT_FLOAT_EQ(first.box.xMax, 80);
  EXPECT_FLOAT_EQ(first.box.yMax, 90);
  std::vector<Cmd::Op> ops;
  for (const auto& c : f.cmds) {
    ops.push_back(c.op);
    if (c.op == Cmd::EndTarget) continue;
    EXPECT_FALSE(c.box.isEmpty()) << "command " << ops.size() - 1;
  }
  const std::vector<Cmd::Op> want{Cmd::Draw,        Cmd::StencilIn, Cmd::Draw,      Cmd::StencilOut,
                                  Cmd::BeginTarget, Cmd::Draw,      Cmd::EndTarget, Cmd::Draw};
  EXPECT_EQ(ops, want);
  // The turned clip covers its square turned by 45 degrees: 40 * sqrt(2) units across, twice in pixels.
  EXPECT_NEAR(f.cmds[1].box.width(), 2 * 40 * std::sqrt(2.0f), 0.01);
  EXPECT_NEAR(f.cmds[1].box.xMin + f.cmds[1].box.width() / 2, 400, 0.01);
  // The canvas was told its redraw is done; the next frame only shows it.
  EXPECT_EQ(snap->pendingRedraws(), 0u);
  w.build();
  EXPECT_EQ(w.frame.cmds.size(), 5u);
}

// A picture whose texels are transparent round the edges changes only the pixels of its visible part,
// under the blends for which a transparent texel changes nothing; the shorter way of picture runs says the
// same.
TEST(FrameWalk, APictureCoversOnlyItsVisiblePartWhereTransparentTexelsChangeNothing) {
  // On the screen a source-in picture is drawn over.
  const BlendMode blends[] = {BlendMode::Normal, BlendMode::Add, BlendMode::Screen, BlendMode::Multiply,
                              BlendMode::SrcIn};
  for (const bool runs : {true, false})
    for (const BlendMode blend : blends) {
      Walk w;
      w.builder.setPictureRuns(runs);
      // The middle half across, the top quarter down, of a 40 x 20 picture at (100, 50).
      w.res.visible["m"] = {0.25f, 0.f, 0.75f, 0.25f};
      picture(w.stage, "m", 100, 50, 40, 20)->blendMode = blend;
      const auto& f = w.build();
      ASSERT_EQ(f.cmds.size(), 1u);
      const Bounds& b = f.cmds[0].box;
      EXPECT_FLOAT_EQ(b.xMin, 90) << int(blend) << (runs ? " in a run" : "");
      EXPECT_FLOAT_EQ(b.xMax, 110) << int(blend);
      EXPECT_FLOAT_EQ(b.yMin, 40) << int(blend);
      EXPECT_FLOAT_EQ(b.yMax, 45) << int(blend);
    }
  // A fill effect draws colour where the texels are clear, and in a canvas source-in clears what it
  // misses: the whole quad.
  Walk w;
  w.res.visible["m"] = {0.25f, 0.f, 0.75f, 0.25f};
  picture(w.stage, "m", 100, 50, 40, 20)->wipe = LinearWipe{};
  auto snap = std::make_shared<Snapshot>(60, 30);
  snap->x = 300, snap->y = 100;
  w.stage.insert(snap);
  picture(*snap->canvas(), "m", 0, 0, 40, 20)->blendMode = BlendMode::SrcIn;
  snap->invalidate();
  const auto& f = w.build();
  ASSERT_FALSE(f.cmds.empty());
  EXPECT_FLOAT_EQ(f.cmds[0].box.width(), 40);
  int inCanvas = 0;
  for (const auto& c : f.cmds) {
    if (c.op != Cmd::Draw || c.blend != FrameCommands::kSrcIn) continue;
    EXPECT_FLOAT_EQ(c.box.width(), 40);
    ++inCanvas;
  }
  EXPECT_EQ(inCanvas, 1);
}

TEST(FrameWalk, JoinsADrawToAnEarlierOneOnlyWhereNothingBetweenOverlaps) {
  struct Case {
    const char* what;
    float middleX;  // where the picture of another texture lies between two of "a"
    size_t draws;
  };
  for (const Case& c : {Case{"apart", 200, 2}, Case{"over the second", 300, 3}}) {
    Walk w;
    picture(w.stage, "a", 100, 100);
    picture(w.stage, "b", c.middleX, 100);
    picture(w.stage, "a", 300, 100);
    w.build();
    EXPECT_EQ(w.draws(), c.draws) << c.what;
  }
  // Frames of one sheet are one texture: a thousand sprites are one draw.
  Walk w;
  for (int i = 0; i < 1000; ++i)
    picture(w.stage, "sheet", static_cast<float>(i % 40) * 12, static_cast<float>(i / 40) * 12);
  w.build();
  EXPECT_EQ(w.draws(), 1u);
  EXPECT_EQ(w.res.asked.size(), 1u) << "a run of one sheet asks for its texture once";
}

// A draw of quads whose vertices follow each other names them by the shared pattern; one that an object
// joins out of that order, or that takes triangles, keeps a list. Either way each quad's six indices name
// its own four corners, in the order the objects came.
TEST(FrameWalk, QuadsNameTheirOwnCornersByThePatternOrByAList) {
  Walk w;
  picture(w.stage, "a", 100, 100);
  auto disc = std::make_shared<Circle>(13);  // an odd number of vertices before the next quad
  disc->x = 40, disc->y = 40;
  w.stage.insert(disc);
  picture(w.stage, "b", 200, 100);
  picture(w.stage, "b", 200, 200);  // follows its own draw's last quad
  picture(w.stage, "a", 300, 100);  // joins the first draw past the three between
  const FrameCommands& f = w.build();
  ASSERT_EQ(f.indexCount(f.cmds[1]), 33u) << "the disc is a fan of 13 vertices";
  ASSERT_EQ(w.draws(), 3u);
  struct Expect {
    size_t cmd;
    bool pattern;
    std::vector<std::pair<float, float>> centres;
  };
  for (const Expect& e :
       {Expect{0, false, {{100, 100}, {300, 100}}}, Expect{2, true, {{200, 100}, {200, 200}}}}) {
    const Cmd& c = f.cmds[e.cmd];
    EXPECT_EQ(c.list < 0, e.pattern) << "command " << e.cmd;
    if (e.pattern) {
      EXPECT_EQ(c.quadFrom % 4, 0u);
    }
    ASSERT_EQ(f.indexCount(c), e.centres.size() * 6) << "command " << e.cmd;
    for (size_t q = 0; q < e.centres.size(); ++q) {
      Bounds b = Bounds::empty();
      std::set<uint32_t> corners;
      for (size_t k = q * 6; k < q * 6 + 6; ++k) {
        const uint32_t v = f.index(c, k);
        ASSERT_LT(v, f.verts.size());
        corners.insert(v);
        b.add(f.verts[v].x, f.verts[v].y);
      }
      EXPECT_EQ(corners.size(), 4u);
      EXPECT_EQ(b.xMin, e.centres[q].first - 10) << "command " << e.cmd << ", quad " << q;
      EXPECT_EQ(b.yMax, e.centres[q].second + 5) << "command " << e.cmd << ", quad " << q;
    }
  }
  // A draw whose picture fails draws nothing, whichever way it names its quads.
  FrameBuilder::dropFailed(w.frame, {{f.cmds[2].tex, false}}, 1);
  EXPECT_EQ(w.frame.indexCount(w.frame.cmds[2]), 0u);
  EXPECT_EQ(w.draws(), 2u);
}

// Runs of plain pictures take a shorter way through the walk; it must put down exactly what the general
// way does, wherever a run is broken or its state changes.
TEST(FrameWalk, RunsOfPicturesPutDownWhatTheGeneralWalkDoes) {
  struct Case {
    const char* what;
    std::function<void(Group&)> make;
  };
  const auto many = [](Group& g, const std::string& file, int n, float dx = 0) {
    for (int i = 0; i < n; ++i)
      picture(g, file, dx + static_cast<float>(i % 20) * 13.5f, static_cast<float>(i / 20) * 11.25f);
  };
  const Case cases[] = {
      {"one sheet", [&](Group& g) { many(g, "sheet", 300); }},
      {"scaled, anchored, cut from a sheet",
       [&](Group& g) {
         many(g, "sheet", 40);
         for (size_t i = 0; i < g.childCount(); ++i) {
           auto& img = static_cast<Image&>(*g.childAt(i));
           img.xScale = 1 + static_cast<float>(i % 3) * 0.5f, img.yScale = 0.75f;
           img.anchorX = 0.25f;
           img.source.srcX = 16, img.source.srcW = 16, img.source.srcH = 32;
           img.source.quadX0 = 0.125f;
         }
       }},
      {"broken by others",
       [&](Group& g) {
         many(g, "sheet", 30);
         picture(g, "other", 50, 20)->rotation = 30;  // over the run: a new draw after it
         many(g, "sheet", 30);
         picture(g, "sheet", 400, 300)->rotation = 10;
         picture(g, "sheet", 410, 300)->setCornerOffset(2, 3, 4);
         auto masked = picture(g, "sheet", 420, 300);
         masked->mask = Mask{};
         masked->mask->file = "mask";
         picture(g, "sheet", 430, 300)->wipe = LinearWipe{};
         picture(g, "far", 900, 600);  // apart from the run: the run's next pictures join the first draw
         many(g, "sheet", 10, 300);
       }},
      {"tints, alphas, blends and the hidden, over more pictures than the run takes at a time",
       [&](Group& g) {
         many(g, "sheet", 600);
         for (size_t i = 0; i < g.childCount(); ++i) {
           auto& img = static_cast<Image&>(*g.childAt(i));
           if (i % 7 == 0) img.setFillColor(1, 0.5f, 0.25f);
           if (i % 11 == 0) img.alpha = 0.5f;
           if (i % 13 == 0) img.alpha = 0;
           if (i % 17 == 0) img.isVisible = false;
           if (i % 19 == 0) img.blendMode = BlendMode::Add;
           if (i % 23 == 0) img.opaque = true;
         }
       }},
      {"in a faded group, a clipping container and a turned one",
       [&](Group& g) {
         auto faded = std::make_shared<Group>();
         faded->alpha = 0.6f;
         g.insert(faded);
         many(*faded, "sheet", 30);
         auto clip = std::make_shared<Container>(100, 60);
         clip->x = 200, clip->y = 200;
         g.insert(clip);
         many(*clip, "sheet", 30, -50);
         auto turned = std::make_shared<Container>(100, 60);
         turned->x = 300, turned->y = 200, turned->rotation = 20;
         g.insert(turned);
         many(*turned, "sheet", 30, -50);
       }},
      {"a picture that cannot be read",
       [&](Group& g) {
         many(g, "broken", 20);
         many(g, "sheet", 20);
       }},
  };
  for (const Case& c : cases) {
    const auto build = [&](bool runs, FakeResources& res, FrameCommands& frame) {
      res.failing = {"broken"};
      FrameBuilder builder(res);
      builder.setPictureRuns(runs);
      Stage stage;
      c.make(stage);
      builder.build(stage, 1.5f, 480, frame, 3, 7);
    };
    FakeResources generalRes, runRes;
    FrameCommands general, runs;
    build(false, generalRes, general);
    build(true, runRes, runs);
    EXPECT_EQ(runRes.asked, generalRes.asked) << c.what;
    EXPECT_EQ(runs.objectsDrawn, general.objectsDrawn) << c.what;
    ASSERT_EQ(runs.cmds.size(), general.cmds.size()) << c.what;
    ASSERT_EQ(runs.verts.size(), general.verts.size()) << c.what;
    EXPECT_EQ(std::memcmp(runs.verts.data(), general.verts.data(), runs.verts.size() * sizeof(runs.verts[0])),
              0)
        << c.what;
    for (size_t i = 0; i < runs.cmds.size(); ++i) {
      EXPECT_TRUE(DamageTracker::same(runs, i, general, i)) << c.what << ", command " << i;
      const Bounds &a = runs.cmds[i].box, &b = general.cmds[i].box;
      EXPECT_TRUE(a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax)
          << c.what << ", command " << i;
      ASSERT_EQ(runs.indexCount(runs.cmds[i]), general.indexCount(general.cmds[i])) << c.what;
      EXPECT_EQ(runs.cmds[i].list < 0, general.cmds[i].list < 0) << c.what << ", command " << i;
      for (size_t k = 0, n = runs.indexCount(runs.cmds[i]); k < n; ++k)
        ASSERT_EQ(runs.index(runs.cmds[i], k), general.index(general.cmds[i], k))
            << c.what << ", command " << i << ", index " << k;
    }
  }
}

TEST(FrameWalk, DigestsTellWhichCommandsChanged) {
  Walk w;
  auto a = picture(w.stage, "a", 100, 100);
  auto b = picture(w.stage, "b", 300, 100);
  TextStyle st;
  st.text = "one";
  auto t = std::make_shared<Text>(st, std::make_shared<FixedTextMeasurer>());
  t->x = 200, t->y = 250;
  w.stage.insert(t);
  auto digests = [&] {
    w.build();
    std::vector<uint64_t> d;
    for (size_t i = 0; i < w.frame.cmds.size(); ++i) d.push_back(w.frame.digest(i));
    return d;
  };
  const auto first = digests();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(digests(), first) << "nothing changed";
  b->x += 5;
  auto moved = digests();
  EXPECT_EQ(moved[0], first[0]);
  EXPECT_NE(moved[1], first[1]);
  EXPECT_EQ(moved[2], first[2]);
  b->x -= 5;
  t->setText("two");  // same box, other pixels
  auto retexted = digests();
  EXPECT_EQ(retexted[1], first[1]);
  EXPECT_NE(retexted[2], first[2]);
  a->alpha = 0.5f;
  EXPECT_NE(digests()[0], first[0]);
}

// Two frames of one tree compared: what changed is damaged, the rest kept; damage over most of the target,
// or so many boxes that their bounds do, asks for the whole frame.
TEST(FrameDamage, ChangedCommandsAreDamagedAndMostOfTheTargetIsDrawnWhole) {
  constexpr int W = 480, H = 320;
  struct Case {
    const char* what;
    int count;       // pictures, each its own file, in a row of columns 40 apart
    float size;      // their side
    int moved;       // how many of them move 7 units right (-1: one is inserted in the middle instead)
    bool partial;    // the comparison gives rectangles
    float gap = 47;  // between the columns of more than twelve, and one less between their rows
  };
  const Case cases[] = {
      {"nothing changed", 10, 20, 0, true},
      {"one moved among ten", 10, 20, 1, true},
      {"one inserted in the middle", 10, 20, -1, true},
      {"all ten moved, small", 10, 20, 10, true},
      {"all ten moved, covering most of the target", 10, 300, 10, false},
      {"seventy small boxes moved across the whole target", 70, 4, 70, false},
      {"seventy small boxes moved in one corner", 70, 4, 70, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Walk w;
    std::vector<std::shared_ptr<Image>> pics;
    for (int i = 0; i < c.count; ++i) {
      const float x = c.count > 12 ? float(i % 10) * c.gap : float(i) * 40;
      const float y = c.count > 12 ? float(i / 10) * (c.gap - 1) : 100;
      pics.push_back(picture(w.stage, "p" + std::to_string(i), x, y, c.size, c.size));
    }
    FrameCommands prev;
    w.builder.build(w.stage, 1, H, prev);
    Bounds changed = Bounds::empty();
    if (c.moved < 0) {
      TextureSource src;
      src.file = "new";
      auto extra = std::make_shared<Image>(src, 20.f, 20.f);
      extra->x = 205, extra->y = 150;
      w.stage.insertAt(5, extra);
      changed.add(195, 140), changed.add(215, 160);  // pictures stand on their centres
    }
    for (int i = 0; i < c.moved; ++i) {
      Image& p = *pics[size_t(i)];
      changed.add(p.x - c.size / 2, p.y - c.size / 2);
      p.x += 7;
      changed.add(p.x + c.size / 2, p.y + c.size / 2);
    }
    w.builder.build(w.stage, 1, H, w.frame);
    DamageTracker damage;
    std::vector<PixelRect> rects;
    EXPECT_EQ(damage.compare(prev, w.frame, W, H, rects), c.partial);
    if (!c.partial) continue;
    if (c.moved == 0) {
      EXPECT_TRUE(rects.empty());
      continue;
    }
    // Every changed pixel is inside the damage; the pictures that stayed are not redrawn whole with it.
    PixelRect all;
    int64_t area = 0;
    for (const PixelRect& r : rects) all = all.united(r), area += r.area();
    const PixelRect want{int(changed.xMin), int(changed.yMin), int(changed.xMax - changed.xMin),
                         int(changed.yMax - changed.yMin)};  // on the target: clipped to it
    EXPECT_TRUE(want.intersected({0, 0, W, H}).inside(all))
        << all.x << "," << all.y << " " << all.w << "x" << all.h;
    EXPECT_LT(area, int64_t(W) * H / 4);
    if (c.moved == 1) {
      EXPECT_LE(all.x + all.w, 30) << "only the first picture's place, old and new";
    }
  }
}

// A rectangle drawn alone starts at the last draw that writes every pixel of it whatever lay there: an
// opaque picture, or a blended one at full alpha, unturned, whose texels that filtering reaches from the
// rectangle are all opaque. Anything less leaves what lies under it drawn.
TEST(FrameDamage, ARectangleStartsAtTheLastDrawThatHidesItWhole) {
  constexpr int W = 480, H = 320;
  // The top picture, 200 x 100 pixels about (200, 150), shows a 64 x 64 texture: 3.125 pixels a texel
  // across, 1.5625 down. Its texels are opaque in [4, 60) of rows 8 to 55 and see-through elsewhere.
  SolidTexels solid{64, 64, {}};
  solid.rows.resize(64);
  for (int y = 8; y < 56; ++y) solid.rows[size_t(y)] = {4, 60};
  const PixelRect inside{150, 130, 40, 30}, nearEdge{110, 130, 40, 30}, offTheBackdrop{10, 5, 40, 30};
  struct Case {
    const char* what;
    float alpha = 1, rotation = 0;
    bool known = true;  // the top picture's opaque texels are known
    bool clipped = false;
    PixelRect rect = {150, 130, 40, 30};
    int hider = 2;  // 0 none, 1 the backdrop, 2 the top picture
  };
  const Case cases[] = {
      {"well inside the opaque texels", 1, 0, true, false, inside, 2},
      {"reaching texels a sample may take from the see-through margin", 1, 0, true, false, nearEdge, 1},
      {"at half alpha", 0.5f, 0, true, false, inside, 1},
      {"turned a quarter, so the texture runs the other way", 1, 90, true, false, {180, 130, 30, 30}, 1},
      {"its texels unknown", 1, 0, false, false, inside, 1},
      {"partly off the backdrop, outside the top picture", 1, 0, true, false, offTheBackdrop, 0},
      {"in a frame that clips with the stencil", 1, 0, true, true, inside, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Walk w;
    TextureSource src;
    src.file = "backdrop";
    auto backdrop = std::make_shared<Image>(src, 400.f, 300.f);
    backdrop->opaque = true;
    backdrop->x = 240, backdrop->y = 170;
    w.stage.insert(backdrop);
    auto top = picture(w.stage, "top", 200, 150, 200, 100);
    top->alpha = c.alpha;
    top->rotation = c.rotation;
    if (c.clipped) {
      auto turned = std::make_shared<Container>(20, 20);
      turned->x = 440, turned->y = 280, turned->rotation = 30;
      w.stage.insert(turned);
      picture(*turned, "small", 0, 0);
    }
    w.builder.build(w.stage, 1, H, w.frame);
    const uint32_t topTex = w.res.ids.at("top");
    std::vector<uint32_t> hiding;
    DamageTracker::lastHiding(
        w.frame, {c.rect}, W, H, [&](uint32_t tex) { return c.known && tex == topTex ? &solid : nullptr; },
        hiding);
    ASSERT_EQ(hiding.size(), 1u);
    if (c.hider == 0) {
      EXPECT_EQ(hiding[0], DamageTracker::kNone);
      continue;
    }
    ASSERT_NE(hiding[0], DamageTracker::kNone);
    const Cmd& got = w.frame.cmds[hiding[0]];
    EXPECT_EQ(got.tex, c.hider == 2 ? topTex : w.res.ids.at("backdrop"));
  }
}

// The tracker keeps the keys of the last list it compared for the next frame, which is set against it; a
// list built again in the same object is keyed again, so a frame like it finds nothing changed.
TEST(FrameDamage, AListBuiltAgainInPlaceIsNotTakenForItsOldSelf) {
  constexpr int W = 480, H = 320;
  Walk w;
  std::vector<std::shared_ptr<Image>> pics;
  for (int i = 0; i < 6; ++i) pics.push_back(picture(w.stage, "p" + std::to_string(i), float(i) * 60, 100));
  FrameCommands a, b, c;
  DamageTracker damage;
  std::vector<PixelRect> rects;
  w.builder.build(w.stage, 1, H, a);
  w.builder.build(w.stage, 1, H, b);
  ASSERT_TRUE(damage.compare(a, b, W, H, rects));
  EXPECT_TRUE(rects.empty());
  // The frame after: `b` is rebuilt where it lies (a picture moved), and `c` is the same frame again.
  pics[2]->x += 9;
  w.builder.build(w.stage, 1, H, b);
  w.builder.build(w.stage, 1, H, c);
  ASSERT_TRUE(damage.compare(b, c, W, H, rects));
  EXPECT_TRUE(rects.empty()) << rects.size() << " rectangles where nothing changed";
  // And the usual case: the list just compared is the next one's predecessor.
  pics[4]->y += 30;
  w.builder.build(w.stage, 1, H, a);
  ASSERT_TRUE(damage.compare(c, a, W, H, rects));
  ASSERT_FALSE(rects.empty());
  PixelRect all;
  for (const PixelRect& r : rects) all = all.united(r);
  EXPECT_TRUE(PixelRect({230, 95, 20, 40}).inside(all))
      << all.x << "," << all.y << " " << all.w << "x" << all.h;
  EXPECT_LT(all.area(), 40 * 60);
}

// Over a run of frames the tracker carries each list's keys into the next comparison and keys only what
// changed; every comparison decides as a tracker meeting the two lists for the first time does, and the
// damage holds every command that is in one frame and not in the other.
TEST(FrameDamage, KeysCarriedFromFrameToFrameDecideAsFreshOnes) {
  constexpr int W = 480, H = 320;
  Walk w;
  std::vector<std::shared_ptr<Image>> pics;
  for (int i = 0; i < 40; ++i)
    pics.push_back(
        picture(w.stage, "p" + std::to_string(i), float(i % 10) * 45 + 20, float(i / 10) * 70 + 30, 30, 30));
  TextureSource src;
  src.file = "new";
  auto extra = std::make_shared<Image>(src, 30.f, 30.f);
  extra->x = 240, extra->y = 290;
  struct Step {
    const char* what;
    std::function<void()> edit;
    enum { kNone, kSome, kWhole } damage;
    int64_t most = 0;  // pixels the damage may cover, when it is some rectangles
  };
  const Step steps[] = {
      {"nothing changed", [] {}, Step::kNone},
      {"one moved", [&] { pics[3]->x += 5; }, Step::kSome, 3000},
      {"one inserted at the bottom", [&] { w.stage.insertAt(0, extra); }, Step::kSome, 3000},
      {"one moved after the insertion", [&] { pics[30]->y += 4; }, Step::kSome, 3000},
      {"one brought to the front", [&] { pics[12]->toFront(); }, Step::kSome, 3000},
      {"one faded", [&] { pics[25]->alpha = 0.5f; }, Step::kSome, 3000},
      {"one removed in the middle", [&] { pics[18]->removeSelf(); }, Step::kSome, 3000},
      {"all moved",
       [&] {
         for (auto& p : pics) p->x += 3;
       },
       Step::kWhole},
      {"all moved again",
       [&] {
         for (auto& p : pics) p->y += 2;
       },
       Step::kWhole},
      {"nothing changed after that", [] {}, Step::kNone},
      {"the bottom one removed", [&] { extra->removeSelf(); }, Step::kSome, 3000},
      {"two far apart moved", [&] { pics[0]->x -= 6, pics[39]->x -= 6; }, Step::kSome, 6000},
  };
  FrameCommands frames[2];
  w.builder.build(w.stage, 1, H, frames[0]);
  DamageTracker carried;
  std::vector<PixelRect> rects, fresh;
  for (size_t k = 0; k < std::size(steps); ++k) {
    SCOPED_TRACE(steps[k].what);
    steps[k].edit();
    const FrameCommands& prev = frames[k % 2];
    FrameCommands& cur = frames[(k + 1) % 2];
    w.builder.build(w.stage, 1, H, cur);
    const bool partial = carried.compare(prev, cur, W, H, rects);
    DamageTracker first;
    EXPECT_EQ(first.compare(prev, cur, W, H, fresh), partial);
    EXPECT_EQ(rects, fresh);
    EXPECT_EQ(!partial ? Step::kWhole : rects.empty() ? Step::kNone : Step::kSome, steps[k].damage);
    if (!partial) continue;
    // A command drawn in one frame and nowhere in the other lies inside the damage.
    const auto unmatchedInside = [&](const FrameCommands& a, const FrameCommands& b) {
      std::multiset<uint64_t> others;
      for (size_t i = 0; i < b.cmds.size(); ++i) others.insert(b.digest(i));
      for (size_t i = 0; i < a.cmds.size(); ++i) {
        if (others.count(a.digest(i)) || !a.draws(a.cmds[i])) continue;
        const PixelRect r = DamageTracker::pixelsOf(a.cmds[i], W, H);
        EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const PixelRect& d) { return r.inside(d); }))
            << "command " << i << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
      }
    };
    unmatchedInside(prev, cur);
    unmatchedInside(cur, prev);
    // And what stayed is not redrawn with it.
    int64_t area = 0;
    for (const PixelRect& r : rects) area += r.area();
    if (steps[k].most) {
      EXPECT_LE(area, steps[k].most);
    }
  }
}

TEST(FrameWalk, PicturesThatFailAfterTheWalkAreDroppedOrFallBack) {
  Walk w;
  picture(w.stage, "broken", 100, 100);
  picture(w.stage, "fine", 300, 100);
  auto masked = std::make_shared<Group>();
  w.stage.insert(masked);
  picture(*masked, "fine", 100, 250);
  masked->mask = Mask{"broken-mask", 30, 30};
  auto r = std::make_shared<Rect>(40, 40);
  r->x = 300, r->y = 250;
  r->fill.a = 0;
  r->stroke.width = 4;
  r->stroke.textureFile = "broken-brush";
  w.stage.insert(r);
  const auto& f = w.build();
  const uint32_t broken = w.res.ids.at("broken"), mask = w.res.ids.at("broken-mask"),
                 brush = w.res.ids.at("broken-brush*");
  FrameBuilder::dropFailed(w.frame, {{broken, false}, {mask, false}, {brush, true}}, w.res.white());
  size_t shown = 0;
  for (const auto& c : f.cmds) {
    if (c.op != Cmd::Draw || f.indexCount(c) == 0) continue;
    EXPECT_NE(c.tex, broken);
    EXPECT_NE(c.tex, brush) << "the stroke draws in its colour";
    EXPECT_EQ(c.flags & FrameCommands::kMask, 0) << "the group shows unmasked";
    shown += f.indexCount(c) > 0;
  }
  EXPECT_EQ(shown, 3u);  // "fine" twice (one draw each: they are masked apart) and the stroke
}

TEST(FrameWalk, PicturesInUseCountHiddenObjectsMasksStrokesAndCanvases) {
  Stage stage;
  auto hidden = std::make_shared<Group>();
  hidden->isVisible = false;
  stage.insert(hidden);
  picture(*hidden, "under-hidden", 0, 0);
  auto c = std::make_shared<Container>(10, 10);
  c->x = -500;
  stage.insert(c);
  picture(*c, "clipped-away", 0, 0)->mask = Mask{"mask"};
  auto r = std::make_shared<Rect>(10, 10);
  r->stroke.textureFile = "brush";
  stage.insert(r);
  auto snap = std::make_shared<Snapshot>(10, 10);
  stage.insert(snap);
  picture(*snap->canvas(), "in-canvas", 0, 0);
  auto gone = picture(stage, "removed", 0, 0);
  gone->removeSelf();
  std::unordered_set<std::string> inUse;
  FrameBuilder::picturesInUse(stage, inUse);
  EXPECT_EQ(inUse,
            (std::unordered_set<std::string>{"under-hidden", "clipped-away", "mask", "brush", "in-canvas"}));
}

// ---- The picture cache --------------------------------------------------------------------------------

struct FakeBackend : TextureBackend {
  uint32_t next = 100;
  std::set<uint32_t> live;
  std::map<uint32_t, int> uploads;
  uint32_t create() override { return live.insert(++next), next; }
  void upload(uint32_t id, const DecodedPicture&, bool) override { ++uploads[id]; }
  void allocate(uint32_t id, int, int, bool) override { ++uploads[id]; }
  void uploadRows(uint32_t, int, int, int, const uint8_t*) override {}
  void destroy(uint32_t id) override { EXPECT_EQ(live.erase(id), 1u) << "destroyed twice or never made"; }
};

class PictureCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / ("cache-test-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A w x h PNG; its pixels take w * h * 4 bytes as a texture.
  std::string png(const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(s, nullptr, 0x336699FF);
    const std::string path = dir + "/" + name;
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
  }
  size_t said(const std::string& text) {
    size_t n = 0;
    for (const auto& l : console.lines()) n += l.find(text) != std::string::npos;
    return n;
  }
  std::string dir;
  FakeBackend gpu;
  Console console;
};

TEST_F(PictureCache, NewPicturesHaveTheirSizeAtOnceAndTheirPixelsAfterTheWalk) {
  TextureCache cache(gpu, console);
  const std::string a = png("a.png", 30, 20), b = png("b.png", 8, 8);
  cache.beginFrame();
  const TexInfo ta = cache.picture(a, false), tb = cache.picture(b, false);
  EXPECT_TRUE(ta.ok() && tb.ok());
  EXPECT_EQ(ta.w, 30);
  EXPECT_EQ(ta.h, 20);
  EXPECT_TRUE(gpu.uploads.empty()) << "nothing read during the walk";
  EXPECT_EQ(cache.picture(a, false).id, ta.id) << "met twice, one texture";
  EXPECT_TRUE(cache.loadMet().empty());
  EXPECT_EQ(gpu.uploads[ta.id], 1);
  EXPECT_EQ(gpu.uploads[tb.id], 1);
  EXPECT_EQ(cache.bytes(), 30u * 20 * 4 + 8u * 8 * 4);
  cache.beginFrame();
  EXPECT_EQ(cache.picture(a, false).id, ta.id);
  EXPECT_TRUE(cache.loadMet().empty());
  EXPECT_EQ(gpu.uploads[ta.id], 1) << "read once";
}

TEST_F(PictureCache, APictureKnowsItsVisiblePartWidenedByTheTexelFilteringReaches) {
  TextureCache cache(gpu, console);
  // 20 x 10, clear but for the block [4, 12) x [2, 5).
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA8888);
  SDL_FillRect(s, nullptr, 0);
  SDL_Rect block{4, 2, 8, 3};
  SDL_FillRect(s, &block, 0x336699FF);
  const std::string path = dir + "/margin.png";
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  const std::string whole = png("whole.png", 8, 8);
  cache.beginFrame();
  const TexInfo before = cache.picture(path, false);
  EXPECT_FALSE(before.trimmed()) << "all of it until its pixels are known";
  cache.picture(whole, false);
  cache.picture(path, true);
  cache.loadMet();
  const TexInfo t = cache.picture(path, false);
  EXPECT_FLOAT_EQ(t.visU0, 3 / 20.f);
  EXPECT_FLOAT_EQ(t.visU1, 13 / 20.f);
  EXPECT_FLOAT_EQ(t.visV0, 1 / 10.f);
  EXPECT_FLOAT_EQ(t.visV1, 6 / 10.f);
  EXPECT_FALSE(cache.picture(whole, false).trimmed());
  EXPECT_FALSE(cache.picture(path, true).trimmed()) << "a tiled picture shows anywhere along its stroke";
}

TEST_F(PictureCache, APictureThatCannotBeReadSaysSoOnceAndDrawsNothing) {
  const std::string missing = dir + "/missing.png";
  const std::string corrupt = dir + "/corrupt.png";
  {
    // A PNG header with the size of a picture, and nothing after it.
    const std::string good = png("good.png", 16, 16);
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(corrupt, std::ios::binary) << bytes.substr(0, 40);
  }
  TextureCache cache(gpu, console);
  for (int frame = 0; frame < 3; ++frame) {
    cache.beginFrame();
    EXPECT_FALSE(cache.picture(missing, false).ok()) << "no size, read at once, failed at once";
    const TexInfo c = cache.picture(corrupt, false);
    const auto failed = cache.loadMet();
    if (frame == 0) {
      EXPECT_TRUE(c.ok()) << "its header gave a size";
      EXPECT_EQ(failed.count(c.id), 1u);
    } else {
      EXPECT_FALSE(c.ok());
      EXPECT_TRUE(failed.empty());
    }
  }
  EXPECT_EQ(said("missing.png"), 1u);
  EXPECT_EQ(console.faults().size(), 2u) << "each a fault line";
  EXPECT_EQ(said("corrupt.png"), 1u);
  EXPECT_TRUE(gpu.live.empty()) << "the failed picture's texture was given back";
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(PictureCache, OverTheBudgetTheLeastRecentlyDrawnGoButNeverOneOnScreen) {
  TextureCache cache(gpu, console);
  const std::string a = png("a.png", 10, 10), b = png("b.png", 10, 10), c = png("c.png", 10, 10);
  const uint64_t one = 10 * 10 * 4;
  cache.setBudget(2 * one);
  auto frame = [&](std::initializer_list<std::string> shown) {
    cache.beginFrame();
    for (const auto& f : shown) cache.picture(f, false);
    cache.loadMet();
    cache.trim();
  };
  frame({a});
  frame({b});
  frame({c});
  EXPECT_FALSE(cache.holds(a)) << "least recently drawn";
  EXPECT_TRUE(cache.holds(b) && cache.holds(c));
  EXPECT_EQ(cache.bytes(), 2 * one);
  frame({a, b, c});
  EXPECT_TRUE(cache.holds(a) && cache.holds(b) && cache.holds(c)) << "all on screen: over the budget for now";
  frame({c});
  EXPECT_EQ(cache.bytes(), 2 * one);
  EXPECT_TRUE(cache.holds(c));
  // What went comes back when drawn again.
  frame({a, c});
  EXPECT_TRUE(cache.holds(a));
  EXPECT_EQ(gpu.live.size(), 2u);
}

TEST_F(PictureCache, AfterAPurgeWhatNoObjectUsesGoesAndComesBackWhenDrawnAgain) {
  TextureCache cache(gpu, console);
  const std::string kept = png("kept.png", 4, 4), gone = png("gone.png", 4, 4),
                    onScreen = png("shown.png", 4, 4);
  cache.beginFrame();
  for (const auto& f : {kept, gone, onScreen}) cache.picture(f, false);
  cache.picture(gone, true);  // its tiled twin goes with it
  cache.loadMet();
  cache.beginFrame();
  cache.picture(onScreen, false);
  cache.releaseExcept({kept});
  EXPECT_TRUE(cache.holds(kept));
  EXPECT_TRUE(cache.holds(onScreen)) << "drawn in this frame, whatever uses it";
  EXPECT_FALSE(cache.holds(gone));
  EXPECT_FALSE(cache.holds(gone, true));
  EXPECT_EQ(gpu.live.size(), 2u);
  cache.beginFrame();
  EXPECT_TRUE(cache.picture(gone, false).ok());
  cache.loadMet();
  EXPECT_EQ(cache.bytes(), 3u * 4 * 4 * 4);
}

// A big picture the walk meets under an opaque one gives back its pixels once it has been hidden at
// every look for long enough, and is read again in the frame that draws it; small ones, and ones shown
// at any look in between, keep theirs.
TEST_F(PictureCache, ABigPictureHiddenLongEnoughGivesBackItsPixelsUntilItShows) {
  TextureCache cache(gpu, console);
  const std::string sky = png("sky.png", 64, 32), ground = png("ground.png", 64, 32),
                    small = png("small.png", 4, 4);
  const uint64_t big = 64u * 32 * 4;
  // One frame: every picture met; those in `drawn` drawn, the others hidden; then one look.
  auto frame = [&](std::initializer_list<std::string> drawn) {
    cache.beginFrame();
    std::unordered_set<uint32_t> needed;
    for (const auto& f : {sky, ground, small}) {
      const TexInfo t = cache.picture(f, false);
      if (std::find(drawn.begin(), drawn.end(), f) != drawn.end()) needed.insert(t.id);
    }
    cache.loadMet(needed);
    cache.releaseCovered(needed, 3, 1000);
  };
  frame({sky, ground, small});
  const TexInfo shown = cache.picture(sky, false);
  frame({ground});
  frame({ground});
  frame({ground, sky});  // shown once: the count starts again
  frame({ground});
  frame({ground});
  EXPECT_EQ(cache.bytes(), 2 * big + 4 * 4 * 4) << "not yet hidden at three looks in a row";
  frame({ground});
  EXPECT_EQ(cache.bytes(), big + 4 * 4 * 4) << "the small picture, hidden too, keeps its pixels";
  EXPECT_EQ(gpu.live.count(shown.id), 0u) << "the driver lets go of the pixels with the name";
  EXPECT_EQ(cache.solidTexels(shown.id), nullptr) << "nothing is known of a name given back";
  const TexInfo hidden = cache.picture(sky, false);
  EXPECT_NE(hidden.id, shown.id);
  EXPECT_NE(hidden.version, shown.version);
  EXPECT_EQ(hidden.w, 64) << "its size stays known to the walk";
  EXPECT_EQ(gpu.uploads.count(hidden.id), 0u) << "not read while hidden";
  frame({ground});
  EXPECT_EQ(gpu.uploads.count(hidden.id), 0u);
  frame({ground, sky});
  EXPECT_EQ(gpu.uploads[hidden.id], 1) << "read again in the frame that draws it";
  EXPECT_NE(cache.solidTexels(hidden.id), nullptr);
  EXPECT_EQ(cache.bytes(), 2 * big + 4 * 4 * 4);
  EXPECT_EQ(cache.picture(sky, false).id, hidden.id);
  EXPECT_EQ(gpu.live.size(), 3u);
}

// A picture of `w` x `h` texels, each different, saved as `file` in the kind its name says; with `alpha`,
// the alpha falls across it and is nil on a frame around it.
std::string patterned(const std::string& file, int w, int h, bool alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, alpha ? 32 : 24,
                                                  alpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * (alpha ? 4 : 3);
      p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 3),
      p[2] = static_cast<uint8_t>(x ^ y);
      if (alpha) p[3] = (x < 3 || y < 5 || x >= w - 9) ? 0 : static_cast<uint8_t>(x + y);
    }
  const bool jpeg = file.size() > 4 && file.substr(file.size() - 4) == ".jpg";
  EXPECT_EQ(jpeg ? IMG_SaveJPG(s, file.c_str(), 85) : IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
  return file;
}

// Pictures read in bands, on the workers or alone, hold texel for texel what decoding them whole gives
// (premultiplied, the same visible part); kinds not read in bands come whole, a broken one fails.
TEST_F(PictureCache, PicturesReadInBandsHoldWhatTheWholeDecodeGives) {
  const std::string rgba = patterned(dir + "/rgba.png", 300, 700, true);
  const std::string rgb = patterned(dir + "/rgb.png", 257, 300, false);
  const std::string photo = patterned(dir + "/photo.jpg", 1001, 333, false);
  SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 8, SDL_PIXELFORMAT_INDEX8);
  const std::string palette = dir + "/palette.png";
  ASSERT_EQ(IMG_SavePNG(indexed, palette.c_str()), 0);
  SDL_FreeSurface(indexed);
  std::string bytes;
  {
    std::ifstream in(rgba, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string cut = dir + "/cut.png";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_FALSE(BandDecoder::open(palette)) << "a palette is SDL_image's to expand";

  const std::vector<std::string> files = {rgba, rgb, photo, palette, cut, dir + "/missing.png"};
  for (const bool alone : {true, false}) {
    std::vector<std::vector<uint8_t>> got(files.size());
    std::vector<int> widths(files.size()), next(files.size());
    std::vector<DecodedPicture> ended(files.size());
    size_t base = 0;  // alone, each call numbers its one picture 0
    PictureBands bands;
    bands.begin = [&](size_t i, int w, int h) {
      widths[base + i] = w;
      got[base + i].assign(size_t(w) * size_t(h) * 4, 0);
    };
    bands.rows = [&](size_t i, int y0, int n, const uint8_t* px) {
      i += base;
      EXPECT_EQ(y0, next[i]) << files[i] << ": rows from the top, each once";
      next[i] = y0 + n;
      std::memcpy(got[i].data() + size_t(y0) * size_t(widths[i]) * 4, px, size_t(n) * size_t(widths[i]) * 4);
    };
    const auto ready = [&](size_t i, DecodedPicture&& d) { ended[base + i] = std::move(d); };
    if (alone) {
      for (base = 0; base < files.size(); ++base) decodeAll({files[base]}, ready, &bands);
      base = 0;
    } else {
      decodeAll(files, ready, &bands);
    }
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(files[i] + (alone ? " alone" : " among others"));
      const DecodedPicture whole = decodePicture(files[i]);
      ASSERT_TRUE(whole.ok());
      const DecodedPicture& d = ended[i];
      ASSERT_TRUE(d.ok() && d.banded);
      ASSERT_EQ(d.width, whole.surface->w);
      ASSERT_EQ(d.height, whole.surface->h);
      EXPECT_EQ(next[i], d.height);
      for (int y = 0; y < d.height; ++y)
        ASSERT_EQ(std::memcmp(got[i].data() + size_t(y) * size_t(d.width) * 4,
                              static_cast<const uint8_t*>(whole.surface->pixels) + y * whole.surface->pitch,
                              size_t(d.width) * 4),
                  0)
            << "row " << y;
      const auto box = [](const DecodedPicture& p) {
        return std::array<int, 4>{p.visibleX0, p.visibleY0, p.visibleX1, p.visibleY1};
      };
      EXPECT_EQ(box(d), box(whole));
      const auto spans = [](const DecodedPicture& p) {
        std::vector<std::pair<int, int>> v;
        for (const SolidSpan& r : p.solid) v.emplace_back(r.x0, r.x1);
        return v;
      };
      EXPECT_EQ(spans(d), spans(whole)) << "the same opaque texels";
    }
    EXPECT_TRUE(ended[3].ok() && !ended[3].banded) << "the palette picture comes whole";
    EXPECT_FALSE(ended[4].ok()) << "a picture cut off in the middle fails";
    EXPECT_FALSE(ended[4].error.empty());
    EXPECT_FALSE(ended[5].ok());
  }
}

// Of each row the cache keeps the longest run of wholly opaque texels, the first of two alike; a row of
// none has an empty one. A texture given back takes them with it.
TEST_F(PictureCache, EachRowsLongestOpaqueRunIsKeptWithItsTexture) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 3, 32, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_TRUE(s);
  const uint8_t alpha[3][8] = {{255, 255, 255, 255, 255, 255, 255, 255},
                               {0, 255, 255, 255, 128, 255, 255, 255},
                               {200, 200, 200, 200, 200, 200, 200, 200}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) {
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = 90, p[1] = 160, p[2] = 30, p[3] = alpha[y][x];
    }
  const std::string file = dir + "/runs.png";
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
  TextureCache cache(gpu, console);
  cache.beginFrame();
  const TexInfo t = cache.picture(file, false);
  cache.loadMet();
  const SolidTexels* solid = cache.solidTexels(t.id);
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->w, 8);
  EXPECT_EQ(solid->h, 3);
  std::vector<std::pair<int, int>> runs;
  for (const SolidSpan& r : solid->rows) runs.emplace_back(r.x0, r.x1);
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 8}, {1, 4}, {0, 0}}));
  cache.clear();
  EXPECT_FALSE(cache.solidTexels(t.id));
}

// Pictures decoded ahead are each handed over once, as decoding them then would give them; whatever was
// asked is noted; one nobody takes is freed with the rest.
TEST_F(PictureCache, PicturesDecodedAheadAreTakenOnceAndWhatWasAskedIsNoted) {
  const std::string a = png("a.png", 30, 20), b = png("b.png", 8, 8), missing = dir + "/missing.png";
  const std::string unasked = png("unasked.png", 64, 64);
  PicturesAhead ahead({a, missing, unasked, a});
  const auto got = ahead.take(a);
  ASSERT_TRUE(got && got->ok());
  EXPECT_EQ(got->surface->w, 30);
  EXPECT_EQ(got->surface->h, 20);
  const DecodedPicture direct = decodePicture(a);
  EXPECT_EQ(std::memcmp(got->surface->pixels, direct.surface->pixels, 30 * 20 * 4), 0);
  EXPECT_FALSE(ahead.take(a)) << "handed over once";
  EXPECT_FALSE(ahead.take(b)) << "not decoded ahead";
  const auto none = ahead.take(missing);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->ok()) << "a listed file that cannot be read fails as it would when drawn";
  EXPECT_EQ(ahead.asked(), (std::vector<std::string>{a, b, missing}));
}

// The cache takes what was decoded ahead instead of reading the file again, and reads the rest itself.
TEST_F(PictureCache, APictureDecodedAheadIsUploadedWithoutReadingItAgain) {
  const std::string early = png("early.png", 12, 10), late = png("late.png", 6, 6);
  PicturesAhead ahead({early});
  TextureCache cache(gpu, console);
  cache.setAhead(&ahead);
  cache.beginFrame();
  const TexInfo te = cache.picture(early, false), tl = cache.picture(late, false);
  ASSERT_TRUE(te.ok() && tl.ok());
  EXPECT_TRUE(cache.loadMet().empty());
  EXPECT_FALSE(ahead.take(early)) << "the cache took it";
  EXPECT_EQ(gpu.uploads[te.id], 1);
  EXPECT_EQ(gpu.uploads[tl.id], 1);
  EXPECT_EQ(cache.bytes(), 12u * 10 * 4 + 6u * 6 * 4);
  EXPECT_TRUE(console.lines().empty());
  EXPECT_EQ(ahead.asked(), (std::vector<std::string>{early, late}));
}

// The kept list gives back what lies in the resource folder and is a picture, whatever else the file holds.
TEST_F(PictureCache, AKeptListOfPicturesGivesOnlyPicturesOfTheFolder) {
  const std::string list = dir + "/list.txt";
  const std::string res = dir + "/res";
  const std::vector<std::string> kept = {res + "/Assets/a.png", res + "/Assets/b.jpg", res + "/x/./c.jpeg"};
  writePictureList(console, list, kept);
  EXPECT_EQ(readPictureList(list, res), kept);
  EXPECT_EQ(readPictureList(list, res + "/"), kept) << "with a trailing separator";
  std::ofstream(list, std::ios::app) << "\n"
                                     << res + "/../secret.png\n"
                                     << res + "/Assets/../../secret.png\n"
                                     << dir + "/elsewhere.png\n"
                                     << res + "-twin/a.png\n"
                                     << res + "/Assets/settings.db\n"
                                     << res + "\n"
                                     << std::string(3, '\0') << "\n";
  EXPECT_EQ(readPictureList(list, res), kept);
  EXPECT_EQ(readPictureList(list, res, 2), (std::vector<std::string>{kept[0], kept[1]}));
  EXPECT_TRUE(readPictureList(dir + "/none.txt", res).empty());
  writePictureList(console, dir + "/no/such/folder/list.txt", kept);
  EXPECT_EQ(console.faults().size(), 1u) << "a list that cannot be kept is said once";
}

}  // namespace
}  // namespace eng
