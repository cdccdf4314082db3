// Pictures of the parents' area, the more-apps cards, the parental gate and the info scene: text panels in
// Comic Neue with their tap targets drawn where the game puts its zones.
#include "Parents.h"

#include <cmath>
#include <stdexcept>

#include "Buttons.h"
#include "Ui.h"

namespace assetgen::ui {

// The table is a function-local static, built on the first call and shared afterwards, so the
// references zone() hands out stay valid. connect.png has two rows, which is why a lookup needs
// both the picture and the action. Each rectangle must stay inside the picture drawn for it in
// addParentsTasks: the kids.png row covers x 194 to 334 and y 192 to 222 of a 528 x 239 picture.
const std::vector<Zone>& parentsZones() {
  static const std::vector<Zone> z = {
      {"kids.png", "mail", 194, 192, 140, 30},      {"review.png", "rate", 258, 0, 200, 179},
      {"store.png", "store", 124, 134, 290, 50},    {"connect.png", "mail", 79, 44, 135, 120},
      {"connect.png", "social", 274, 44, 135, 120},
  };
  return z;
}

// Rows are filled by position in the field order of AppCard, and all six fields are strings, so
// two swapped values still compile. addParentsTasks turns each row into one JPEG.
const std::vector<AppCard>& appCards() {
  static const std::vector<AppCard> c = {
      {"farm-friends.jpg", "com.tolvaro.farmfriends", "Farm Friends", "cow", "#9CCC65", "#558B2F"},
      {"ocean-jigsaw.jpg", "com.tolvaro.oceanjigsaw", "Ocean Jigsaw", "octopus", "#4FC3F7", "#0277BD"},
      {"dino-puzzle.jpg", "com.tolvaro.dinopuzzle", "Dino Puzzle", "sauropod", "#FFB74D", "#E65100"},
      {"busy-trucks.jpg", "com.tolvaro.busytrucks", "Busy Trucks", "fire-engine", "#E57373", "#B71C1C"},
      {"bubble-pop.jpg", "com.tolvaro.bubblepop", "Bubble Pop", "bubbles", "#81D4FA", "#5C6BC0"},
      {"colour-fun.jpg", "com.tolvaro.colourfun", "Colour Fun", "artist-palette", "#F48FB1", "#AD1457"},
      {"little-band.jpg", "com.tolvaro.littleband", "Little Band", "drum", "#FFD54F", "#F57F17"},
      {"space-trip.jpg", "com.tolvaro.spacetrip", "Space Trip", "rocket", "#7986CB", "#1A237E"},
      {"garden-grow.jpg", "com.tolvaro.gardengrow", "Garden Grow", "sunflower", "#AED581", "#33691E"},
  };
  return c;
}

namespace {

// File names are appended directly, so the trailing slash has to stay.
const std::string kP = "common/Images/parents/";
const Rgb kInk = {0.23, 0.29, 0.40};

// The shadow goes down first and the panel covers most of it. For h = 239 the shadow ends at y 238
// and the panel at y 235, which leaves a 3-unit rim of shadow below. The 2.5-wide outline is
// centred on the panel's edge at 2, so it reaches out to 0.75 and is not cut off by the picture's
// border.
void card(cairo_t* cr, double w, double h) {
  roundedRect(cr, 3, 5, w - 6, h - 6, 22);
  setColor(cr, {0, 0, 0}, 0.15);
  cairo_fill(cr);
  roundedRect(cr, 2, 2, w - 4, h - 6, 22);
  vgradient(cr, 0, h, hex("#FFFFFF"), hex("#FFF6E0"));
  // Filling with preserve keeps the path, so the stroke below follows the same outline. A plain
  // fill would clear it and leave nothing to stroke.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex("#FFB74D"));
  cairo_stroke(cr);
}

// A pill-shaped target for a tap zone, with a glyph and a label.
void target(cairo_t* cr, const Context& c, const Zone& z, const Palette& p, const char* glyph,
            const char* label, double textSize) {
  // The body takes the zone's exact rectangle, so what the child sees is what reacts. The corner
  // radius follows the shorter side: 10.5 for a 140 x 30 zone, 42 for 135 x 120.
  buttonBody(cr, z.x, z.y, z.w, z.h, std::min(z.w, z.h) * 0.35, p);
  // Used by the one-row layout only. A zone 30 high gives a glyph of 18.6, one 50 high gives 31,
  // and the cap of 40 takes effect above a height of about 64.5.
  const double gs = std::min(z.h * 0.62, 40.0);
  // High zones stack the glyph over the label. At a height of 120 the glyph is 50.4 in size and
  // centred 48 below the zone's top, with the label placed at 98.4.
  if (z.h >= 80) {
    drawGlyph(cr, c, glyph, z.x + z.w / 2.0, z.y + z.h * 0.4, z.h * 0.42, {1, 1, 1});
    drawText(cr, label, z.x + z.w / 2.0, z.y + z.h * 0.82, textSize, {1, 1, 1}, 0.5, "Comic Neue", 1.2,
             darker(p.bottom, 0.4));
  } else {
    // Glyph, a gap of 6 and label are centred as one group, so the width has to be measured at the
    // same text size that is drawn.
    const double tw = textWidth(cr, label, textSize);
    const double x0 = z.x + (z.w - tw - gs - 6) / 2;
    drawGlyph(cr, c, glyph, x0 + gs / 2, z.y + z.h * 0.46, gs, {1, 1, 1});
    drawText(cr, label, x0 + gs + 6, z.y + z.h * 0.5 + textSize * 0.33, textSize, {1, 1, 1}, 0, "Comic Neue",
             1.1, darker(p.bottom, 0.4));
  }
}

// Returns a reference into the table of parentsZones(), not a copy. The picture and action must
// match a row exactly. The callers look zones up inside their drawing callbacks, so a misspelt
// name surfaces while that picture is being drawn.
const Zone& zone(const char* picture, const char* action) {
  for (const auto& z : parentsZones())
    if (z.picture == picture && z.action == action) return z;
  // A missing row stops the drawing instead of yielding an empty button, which keeps the pictures
  // and the zone table in step.
  throw std::runtime_error("no zone");
}

void tab(TaskList& t, const Context& ctx, const std::string& name, const std::string& glyph, bool on) {
  // The tag includes the glyph's name, so choosing another glyph changes the tag too. The callback
  // captures by value because the name and glyph strings passed in are temporaries of the caller.
  addPicture(t, ctx, kP + name + (on ? "-on.png" : ".png"), 33, 33, "tab1 " + glyph,
             [=](cairo_t* cr, const Context& c) {
               if (on) {
                 discButton(cr, c, 16.5, 16.5, 16, colors::orange, glyph, 0.58);
               } else {
                 // Radius 15.5 plus half the 1.5 stroke makes 16.25, just inside the 16.5
                 // available from the centre of a 33-unit picture.
                 cairo_arc(cr, 16.5, 16.5, 15.5, 0, 2 * M_PI);
                 setColor(cr, {1, 1, 1});
                 cairo_fill_preserve(cr);
                 cairo_set_line_width(cr, 1.5);
                 setColor(cr, hex("#FFB74D"));
                 cairo_stroke(cr);
                 drawGlyph(cr, c, glyph, 16.5, 16.5, 19, hex("#F57C00"));
               }
             });
}

// All sizes and offsets scale with the height, and the width only moves the second word. At 123 x
// 51 the scale is 1. The about picture passes both sides times 1.4, so the proportions hold.
void logo(cairo_t* cr, const Context& c, double w, double h) {
  // The game's name in the menu's colours, with a paw print.
  const double s = h / 51.0;
  drawGlyph(cr, c, "paw", 16 * s, 26 * s, 28 * s, hex("#F57C00"));
  const char* word = "Animal";
  // One colour per letter of the word, with no wrap-around: a longer word needs more entries here,
  // or the loop reads past the end.
  const Rgb letters[] = {hex("#E53935"), hex("#FB8C00"), hex("#FDD835"),
                         hex("#43A047"), hex("#1E88E5"), hex("#8E24AA")};
  // Letters are drawn one by one because each has its own colour, so the pen has to be advanced by
  // hand: the measured width of the letter plus half a unit of spacing.
  double x = 32 * s;
  for (int i = 0; word[i]; ++i) {
    const std::string ch(1, word[i]);
    drawText(cr, ch, x, 24 * s, 22 * s, letters[i], 0, "Comic Neue", 1.6 * s, {1, 1, 1});
    x += textWidth(cr, ch, 22 * s) + 0.5 * s;
  }
  // This x is the middle of the word. For w = 123 and scale 1 it is 32 + 43.5 - 2 = 73.5.
  drawText(cr, "Puzzle", 32 * s + (w - 36 * s) / 2 - 2 * s, 46 * s, 20 * s, hex("#5D4037"), 0.5, "Comic Neue",
           1.6 * s, {1, 1, 1});
}

}  // namespace

// Queues one task per picture, each with its path, its size in units, a tag and a drawing
// callback. The size given to addPicture is repeated inside the callback, for instance in card(),
// so both have to be changed together. Pictures with tap targets take the target's place from
// parentsZones() instead of repeating the numbers.
void addParentsTasks(TaskList& t, const Context& ctx) {
  using namespace colors;
  addPicture(t, ctx, kP + "logo.png", 123, 51, "logo1",
             [](cairo_t* cr, const Context& c) { logo(cr, c, 123, 51); });
  addPicture(t, ctx, "common/Images/scene-info/logo.png", 121, 53, "logo1",
             [](cairo_t* cr, const Context& c) { logo(cr, c, 121, 53); });
  addPicture(t, ctx, kP + "slidebg.png", 219, 45, "slidebg1", [](cairo_t* cr, const Context&) {
    // The shadow reaches down to y 44 and the pill to y 41, so 3 units of shadow show under it.
    roundedRect(cr, 1, 2, 217, 42, 21);
    setColor(cr, {0, 0, 0}, 0.15);
    cairo_fill(cr);
    roundedRect(cr, 1, 1, 217, 40, 20);
    vgradient(cr, 1, 41, hex("#FFFFFF"), hex("#FFE7BF"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex("#FFB74D"));
    cairo_stroke(cr);
  });
  // Each tab is a pair: the outline glyph goes to info.png and the solid one to info-on.png, and
  // likewise for the other names.
  tab(t, ctx, "info", "email-outline", false);
  tab(t, ctx, "info", "email", true);
  tab(t, ctx, "heart", "heart-outline", false);
  tab(t, ctx, "heart", "heart", true);
  tab(t, ctx, "plus", "store-outline", false);
  tab(t, ctx, "plus", "store", true);
  tab(t, ctx, "more", "dots-horizontal-circle-outline", false);
  tab(t, ctx, "more", "dots-horizontal-circle", true);
  addDisc(t, ctx, kP + "btnback.png", 45, 45, orange, "arrow-left-bold");

  addPicture(t, ctx, kP + "kids.png", 528, 239, "kids1", [](cairo_t* cr, const Context& c) {
    card(cr, 528, 239);
    drawText(cr, "Hello, grown-ups!", 264, 48, 28, hex("#E65100"));
    drawText(cr, "We make gentle games for little explorers.", 264, 92, 17, kInk);
    drawText(cr, "Questions, ideas or a puzzle you would love to see?", 264, 122, 17, kInk);
    drawText(cr, "We read every message.", 264, 152, 17, kInk);
    target(cr, c, zone("kids.png", "mail"), colors::blue, "email", "Write to us", 15);
  });
  addPicture(t, ctx, kP + "review.png", 458, 179, "review1", [](cairo_t* cr, const Context&) {
    card(cr, 458, 179);
    drawText(cr, "Enjoying the game?", 130, 62, 21, hex("#E65100"));
    drawText(cr, "A kind review helps", 130, 98, 16, kInk);
    drawText(cr, "other families find it.", 130, 122, 16, kInk);
    const Zone& z = zone("review.png", "rate");
    // The drawn button is smaller than its zone: the zone of 200 x 179 at (258, 0) holds a body of
    // 180 x 151 at (268, 14), so taps slightly beside the button still fall in the zone.
    buttonBody(cr, z.x + 10, z.y + 14, z.w - 20, z.h - 28, 26, colors::gold);
    for (int i = 0; i < 5; ++i) {
      // The five stars sit 36 to 164 from the zone's left, centred on its middle at 100. The
      // middle one is raised by 8 and its neighbours by 3, which forms a shallow arch.
      const double x = z.x + 36 + i * 32.0, y = z.y + 72 + (i == 2 ? -8 : (i % 2 ? -3 : 0));
      // A larger dark star lies one unit lower, so the white star drawn over it gets a rim that is
      // heavier at the bottom.
      star(cr, x, y, 15, 6.5, 5);
      setColor(cr, darker(colors::gold.bottom, 0.35));
      cairo_fill(cr);
      star(cr, x, y - 1, 13, 5.5, 5);
      setColor(cr, {1, 1, 1});
      cairo_fill(cr);
    }
    drawText(cr, "Rate us", z.x + z.w / 2.0, z.y + 128, 22, {1, 1, 1}, 0.5, "Comic Neue", 1.4,
             darker(colors::gold.bottom, 0.4));
  });
  addPicture(t, ctx, kP + "store.png", 538, 199, "store1", [](cairo_t* cr, const Context& c) {
    card(cr, 538, 199);
    drawText(cr, "More games from Tolvaro", 269, 42, 24, hex("#E65100"));
    const char* icons[] = {"cow", "octopus", "sauropod", "fire-engine", "rocket", "artist-palette"};
    for (int i = 0; i < 6; ++i) {
      // Tiles are 52 wide at a pitch of 68, leaving gaps of 16. The loop count must match the
      // length of the icon list.
      const double x = 79 + i * 68.0;
      roundedRect(cr, x - 26, 60, 52, 52, 14);
      setColor(cr, hex("#FFF3D6"));
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.5);
      setColor(cr, hex("#FFCC80"));
      cairo_stroke(cr);
      drawEmoji(cr, c, icons[i], x - 20, 64, 40, 42);
    }
    target(cr, c, zone("store.png", "store"), colors::green, "store", "See all our games", 18);
  });
  addPicture(t, ctx, kP + "connect.png", 488, 175, "connect1", [](cairo_t* cr, const Context& c) {
    card(cr, 488, 175);
    drawText(cr, "Stay in touch", 244, 34, 22, hex("#E65100"));
    // Both zones are 120 high, so target() stacks glyph and label. They leave 79 units free at
    // either side of the 488-wide card and 60 between them.
    target(cr, c, zone("connect.png", "mail"), colors::blue, "email", "Mail us", 17);
    target(cr, c, zone("connect.png", "social"), colors::purple, "account-group", "Follow us", 17);
  });

  addDisc(t, ctx, "common/Images/close.png", 42, 42, red, "close-thick");
  addPicture(t, ctx, "common/Images/check.png", 19, 18, "check1", [](cairo_t* cr, const Context& c) {
    drawGlyph(cr, c, "check-bold", 9.5, 9.5, 20, hex("#2E7D32"));
  });

  // Parental gate.
  addPicture(t, ctx, "common/Images/parent-gate/parent_lock.png", 269, 183, "lock1",
             [](cairo_t* cr, const Context& c) {
               card(cr, 269, 183);
               cairo_arc(cr, 40, 44, 24, 0, 2 * M_PI);
               setColor(cr, hex("#FFE0B2"));
               cairo_fill(cr);
               drawGlyph(cr, c, "lock", 40, 44, 30, hex("#F57C00"));
               drawText(cr, "Ask a grown-up", 158, 52, 20, hex("#E65100"));
               // A dividing line under the heading, with margins of 24 on both sides of the
               // 269-wide card. The card below it stays blank.
               cairo_move_to(cr, 24, 84);
               cairo_line_to(cr, 245, 84);
               cairo_set_line_width(cr, 1.5);
               setColor(cr, hex("#FFCC80"));
               cairo_stroke(cr);
             });
  addDisc(t, ctx, "common/Images/parent-gate/pl_close.png", 21, 21, red, "close-thick");
  addPicture(t, ctx, "common/Images/parent-gate/answer-button.png", 46, 30, "answer1",
             [](cairo_t* cr, const Context&) { buttonBody(cr, 0.5, 0.5, 45, 29, 9, colors::blue); });
  addDisc(t, ctx, "common/Images/parent-gate/button_error.png", 22, 22, red, "close-thick");

  // The info scene (the game never opens it; its files exist so the scene can be built).
  addPicture(t, ctx, "common/Images/scene-info/btn-moreapps.png", 20, 18, "g1",
             [](cairo_t* cr, const Context& c) { drawGlyph(cr, c, "view-grid", 10, 9, 18, hex("#F57C00")); });
  addPicture(t, ctx, "common/Images/scene-info/btn-rate.png", 21, 20, "g1",
             [](cairo_t* cr, const Context& c) { drawGlyph(cr, c, "star", 10.5, 10, 20, hex("#FFA000")); });
  addPicture(t, ctx, "common/Images/scene-info/btn-info.png", 5, 18, "g1", [](cairo_t* cr, const Context&) {
    cairo_arc(cr, 2.5, 2.5, 2.2, 0, 2 * M_PI);
    setColor(cr, hex("#1E88E5"));
    cairo_fill(cr);
    // The stem of the "i" needs no colour call: the source set for the dot is still active after
    // the fill.
    roundedRect(cr, 0.6, 6.5, 3.8, 11, 1.5);
    cairo_fill(cr);
  });
  addPicture(
      t, ctx, "common/Images/scene-info/btn-connect.png", 22, 20, "g1",
      [](cairo_t* cr, const Context& c) { drawGlyph(cr, c, "account-group", 11, 10, 20, hex("#8E24AA")); });
  addPicture(t, ctx, "common/Images/scene-info/button-bg.png", 25, 25, "g1", [](cairo_t* cr, const Context&) {
    cairo_arc(cr, 12.5, 12.5, 12, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, hex("#FFB74D"));
    cairo_stroke(cr);
  });
  addSquare(t, ctx, "common/Images/scene-info/button-home.png", 41, 36, orange, "home", 0.7);
  addPicture(t, ctx, "common/Images/scene-info/review.png", 335, 253, "info1",
             [](cairo_t* cr, const Context&) {
               card(cr, 335, 253);
               drawText(cr, "Enjoying the game?", 167, 60, 22, hex("#E65100"));
               for (int i = 0; i < 5; ++i) {
                 // The star centres run from 87 to 247, so their middle is 167, the same x as the
                 // two texts.
                 star(cr, 87 + i * 40.0, 130, 16, 7, 5);
                 setColor(cr, hex("#FFC107"));
                 cairo_fill(cr);
               }
               drawText(cr, "Tap to rate us", 167, 200, 18, kInk);
             });
  addPicture(t, ctx, "common/Images/scene-info/about.png", 429, 300, "info1",
             [](cairo_t* cr, const Context& c) {
               card(cr, 429, 300);
               logo(cr, c, 123 * 1.4, 51 * 1.4);
               drawText(cr, "Made with love by Tolvaro", 214, 120, 20, hex("#E65100"));
               drawText(cr, "Puzzles, sounds and facts for curious kids.", 214, 160, 15, kInk);
               // The final 1 aligns the text by its right end, so it stops at x 228 and leaves the
               // space to the right free.
               drawText(cr, "Write to us:", 228, 238, 15, kInk, 1);
             });
  addPicture(t, ctx, "common/Images/scene-info/connect.png", 334, 193, "info1",
             [](cairo_t* cr, const Context& c) {
               card(cr, 334, 193);
               drawText(cr, "Stay in touch", 167, 44, 22, hex("#E65100"));
               drawGlyph(cr, c, "email", 100, 112, 56, hex("#1E88E5"));
               drawGlyph(cr, c, "account-group", 234, 112, 56, hex("#8E24AA"));
             });

  for (const auto& a : appCards()) {
    // The row is copied into the callback, and the tag is built from the title and the icon.
    addJpeg(t, ctx, "common/Images/scene-info/appdata/" + a.image, 358, 175, "card1 " + a.title + a.icon,
            [a](cairo_t* cr, const Context& c) {
              const Rgb top = hex(a.top), bottom = hex(a.bottom);
              cairo_rectangle(cr, 0, 0, 358, 175);
              vgradient(cr, 0, 175, top, bottom);
              cairo_fill(cr);
              // Soft rays behind the hero picture.
              cairo_save(cr);
              // The origin moves to the centre of the hero picture so that the rays can start at
              // (0, 0). It has to be restored afterwards, since the rest of the card uses picture
              // coordinates.
              cairo_translate(cr, 95, 88);
              for (int i = 0; i < 12; ++i) {
                cairo_move_to(cr, 0, 0);
                // Twelve wedges start every 30 degrees and are 15 degrees wide, so rays and gaps
                // are equal.
                cairo_arc(cr, 0, 0, 240, i * M_PI / 6, i * M_PI / 6 + M_PI / 12);
                cairo_close_path(cr);
                setColor(cr, {1, 1, 1}, 0.10);
                cairo_fill(cr);
              }
              cairo_restore(cr);
              cairo_arc(cr, 95, 88, 64, 0, 2 * M_PI);
              setColor(cr, {1, 1, 1}, 0.35);
              cairo_fill(cr);
              drawEmoji(cr, c, a.icon, 45, 34, 100, 104);
              // Titles above 11 characters get the smaller size: "Farm Friends" has 12 and is
              // drawn at 27, "Dino Puzzle" has 11 and is drawn at 31.
              drawText(cr, a.title, 262, 86, a.title.size() > 11 ? 27 : 31, {1, 1, 1}, 0.5, "Comic Neue", 2.2,
                       darker(bottom, 0.45));
              // The button spans x 205 to 319, so its middle is 262, the x on which the title and
              // the button's label are centred.
              buttonBody(cr, 205, 112, 114, 34, 17, colors::gold);
              drawText(cr, "Play now!", 262, 135, 17, {1, 1, 1}, 0.5, "Comic Neue", 1.2,
                       darker(colors::gold.bottom, 0.4));
              drawText(cr, "Tolvaro", 340, 166, 11, {1, 1, 1}, 1, "Comic Neue", 0, {}, false);
            });
  }
}

}  // namespace assetgen::ui
