// Draws the menus' bitmaps from their table (menu/resources/Bitmaps.table)
// with cairo and writes them as the window kit's 16-bit colour indices:
//   OUTDIR/<Library>.cpp   the data and one exported GUI_BITMAP per name
//   OUTDIR/MenuBitmaps.h   declarations of every name
//   OUTDIR/png/<name>.png  each bitmap as the panel will show it
//   OUTDIR/contact-sheet.png  every bitmap with its name
// A row of an unknown style, or any file that cannot be written, is said in
// one line and ends the program with status 1, so that the build stops.
//
// Usage: BitmapGenerator TABLE OUTDIR

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "menu/framework/WidgetGeometry.h"

namespace {

struct Row {
    std::string name;     // as in the table, "bmX" or "bmX[k]"
    std::string id;       // the name as a C identifier: "bmX" or "bmX_k"
    std::string library;
    int w = 0, h = 0;
    std::string style;    // without ".on"
    std::string variant;  // "", "on", "empty", "drag"
    std::string label;
    int line = 0;
    double labelSize = 30;  // the largest size its label may take
};

struct Rgb {
    double r, g, b;
};

// The look: a dark panel, the kit's light blue as the accent.
constexpr Rgb kPanel{0.11, 0.12, 0.15};
constexpr Rgb kPanelHigh{0.19, 0.21, 0.27};
constexpr Rgb kAccent{0.50, 0.50, 1.00};
constexpr Rgb kAccentDeep{0.34, 0.34, 0.86};
constexpr Rgb kText{0.95, 0.95, 0.97};
constexpr Rgb kDarkText{0.05, 0.06, 0.10};
constexpr Rgb kField{0.03, 0.03, 0.05};

void set(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

std::vector<std::string> lines(const std::string& label) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '\\' && i + 1 < label.size() && label[i + 1] == 'n') {
            out.emplace_back();
            ++i;
        } else {
            out.back() += label[i];
        }
    }
    return out;
}

// The largest size (up to `largest`) at which a label fits a w x h box.
double fittingSize(cairo_t* cr, const std::string& text, double w, double h, double largest, bool bold = true) {
    const auto rows = lines(text);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    double size = std::min(largest, h * 0.8 / rows.size());
    for (; size > 8; size -= 1) {
        cairo_set_font_size(cr, size);
        double widest = 0;
        for (const auto& r : rows) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, r.c_str(), &e);
            widest = std::max(widest, e.x_advance);
        }
        if (widest <= w - 12) break;
    }
    return size;
}

// Writes a label centred in the box, as large as fits (up to `largest`).
void label(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Rgb colour,
           double largest, bool bold = true) {
    if (text.empty()) return;
    const auto rows = lines(text);
    const double size = fittingSize(cr, text, w, h, largest, bold);
    cairo_set_font_size(cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double lineHeight = fe.ascent + fe.descent;
    double top = y + (h - lineHeight * rows.size()) / 2;
    set(cr, colour);
    for (const auto& r : rows) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, r.c_str(), &e);
        cairo_move_to(cr, x + (w - e.x_advance) / 2, top + fe.ascent);
        cairo_show_text(cr, r.c_str());
        top += lineHeight;
    }
}

// The body of every push button, switch and arrow: raised and dark, or lit
// in the accent colour when pressed or selected.
void body(cairo_t* cr, int w, int h, bool on) {
    const double r = std::min(14.0, h / 4.0);
    roundedRect(cr, 2, 2, w - 4, h - 4, r);
    if (on) {
        verticalGradient(cr, 0, h, Rgb{0.66, 0.66, 1.0}, kAccentDeep);
    } else {
        verticalGradient(cr, 0, h, kPanelHigh, kPanel);
    }
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    if (on) {
        set(cr, kText);
    } else {
        set(cr, kAccent, 0.75);
    }
    cairo_stroke(cr);
}

void triangle(cairo_t* cr, double cx, double cy, double size, bool left, Rgb colour) {
    const double d = left ? -1 : 1;
    cairo_move_to(cr, cx + d * size * 0.55, cy);
    cairo_line_to(cr, cx - d * size * 0.45, cy - size * 0.6);
    cairo_line_to(cr, cx - d * size * 0.45, cy + size * 0.6);
    cairo_close_path(cr);
    set(cr, colour);
    cairo_fill(cr);
}

void wave(cairo_t* cr, double x, double y, double w, double h, Rgb colour) {
    cairo_set_line_width(cr, 3);
    set(cr, colour);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double px = x + t * w, py = y + h / 2 - std::sin(t * 2 * M_PI) * h * 0.35;
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_stroke(cr);
}

void drawKey(cairo_t* cr, double x, double y, double w, double h, const std::string& text, bool lit) {
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, 8);
    if (lit) {
        verticalGradient(cr, y, y + h, Rgb{0.66, 0.66, 1.0}, kAccentDeep);
    } else {
        verticalGradient(cr, y, y + h, kPanelHigh, kPanel);
    }
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    set(cr, lit ? kText : kAccent, lit ? 1.0 : 0.5);
    cairo_stroke(cr);
    label(cr, text, x, y, w, h, lit ? kDarkText : kText, 30);
}

// Every style paints its own background first, once: black where the kit
// draws the bitmap in transparent mode or over a black window, the panel's
// colour under the value selector's track and knob.
void background(cairo_t* cr, Rgb colour) {
    set(cr, colour);
    cairo_paint(cr);
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kKeyboardBack{0.05, 0.05, 0.07};

// Where a labelled button's label goes: x and width of its box (the full
// height); width 0 for a style without such a label.
struct LabelBox {
    double x = 0, w = 0;
};

// A switch's mark (a check box or a round mark) and where its label starts;
// a narrow switch (the synth strip's) has a smaller mark nearer its edge.
struct SwitchLayout {
    double bx, by, size, textX;
};
SwitchLayout switchLayout(int w, int h) {
    const bool narrow = w < 140;
    const double size = narrow ? std::min(h * 0.34, 24.0) : std::min(h * 0.42, 34.0);
    const double bx = narrow ? 8 : 16;
    return {bx, (h - size) / 2, size, bx + size + 4};
}

LabelBox tileLabel(const Row& r) { return {6, static_cast<double>(r.w - 12)}; }
LabelBox buttonLabel(const Row& r) { return {4, static_cast<double>(r.w - 8)}; }
LabelBox switchLabel(const Row& r) {
    const double x = switchLayout(r.w, r.h).textX;
    return {x, r.w - x - 6};
}

void drawTile(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    const bool on = row.variant == "on";
    background(cr, kBlack);
    body(cr, w, h, on);
    cairo_rectangle(cr, 20, 30, w - 40, 4);
    set(cr, on ? kText : kAccent);
    cairo_fill(cr);
    const LabelBox box = tileLabel(row);
    label(cr, row.label, box.x, 0, box.w, h, on ? kDarkText : kText, row.labelSize);
}

void drawButton(cairo_t* cr, const Row& row) {
    const bool on = row.variant == "on";
    background(cr, kBlack);
    body(cr, row.w, row.h, on);
    const LabelBox box = buttonLabel(row);
    label(cr, row.label, box.x, 0, box.w, row.h, on ? kDarkText : kText, row.labelSize);
}

// A check box's tick box or a radio button's round mark, then the label.
void drawSwitch(cairo_t* cr, const Row& row, bool round) {
    const int w = row.w, h = row.h;
    const bool on = row.variant == "on";
    background(cr, kBlack);
    body(cr, w, h, on);
    const SwitchLayout box = switchLayout(w, h);
    const double size = box.size, bx = box.bx, by = box.by;
    if (round) {
        cairo_arc(cr, bx + size / 2, by + size / 2, size / 2, 0, 2 * M_PI);
    } else {
        roundedRect(cr, bx, by, size, size, 5);
    }
    set(cr, on ? kText : kField);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    set(cr, on ? kDarkText : kAccent);
    cairo_stroke(cr);
    if (on && !round) {
        cairo_set_line_width(cr, size / 6);
        cairo_move_to(cr, bx + size * 0.2, by + size * 0.55);
        cairo_line_to(cr, bx + size * 0.42, by + size * 0.78);
        cairo_line_to(cr, bx + size * 0.82, by + size * 0.25);
        set(cr, kDarkText);
        cairo_stroke(cr);
    } else if (on) {
        cairo_arc(cr, bx + size / 2, by + size / 2, size / 4, 0, 2 * M_PI);
        set(cr, kDarkText);
        cairo_fill(cr);
    }
    const LabelBox text = switchLabel(row);
    label(cr, row.label, text.x, 0, text.w, h, on ? kDarkText : kText, row.labelSize);
}
void drawCheck(cairo_t* cr, const Row& row) { drawSwitch(cr, row, false); }
void drawRadio(cairo_t* cr, const Row& row) { drawSwitch(cr, row, true); }

void drawArrow(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    const bool on = row.variant == "on";
    background(cr, kBlack);
    body(cr, w, h, on);
    triangle(cr, w / 2.0, h / 2.0, std::min(w, h) * 0.45, row.label == "left", on ? kDarkText : kText);
}

void drawPointer(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    background(cr, kBlack);
    triangle(cr, w / 2.0, h / 2.0, std::min(w * 1.6, h * 0.8), row.label == "left", kAccent);
}

void drawTrack(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    background(cr, kPanel);
    roundedRect(cr, 1, 1, w - 2, h - 2, 6);
    set(cr, kPanel);
    cairo_fill(cr);
    roundedRect(cr, 8, h / 2.0 - 4, w - 16, 8, 4);
    set(cr, kField);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    set(cr, kAccent, 0.6);
    cairo_stroke(cr);
    for (int x = 12; x < w - 10; x += 20) {
        cairo_rectangle(cr, x, h / 2.0 + 8, 1, 5);
        cairo_rectangle(cr, x, h / 2.0 - 13, 1, 5);
    }
    set(cr, kAccent, 0.5);
    cairo_fill(cr);
    label(cr, row.label, 0, 0, w, h, kText, 24);
}

void drawKnob(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    background(cr, kPanel);
    roundedRect(cr, 1, 1, w - 2, h - 2, 5);
    verticalGradient(cr, 0, h, Rgb{0.95, 0.95, 1.0}, Rgb{0.65, 0.65, 0.85});
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i) cairo_rectangle(cr, w / 2.0 + i * 5 - 1, h * 0.25, 2, h * 0.5);
    set(cr, kAccentDeep);
    cairo_fill(cr);
}

// The fader's groove, framed, down to where the widget's fill begins; ticks
// on both sides. A bitmap tall enough for the volume look's groove gets it.
void drawFader(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    background(cr, kBlack);
    const double bottom = h > kFaderVolumeGrooveBottom ? kFaderVolumeGrooveBottom : kFaderNormalGrooveBottom;
    roundedRect(cr, 1, 1, w - 2, h - 2, 10);
    verticalGradient(cr, 0, h, kPanelHigh, kPanel);
    cairo_fill(cr);
    cairo_rectangle(cr, kFaderGrooveInset, kFaderGrooveInset, w - 2 * kFaderGrooveInset, bottom - kFaderGrooveInset);
    set(cr, kField);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    set(cr, kAccent, 0.6);
    cairo_stroke(cr);
    for (double y = bottom - 25; y > 12; y -= 25) {
        cairo_rectangle(cr, 3, y, 4, 1);
        cairo_rectangle(cr, w - 7, y, 4, 1);
    }
    set(cr, kAccent, 0.8);
    cairo_fill(cr);
}

void drawFill(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, kAccentDeep.r, kAccentDeep.g, kAccentDeep.b);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.70, 0.70, 1.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, 0, h - 1, w, 1);
    set(cr, Rgb{0.25, 0.25, 0.60});
    cairo_fill(cr);
}

void drawCap(cairo_t* cr, const Row&) { background(cr, Rgb{0.85, 0.85, 1.0}); }

void drawVline(cairo_t* cr, const Row& row) {
    // Black sides: drawn in transparent mode they let the rows show.
    background(cr, kBlack);
    cairo_rectangle(cr, row.w / 2.0 - 1, 0, 2, row.h);
    set(cr, kAccent);
    cairo_fill(cr);
}

void drawCube(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    background(cr, kBlack);
    roundedRect(cr, 1, 1, w - 2, h - 2, 4);
    verticalGradient(cr, 0, h, Rgb{0.75, 0.75, 1.0}, kAccentDeep);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    set(cr, kText);
    cairo_stroke(cr);
}

// The set-control menu's title row and a screen's title area.
void drawTitle(cairo_t* cr, const Row& row) {
    verticalGradient(cr, 0, row.h, Rgb{0.18, 0.20, 0.32}, Rgb{0.07, 0.08, 0.12});
    cairo_paint(cr);
    cairo_rectangle(cr, 0, row.h - 3, row.w, 3);
    set(cr, kAccent);
    cairo_fill(cr);
}

void drawMenuRow(cairo_t* cr, const Row& row) {
    const bool on = row.variant == "on";
    background(cr, on ? kAccent : Rgb{0.14, 0.14, 0.30});
    cairo_rectangle(cr, 1.5, 1.5, row.w - 3, row.h - 3);
    cairo_set_line_width(cr, 3);
    set(cr, on ? kText : kAccent);
    cairo_stroke(cr);
}

void framedField(cairo_t* cr, const Row& row) {
    background(cr, kBlack);
    roundedRect(cr, 2, 2, row.w - 4, row.h - 4, 10);
    set(cr, kField);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    set(cr, kAccent, 0.8);
    cairo_stroke(cr);
}
void drawFrame(cairo_t* cr, const Row& row) { framedField(cr, row); }
void drawNote(cairo_t* cr, const Row& row) {
    framedField(cr, row);
    label(cr, row.label, 8, 0, row.w - 16, row.h, Rgb{0.75, 0.75, 0.80}, 22, false);
}

// The column names ("A|B|C|D") over the list rows' columns.
void drawHeader(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    verticalGradient(cr, 0, h, Rgb{0.18, 0.20, 0.32}, Rgb{0.10, 0.11, 0.16});
    cairo_paint(cr);
    double columns[kListColumnCount + 1];
    std::copy(std::begin(kListColumns), std::end(kListColumns), columns);
    columns[kListColumnCount] = w;
    std::vector<std::string> names;
    std::stringstream in(row.label);
    for (std::string part; std::getline(in, part, '|');) names.push_back(part);
    for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(kListColumnCount); ++i)
        label(cr, names[i], columns[i] - kListHeaderLead, 0, columns[i + 1] - columns[i], h, kAccent, 20);
}

void drawSelect(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    background(cr, kBlack);
    roundedRect(cr, 2, 2, w - 4, h - 4, 8);
    verticalGradient(cr, 0, h, Rgb{0.36, 0.36, 0.88}, Rgb{0.22, 0.22, 0.62});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    set(cr, kAccent);
    cairo_stroke(cr);
}

// The whole keyboard: the field the typed text's line sits in, and every key
// where the keyboard finds it under a finger.
void drawKeyboard(cairo_t* cr, const Row&) {
    background(cr, kKeyboardBack);
    roundedRect(cr, kKeyboardFieldX, kKeyboardFieldY, kKeyboardFieldWidth, kKeyboardFieldHeight, 8);
    set(cr, kField);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    set(cr, kAccent);
    cairo_stroke(cr);
    static const char* keys[kKeyboardRows][kKeyboardColumns] = {
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
        {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
        {"a", "s", "d", "f", "g", "h", "j", "k", "l", "DEL"},
        {"z", "x", "c", "v", "b", "n", "m", "OK", "", "ESC"},
    };
    const int lastRow = kKeyboardRows - 1;
    for (int r = 0; r < kKeyboardRows; ++r)
        for (int c = 0; c < kKeyboardColumns; ++c) {
            const bool ok = r == lastRow && c == kKeyboardOkColumn;
            // The OK key's other places.
            if (r == lastRow && c > kKeyboardOkColumn && c < kKeyboardOkColumn + kKeyboardOkKeys) continue;
            drawKey(cr, c * kKeyboardKeyWidth, kKeyboardFirstRowY + r * kKeyboardKeyHeight,
                    ok ? kKeyboardWidestKey : kKeyboardKeyWidth, kKeyboardKeyHeight, keys[r][c], false);
        }
}

void drawLitKey(cairo_t* cr, const Row& row) {
    background(cr, kKeyboardBack);
    drawKey(cr, 0, 0, row.w, row.h, row.label, true);
}

void drawScene(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    background(cr, kBlack);
    roundedRect(cr, 3, 3, w - 6, h - 6, 10);
    verticalGradient(cr, 0, h, kPanelHigh, kPanel);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    set(cr, kAccent);
    cairo_stroke(cr);
    label(cr, row.label, 0, 0, w, h, kAccent, 44);
}

void drawSlot(cairo_t* cr, const Row& row) {
    const int w = row.w, h = row.h;
    background(cr, kBlack);
    if (row.variant == "empty") {
        roundedRect(cr, 4, 4, w - 8, h - 8, 8);
        const double dash[] = {5, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 2);
        set(cr, kAccent, 0.7);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        label(cr, "+", 0, 0, w, h, kAccent, 34);
        return;
    }
    const bool lit = row.variant == "on" || row.variant == "drag";
    body(cr, w, h, lit);
    wave(cr, 12, 12, w - 24, h - 24, lit ? kDarkText : kAccent);
    if (row.variant == "drag") {
        roundedRect(cr, 1, 1, w - 2, h - 2, 10);
        cairo_set_line_width(cr, 2);
        set(cr, Rgb{1, 1, 0});
        cairo_stroke(cr);
    }
}

// The styles a table row may name (".on" and the other variants are the
// style's business).
struct Style {
    const char* name;
    void (*draw)(cairo_t*, const Row&);
    // The box of a label that shares one size with the rows of the same
    // style and size, or none.
    LabelBox (*labelBox)(const Row&);
};

constexpr Style kStyles[] = {
    {"tile", drawTile, tileLabel},
    {"button", drawButton, buttonLabel},
    {"check", drawCheck, switchLabel},
    {"radio", drawRadio, switchLabel},
    {"arrow", drawArrow, nullptr},
    {"pointer", drawPointer, nullptr},
    {"track", drawTrack, nullptr},
    {"knob", drawKnob, nullptr},
    {"fader", drawFader, nullptr},
    {"fill", drawFill, nullptr},
    {"cap", drawCap, nullptr},
    {"vline", drawVline, nullptr},
    {"cube", drawCube, nullptr},
    {"menutitle", drawTitle, nullptr},
    {"menurow", drawMenuRow, nullptr},
    {"titlebar", drawTitle, nullptr},
    {"frame", drawFrame, nullptr},
    {"note", drawNote, nullptr},
    {"header", drawHeader, nullptr},
    {"select", drawSelect, nullptr},
    {"keyboard", drawKeyboard, nullptr},
    {"key", drawLitKey, nullptr},
    {"scene", drawScene, nullptr},
    {"slot", drawSlot, nullptr},
};

const Style* findStyle(const std::string& name) {
    for (const Style& s : kStyles)
        if (name == s.name) return &s;
    return nullptr;
}

// Kit colour index of an opaque cairo pixel: red in bits 0-4, green 5-10,
// blue 11-15.
unsigned short toIndex(std::uint32_t argb) {
    const unsigned r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return static_cast<unsigned short>((r >> 3) | ((g >> 2) << 5) | ((b >> 3) << 11));
}

// The panel's pixel for an index, as the display driver stores it.
std::uint32_t toPanel(unsigned short i) {
    return 0xFF000000u | ((i & 0x1Fu) << 19) | (((i >> 5) & 0x3Fu) << 10) | (((i >> 11) & 0x1Fu) << 3);
}

bool readTable(const std::string& path, std::vector<Row>& rows) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s could not be read.\n", path.c_str());
        return false;
    }
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        Row r;
        r.line = n;
        std::string style;
        fields >> r.name >> r.library >> r.w >> r.h >> style;
        const auto quote = text.find('"');
        const auto end = text.rfind('"');
        if (!fields || quote == std::string::npos || end == quote || r.w <= 0 || r.h <= 0) {
            std::fprintf(stderr, "%s:%d: expected: name library width height style \"label\"\n", path.c_str(), n);
            return false;
        }
        r.label = text.substr(quote + 1, end - quote - 1);
        const auto dot = style.find('.');
        r.style = style.substr(0, dot);
        if (dot != std::string::npos) r.variant = style.substr(dot + 1);
        if (findStyle(r.style) == nullptr) {
            std::fprintf(stderr, "%s:%d: unknown style \"%s\"\n", path.c_str(), n, r.style.c_str());
            return false;
        }
        r.id = r.name;
        std::replace(r.id.begin(), r.id.end(), '[', '_');
        r.id.erase(std::remove(r.id.begin(), r.id.end(), ']'), r.id.end());
        rows.push_back(r);
    }
    return true;
}

std::string baseName(const std::string& name) { return name.substr(0, name.find('[')); }

// Buttons and switches of one style and size (a radio pair, a row of
// choices, the scenes' SAVE and DELETE, the main menu's tiles) show their
// labels in one size: the largest at which all of them fit.
void shareLabelSizes(std::vector<Row>& rows) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    std::map<std::string, double> groupSize;
    const auto group = [](const Row& r) { return r.style + " " + std::to_string(r.w) + "x" + std::to_string(r.h); };
    for (const Row& r : rows) {
        const Style& style = *findStyle(r.style);
        if (style.labelBox == nullptr || r.label.empty()) continue;
        const LabelBox box = style.labelBox(r);
        if (box.w <= 0) continue;
        const double size = fittingSize(cr, r.label, box.w, r.h, r.labelSize);
        auto [at, fresh] = groupSize.emplace(group(r), size);
        if (!fresh) at->second = std::min(at->second, size);
    }
    for (Row& r : rows) {
        const auto at = groupSize.find(group(r));
        if (at != groupSize.end()) r.labelSize = at->second;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// One row drawn, reduced to the panel's colours (the surface then shows the
// bitmap as the panel will) and its indices as one string literal (compiles
// far faster than a list of numbers) of little-endian words.
Surface drawRow(const Row& r, std::string& bytes) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.w, r.h));
    cairo_t* cr = cairo_create(surface.get());
    findStyle(r.style)->draw(cr, r);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    bytes = "\"";
    static const char* hex = "0123456789abcdef";
    for (int y = 0; y < r.h; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < r.w; ++x) {
            const unsigned short index = toIndex(line[x]);
            line[x] = toPanel(index);
            for (unsigned v : {index & 0xFFu, static_cast<unsigned>(index >> 8)}) {
                bytes += "\\x";
                bytes += hex[v >> 4];
                bytes += hex[v & 15];
            }
            if ((x & 15) == 15) bytes += "\"\n\"";
        }
    }
    bytes += "\"";
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// A row's GUI_BITMAP initialiser.
std::string record(const Row& r) {
    // Appended rather than `"{" + std::to_string(...)`, which GCC 12 misreads
    // at -O3 as an overlapping copy (-Wrestrict).
    std::string text = "{";
    text += std::to_string(r.w) + ", " + std::to_string(r.h) + ", " + std::to_string(r.w * 2);
    text += ", 16, data_" + r.id + ", nullptr, nullptr}";
    return text;
}

// Writes a whole file, or says which one could not be written.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s could not be written.\n", path.string().c_str());
        return false;
    }
    return true;
}

bool writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    if (cairo_surface_write_to_png(surface, path.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s could not be written.\n", path.string().c_str());
        return false;
    }
    return true;
}

// The contact sheet: every bitmap, scaled to fit its cell, with its name.
bool writeContactSheet(const std::vector<std::pair<std::string, Surface>>& drawn,
                       const std::filesystem::path& path) {
    const int cellW = 200, cellH = 170, columns = 8;
    const int sheetRows = static_cast<int>((drawn.size() + columns - 1) / columns);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, cellW * columns, cellH * sheetRows));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.30, 0.30, 0.32);
    cairo_paint(cr);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const double x = (i % columns) * cellW, y = (i / columns) * cellH;
        cairo_surface_t* s = drawn[i].second.get();
        const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const double scale = std::min({1.0, (cellW - 10) / w, (cellH - 30) / h});
        cairo_save(cr);
        cairo_translate(cr, x + (cellW - w * scale) / 2, y + 5);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 1, 1, 1);
        char size[32];
        std::snprintf(size, sizeof size, " %dx%d", static_cast<int>(w), static_cast<int>(h));
        const std::string caption = drawn[i].first + size;
        cairo_text_extents_t e;
        cairo_text_extents(cr, caption.c_str(), &e);
        cairo_move_to(cr, x + (cellW - e.x_advance) / 2, y + cellH - 8);
        cairo_show_text(cr, caption.c_str());
    }
    cairo_destroy(cr);
    return writePng(sheet.get(), path);
}

const char* const kGeneratedBy =
    "// Generated by gui/tools/BitmapGenerator.cpp from menu/resources/Bitmaps.table: do not edit.\n";

int run(const std::string& table, const std::filesystem::path& out) {
    std::vector<Row> rows;
    if (!readTable(table, rows)) return 1;
    shareLabelSizes(rows);
    std::error_code error;
    std::filesystem::create_directories(out / "png", error);
    if (error) {
        std::fprintf(stderr, "%s could not be created.\n", (out / "png").string().c_str());
        return 1;
    }

    // Each library's source holds its rows' data and plain bitmaps in table
    // order, then its arrays; the header declares the plain bitmaps, then the
    // arrays.
    std::map<std::string, std::string> sources;  // library -> its .cpp
    std::map<std::string, std::vector<const Row*>> arrays;  // array name -> its rows in order
    std::string header = std::string(kGeneratedBy) + "#pragma once\n#include \"gui/GUI.h\"\n\n";
    std::vector<std::pair<std::string, Surface>> drawn;
    for (const Row& r : rows) {
        std::string bytes;
        Surface surface = drawRow(r, bytes);
        std::string& src = sources[r.library];
        src += "static const unsigned char data_" + r.id + "[] =\n" + bytes + ";\n";
        if (r.name.find('[') != std::string::npos) {
            arrays[baseName(r.name)].push_back(&r);
        } else {
            src += "extern const GUI_BITMAP " + r.name + " = " + record(r) + ";\n\n";
            header += "extern const GUI_BITMAP " + r.name + ";  // " + r.library + ".so\n";
        }
        if (!writePng(surface.get(), out / "png" / (r.id + ".png"))) return 1;
        drawn.emplace_back(r.name, std::move(surface));
    }
    for (const auto& [name, members] : arrays) {
        const std::string& library = members.front()->library;
        const std::string declaration =
            "extern const GUI_BITMAP " + name + "[" + std::to_string(members.size()) + "]";
        std::string& src = sources[library];
        src += declaration + " = {\n";
        for (const Row* r : members) src += "    " + record(*r) + ",\n";
        src += "};\n\n";
        header += declaration + ";  // " + library + ".so\n";
    }
    for (const auto& [library, src] : sources)
        if (!writeFile(out / (library + ".cpp"), std::string(kGeneratedBy) + "#include \"gui/GUI.h\"\n\n" + src))
            return 1;
    if (!writeFile(out / "MenuBitmaps.h", header)) return 1;
    return writeContactSheet(drawn, out / "contact-sheet.png") ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s TABLE OUTDIR\n", argv[0]);
        return 2;
    }
    const int status = run(argv[1], argv[2]);
    cairo_debug_reset_static_data();
    return status;
}
