// Font baker: glyph rendering with FreeType, shelf packing, the glyph file and the atlas PNG.
#include "FontBaker.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <nlohmann/json.hpp>

namespace fontbaker {

// Appends to out, so fonts from the lines before a bad one stay there when this returns false. A #
// starts a comment anywhere in a line, so a colour is written without it: #102030 would be cut
// away and the line refused as too short. Words after the colour are ignored.
bool parseFontList(std::string_view text, std::vector<FontDesc>& out, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    FontDesc desc;
    std::string colour;
    if (!(words >> desc.key)) continue;  // blank or comment line
    if (!(words >> desc.file >> desc.size >> desc.outline >> colour) || desc.size <= 0 || desc.outline < 0) {
      error = "font list line " + std::to_string(number) + ": expected key, file, size, outline, colour";
      return false;
    }
    // A dash keeps the outline colour that FontDesc starts with.
    if (colour != "-") {
      char* end = nullptr;
      unsigned long value = std::strtoul(colour.c_str(), &end, 16);
      // Both checks are needed: 12345 parses to its end but is too short, while 12345g has six
      // characters but stops at the g.
      if (*end != '\0' || colour.size() != 6) {
        error = "font list line " + std::to_string(number) + ": bad colour " + colour;
        return false;
      }
      desc.outlineColor = static_cast<std::uint32_t>(value);
    }
    out.push_back(desc);
  }
  return true;
}

// Damaged input never fails the call. A bad sequence is dropped one byte at a time and decoding
// resumes at the next byte, so a good character right after a broken one is kept.
std::vector<char32_t> decodeUtf8(std::string_view text) {
  // The smallest code that needs 0, 1, 2 or 3 continuation bytes. C0 80 decodes to 0, which is
  // below 0x80, so it is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes. A stray continuation byte
    // such as 0x80 matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The last continuation byte must lie inside the text. For a single byte the limit is raised
    // by one, so that test cannot reject it. The negative case has to come first, before extra is
    // used in the sum.
    if (extra < 0 || i + extra >= text.size() + (extra == 0)) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: five, four or three bits for one, two or three
    // continuation bytes. E2 82 AC starts as 2, becomes 0x82 after the second byte and 0x20AC
    // after the third.
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra && ok; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    if (ok && (code < kMin[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) ok = false;
    if (!ok) {
      ++i;
      continue;
    }
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// The reverse of decodeUtf8: 0x20AC gives E2 82 AC. The code is not checked, so surrogates and
// values above 0x10FFFF must be kept out by the caller.
std::string encodeUtf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// Shuts out both control ranges and delete, so a line break inside a table's text does not ask the
// font for a glyph.
bool isPrintable(char32_t code) { return code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0); }

// The characters present whatever the texts contain: ASCII, Latin-1, the main Cyrillic letters and
// common punctuation and signs. The ranges step around the control codes that isPrintable refuses.
std::set<char32_t> baseCharset() {
  std::set<char32_t> out;
  for (char32_t c = 0x20; c < 0x7F; ++c) out.insert(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) out.insert(c);
  for (char32_t c = 0x400; c <= 0x45F; ++c) out.insert(c);
  for (char32_t c :
       {0x490, 0x491,  // Ukrainian ghe with upturn
        0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x2116, 0x20AC, 0x2122})
    out.insert(c);
  return out;
}

// Adds to the set without clearing it, so several tables can be gathered into one. Entries that
// are not objects, or have no string under "value", are skipped without an error.
bool addTableCharacters(std::string_view json, std::set<char32_t>& out, std::string& error) {
  // The last argument turns exceptions off; broken JSON comes back as a discarded value, which the
  // next check catches.
  auto table = nlohmann::json::parse(json, nullptr, false);
  if (table.is_discarded() || !table.is_array()) {
    error = "not a string table (a JSON array)";
    return false;
  }
  for (const auto& entry : table) {
    if (!entry.is_object()) continue;
    auto value = entry.find("value");
    if (value == entry.end() || !value->is_string()) continue;
    for (char32_t c : decodeUtf8(value->get_ref<const std::string&>())) {
      if (isPrintable(c)) out.insert(c);
    }
  }
  return true;
}

// Fills in x and y and returns the height used, margins included. Sorting is done on indices, so
// rects keeps its order and callers can match it to their own list. The width is never enlarged:
// each rectangle must fit in width less two gaps. With width 11 and gap 1, sizes 4x5, 4x3 and 4x2
// land at (1,1), (6,1) and (1,7), and the result is 10.
int packRects(std::vector<Rect>& rects, int width, int gap) {
  std::vector<std::size_t> order(rects.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Tallest first keeps the shelves tight; ties by index keep the atlas repeatable.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rects[a].height > rects[b].height; });
  int x = gap, y = gap, shelf = 0;
  for (std::size_t i : order) {
    Rect& r = rects[i];
    // Blank glyphs such as the space take no room and must not open a new shelf.
    if (r.width == 0 || r.height == 0) {
      r.x = r.y = 0;
      continue;
    }
    if (x + r.width + gap > width) {
      x = gap;
      y += shelf + gap;
      shelf = 0;
    }
    r.x = x;
    r.y = y;
    x += r.width + gap;
    shelf = std::max(shelf, r.height);
  }
  return y + shelf + gap;
}

namespace {

// A rendered coverage image with its placement relative to the pen on the base line.
struct Coverage {
  int left = 0;
  // Rows from the base line up to the top edge, positive upwards, so the image reaches height -
  // top rows below the base line.
  int top = 0;
  int width = 0;
  int height = 0;
  // One byte a pixel, row after row with no padding.
  std::vector<std::uint8_t> alpha;
};

struct GlyphDeleter {
  void operator()(FT_Glyph g) const { FT_Done_Glyph(g); }
};
using GlyphPtr = std::unique_ptr<std::remove_pointer_t<FT_Glyph>, GlyphDeleter>;

bool toCoverage(FT_Glyph glyph, Coverage& out) {
  FT_Glyph g = glyph;
  if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 0) != 0) return false;
  GlyphPtr owned(g);
  auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(g);
  const FT_Bitmap& b = bitmap->bitmap;
  // The format matters only when there are pixels. A space has an empty bitmap and passes as a 0
  // by 0 image.
  if (b.width > 0 && b.rows > 0 && b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  out.left = bitmap->left;
  out.top = bitmap->top;
  out.width = static_cast<int>(b.width);
  out.height = static_cast<int>(b.rows);
  out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int row = 0; row < out.height; ++row) {
    // Rows lie pitch bytes apart, which can be more than the width, so they are copied one by one.
    const unsigned char* src = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
    std::copy(src, src + out.width, out.alpha.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
  }
  return true;
}

struct Rendered {
  char32_t code = 0;
  // Whole pixels, without the outline; bakeFont adds that when it fills in the Glyph.
  int advance = 0;
  Coverage shape;                     // the whole glyph with its outline
  std::vector<std::uint32_t> pixels;  // premultiplied ARGB, shape's size
};

// Cairo's ARGB32 wants colours already multiplied by alpha. Adding 127 before dividing rounds to
// nearest: channel 255 at alpha 128 gives 128.
std::uint32_t premultiplied(std::uint32_t rgb, unsigned alpha) {
  auto channel = [&](int shift) { return (((rgb >> shift) & 0xFF) * alpha + 127) / 255; };
  return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

bool bakeFont(const FontDesc& desc, const std::string& facePath, const std::set<char32_t>& chars, BakedFont& out,
              std::string& error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "cannot start FreeType";
    return false;
  }
  // Declared before the stroker's owner, so it is destroyed after it; the stroker needs the
  // library to free itself. Closing the library also closes a face still open on an early return.
  std::unique_ptr<std::remove_pointer_t<FT_Library>, decltype(&FT_Done_FreeType)> libraryOwner(library,
                                                                                               &FT_Done_FreeType);
  FT_Face face = nullptr;
  if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0) {
    error = "cannot open font " + facePath;
    return false;
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(desc.size)) != 0) {
    error = "cannot size font " + facePath;
    return false;
  }
  FT_Stroker stroker = nullptr;
  if (desc.outline > 0) {
    if (FT_Stroker_New(library, &stroker) != 0) {
      error = "cannot make the outline stroker";
      return false;
    }
    // The radius is in 64ths of a pixel: an outline of 2 is passed as 128.
    FT_Stroker_Set(stroker, desc.outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }
  // Without an outline the pointer is null, and unique_ptr then skips the deleter.
  std::unique_ptr<std::remove_pointer_t<FT_Stroker>, decltype(&FT_Stroker_Done)> strokerOwner(stroker,
                                                                                              &FT_Stroker_Done);

  out = BakedFont{};
  out.key = desc.key;
  out.face = face->family_name ? face->family_name : "";
  out.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  out.size = desc.size;
  out.outline = desc.outline;

  std::vector<Rendered> rendered;
  for (char32_t code : chars) {
    // Index 0 is the font's "no such glyph" slot; drawing it would put a placeholder box in the
    // atlas.
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) {
      out.missing.push_back(code);
      continue;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) {
      out.missing.push_back(code);
      continue;
    }
    Rendered r;
    r.code = code;
    // The advance comes in 64ths of a pixel and is rounded to nearest: 680 becomes 712 >> 6, which
    // is 11.
    r.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    FT_Glyph raw = nullptr;
    if (FT_Get_Glyph(face->glyph, &raw) != 0) {
      out.missing.push_back(code);
      continue;
    }
    GlyphPtr glyph(raw);
    Coverage fill;
    if (!toCoverage(glyph.get(), fill)) {
      out.missing.push_back(code);
      continue;
    }
    if (stroker && fill.width > 0) {
      FT_Glyph border = nullptr;
      FT_Glyph_Copy(glyph.get(), &border);
      // The outside border, filled, is the glyph grown by the outline width.
      if (border && FT_Glyph_StrokeBorder(&border, stroker, 0, 1) == 0) {
        GlyphPtr borderOwner(border);
        toCoverage(border, r.shape);
      }
    }
    // Reached with no outline, with a blank glyph, or when the border could not be made; the plain
    // white glyph is used in each case.
    if (r.shape.width == 0) {
      r.shape = fill;
      r.pixels.resize(fill.alpha.size());
      for (std::size_t i = 0; i < fill.alpha.size(); ++i) r.pixels[i] = premultiplied(0xFFFFFF, fill.alpha[i]);
    } else {
      // White fill over the dark border.
      r.pixels.resize(r.shape.alpha.size());
      // Offset from the border image to the fill image inside it. The y difference is reversed
      // because top counts upwards. With fill at left 1, top 10 and border at left -1, top 12,
      // both are 2, so border pixel (2,2) reads fill pixel (0,0).
      int dx = fill.left - r.shape.left, dy = r.shape.top - fill.top;
      for (int y = 0; y < r.shape.height; ++y) {
        for (int x = 0; x < r.shape.width; ++x) {
          unsigned oa = r.shape.alpha[static_cast<std::size_t>(y) * r.shape.width + x];
          unsigned fa = 0;
          int fx = x - dx, fy = y - dy;
          if (fx >= 0 && fy >= 0 && fx < fill.width && fy < fill.height)
            fa = fill.alpha[static_cast<std::size_t>(fy) * fill.width + fx];
          // The fill lies over the border, which shows only through what the fill leaves open.
          // Fill 128 over border 255 gives 128 + 127 = 255, fully opaque.
          unsigned a = fa + (oa * (255 - fa) + 127) / 255;
          auto channel = [&](int shift) {
            unsigned o = (desc.outlineColor >> shift) & 0xFF;
            // Each term already carries its coverage, so the result is premultiplied. Fill 128
            // over a solid black border gives 128.
            return (255 * fa + o * oa * (255 - fa) / 255 + 127) / 255;
          };
          r.pixels[static_cast<std::size_t>(y) * r.shape.width + x] =
              (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
      }
    }
    rendered.push_back(std::move(r));
  }

  // The base line sits low enough that no glyph reaches above the line's top, and the line is
  // tall enough for the deepest descender.
  int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6) + desc.outline;
  // FreeType's descender is negative below the base line, hence the sign change. Part pixels round
  // up: 200 64ths become 4 pixels.
  int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6) + desc.outline;
  for (const auto& r : rendered) {
    // Blank glyphs have no edges to measure.
    if (r.shape.width == 0) continue;
    ascent = std::max(ascent, r.shape.top);
    descent = std::max(descent, r.shape.height - r.shape.top);
  }
  int faceHeight = static_cast<int>((face->size->metrics.height + 63) >> 6) + 2 * desc.outline;
  out.base = ascent;
  out.lineHeight = std::max(faceHeight, ascent + descent);
  // The face can go only now, since the metrics above were its last use; the name and style were
  // copied into out earlier.
  FT_Done_Face(face);

  std::vector<Rect> rects;
  long area = 0;
  int widest = 0;
  for (const auto& r : rendered) {
    rects.push_back({0, 0, r.shape.width, r.shape.height});
    // The extra pixel each way stands for the gap that packRects leaves.
    area += static_cast<long>(r.shape.width + 1) * (r.shape.height + 1);
    widest = std::max(widest, r.shape.width);
  }
  // Doubles from 64 until a square of this width holds the glyph area plus a fifth for waste,
  // stopping at 4096: an area of 10000 asks for 12000, so 128 is chosen. The second loop may pass
  // that limit, because the widest glyph and its two margins must fit for packRects to work.
  int width = 64;
  while (static_cast<long>(width) * width < area * 6 / 5 && width < 4096) width *= 2;
  while (width < widest + 2) width *= 2;
  // The height is what the packing needs and is not rounded to a power of two.
  int height = std::max(1, packRects(rects, width, 1));
  out.width = width;
  out.height = height;
  // Zero is fully transparent, so the gaps between glyphs stay empty.
  out.pixels.assign(static_cast<std::size_t>(width) * height, 0);

  // rects was filled in the same order as rendered, and packRects keeps that order, so one index
  // serves both.
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const Rendered& r = rendered[i];
    const Rect& rect = rects[i];
    for (int y = 0; y < rect.height; ++y) {
      std::copy_n(r.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rect.width, rect.width,
                  out.pixels.begin() + static_cast<std::ptrdiff_t>(rect.y + y) * width + rect.x);
    }
    Glyph g;
    g.code = r.code;
    g.rect = rect;
    // Outlined glyphs start one outline width after the pen, so the border never reaches back
    // over the field's left margin, and advance by it.
    g.xoffset = rect.width > 0 ? r.shape.left + desc.outline : 0;
    // Distance from the line's top down to the glyph's top: base 20 and top 14 give 6. It is never
    // negative, because the base was raised to the tallest glyph.
    g.yoffset = rect.width > 0 ? out.base - r.shape.top : 0;
    g.xadvance = r.advance + desc.outline;
    out.glyphs.push_back(g);
  }
  return true;
}

namespace {
// Enough for text inside double quotes, which is how toXml writes attributes; an apostrophe can
// pass as it is. UTF-8 survives the byte loop because the bytes of longer characters never equal
// these ASCII signs.
std::string xmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}
}  // namespace

// Describes a single page. pageFile is written as given and is not opened, so it must name the
// image as the reader of this file will look for it.
std::string toXml(const BakedFont& font, const std::string& pageFile) {
  std::ostringstream os;
  os << "<?xml version=\"1.0\"?>\n<font>\n";
  os << "  <info face=\"" << xmlEscape(font.face) << "\" size=\"" << font.size << "\" bold=\"" << (font.bold ? 1 : 0)
     << "\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" "
     << "aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" outline=\"" << font.outline << "\"/>\n";
  os << "  <common lineHeight=\"" << font.lineHeight << "\" base=\"" << font.base << "\" scaleW=\"" << font.width
     << "\" scaleH=\"" << font.height << "\" pages=\"1\" packed=\"0\" alphaChnl=\"0\" "
     << "redChnl=\"0\" greenChnl=\"0\" blueChnl=\"0\"/>\n";
  os << "  <pages>\n    <page id=\"0\" file=\"" << xmlEscape(pageFile) << "\"/>\n  </pages>\n";
  os << "  <chars count=\"" << font.glyphs.size() << "\">\n";
  for (const Glyph& g : font.glyphs) {
    // The cast makes the id a decimal number: A is written as 65.
    os << "    <char id=\"" << static_cast<std::uint32_t>(g.code) << "\" x=\"" << g.rect.x << "\" y=\"" << g.rect.y
       << "\" width=\"" << g.rect.width << "\" height=\"" << g.rect.height << "\" xoffset=\"" << g.xoffset
       << "\" yoffset=\"" << g.yoffset << "\" xadvance=\"" << g.xadvance << "\" page=\"0\" chnl=\"15\"/>\n";
  }
  os << "  </chars>\n";
  // The game's text fields do not kern: the advances already carry the spacing.
  os << "  <kernings count=\"0\"/>\n</font>\n";
  return os.str();
}

bool writePng(const BakedFont& font, const std::string& path, std::string& error) {
  // Cairo asks for a writable buffer and font is const, hence the copy. Cairo uses this memory
  // directly, so it has to outlive the surface.
  std::vector<std::uint32_t> pixels = font.pixels;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, font.width, font.height, font.width * 4);
  // One check covers both steps: if the surface could not be created, the write returns that
  // surface's error. Cairo undoes the premultiplication, so the PNG holds plain colours.
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace fontbaker
