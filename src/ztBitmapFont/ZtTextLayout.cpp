// Line breaking of the bitmap text field.
#include "ztBitmapFont/ZtTextLayout.h"

#include <algorithm>

#include "ztBitmapFont/ZtBitmapFont.h"

namespace pelloria {

namespace {

// Breaks text into lines that fit a field, measuring candidates with the font, and converts
// between UTF-8 and code points. The text is first upper-cased if asked and split into paragraphs;
// each paragraph is then wrapped, cut to one line or kept whole, depending on the settings. Lines
// and the base width collect in one result that the breaking code fills by reference. Splitting
// keeps empty pieces, so there is at least one paragraph even for empty text.
std::vector<std::u32string> split(std::u32string_view text, char32_t at) {
  std::vector<std::u32string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t pos = text.find(at, start);
    if (pos == std::u32string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

// Holds references only, so it must not outlive the font, settings and result given to it.
struct Breaker {
  const ZtBitmapFont& font;
  const ZtTextLayout::Settings& s;
  ZtTextLayout& out;

  int width(const std::u32string& text) const { return font.getTextWidth(text, s.letterSpacing, s.fontScale); }
  bool fits(const std::u32string& text) const { return width(text) <= s.fieldWidth; }
  // Closes a line at a break without its last character: "one two " with the blank added behind
  // its word is stored as "one two". The base width is left as it is.
  void closeLast(std::u32string line) {
    if (!line.empty()) line.pop_back();
    out.lines.push_back(std::move(line));
  }
  // Closes the paragraph's final line with any trailing blank kept, and widens the base width if
  // the line needs it.
  void closeOpen(const std::u32string& line) {
    out.lines.push_back(line);
    out.baseWidth = std::max(out.baseWidth, width(line));
  }

  void wrapped(const std::u32string& paragraph) {
    // Words split at single blanks; each tab is a word of its own.
    std::vector<std::u32string> words;
    for (const auto& piece : split(paragraph, U' ')) {
      std::size_t start = 0;
      while (true) {
        std::size_t tab = piece.find(U'\t', start);
        if (tab == std::u32string::npos) {
          // Two blanks in a row give an empty word, which later adds its own blank and so keeps
          // the gap. Nothing is added for the empty rest after a tab.
          if (start == 0 || start < piece.size()) words.push_back(piece.substr(start));
          break;
        }
        if (tab > start) words.push_back(piece.substr(start, tab - start));
        words.emplace_back(1, U'\t');
        start = tab + 1;
      }
    }
    const std::u32string tabText = std::u32string(static_cast<std::size_t>(s.numSpacesInTab), U' ') + U'\t';
    auto isTab = [&](std::size_t i) { return i < words.size() && words[i] == U"\t"; };
    std::u32string line;
    bool lastDropped = false;
    for (std::size_t i = 0; i < words.size();) {
      const bool tab = isTab(i);
      const bool nextToTab = (i > 0 && isTab(i - 1)) || isTab(i + 1);
      std::u32string addition = tab ? tabText : words[i] + (nextToTab ? U"" : U" ");
      // With 10 pixels per character, no spacing and a field of 60, "aaa bb cc" takes "aaa " (40),
      // but "aaa bb " needs 70. So "aaa" is closed and "bb" is tried again on an empty line, where
      // "bb cc " just fits at 60.
      if (fits(line + addition)) {
        line += addition;
        lastDropped = false;
        ++i;
        continue;
      }
      if (!line.empty()) {
        closeLast(line);
        line.clear();
        // A single-line field ends at its first break and drops the remaining words.
        if (!s.multiLine) return;
        if (tab) ++i;  // a tab at the break is dropped
        lastDropped = false;
        continue;
      }
      // The word alone is wider than the field: it is not shown.
      if (!s.multiLine) return;
      lastDropped = true;
      ++i;
    }
    // No line is stored when the last word was too wide to show. An empty paragraph still gives a
    // line, holding one blank if that fits.
    if (line.empty() && lastDropped) return;
    closeOpen(line);
  }

  // Gives one line per paragraph: whole words while they fit, then single characters up to the
  // first that does not. The rest of the paragraph is dropped.
  void cut(std::u32string paragraph) {
    std::u32string blanks(static_cast<std::size_t>(s.numSpacesInTab), U' ');
    std::u32string expanded;
    for (char32_t c : paragraph) {
      if (c == U'\t') expanded += blanks;
      else expanded += c;
    }
    std::u32string line;
    for (const auto& word : split(expanded, U' ')) {
      if (fits(line + word)) {
        line += word + U' ';
        continue;
      }
      // An empty word fails only if the line is already too wide through its last blank. With 10
      // pixels per character and a field of 30, "abc  d" ends as "abc " and widens the base width
      // to 40.
      if (word.empty()) break;
      for (char32_t c : word) {
        if (!fits(line + c)) {
          closeLast(line);
          return;
        }
        line += c;
      }
      line += U' ';  // the whole word fitted after all, one character at a time
    }
    closeOpen(line);
  }
};

}  // namespace

ZtTextLayout ZtTextLayout::make(const ZtBitmapFont& font, std::u32string_view source, const Settings& settings) {
  ZtTextLayout out;
  // The base width starts at the field's width and can only grow from there.
  out.baseWidth = settings.fieldWidth;
  std::u32string text(source);
  if (settings.autoUpperCase) std::transform(text.begin(), text.end(), text.begin(), toUpper);
  std::vector<std::u32string> paragraphs;
  // A carriage return separates paragraphs only in text that has no newline.
  if (text.find(U'\n') != std::u32string::npos) paragraphs = split(text, U'\n');
  else if (text.find(U'\r') != std::u32string::npos) paragraphs = split(text, U'\r');
  else paragraphs.push_back(text);
  if (!settings.multiLine) paragraphs.resize(1);

  Breaker breaker{font, settings, out};
  for (const auto& paragraph : paragraphs) {
    if (settings.fixedWidth && settings.wordWrap) {
      breaker.wrapped(paragraph);
    } else if (settings.fixedWidth) {
      breaker.cut(paragraph);
    } else {
      // Without a fixed width nothing is broken: a tab becomes one blank, and the longest line
      // sets the base width if it exceeds the field.
      std::u32string line = paragraph;
      std::replace(line.begin(), line.end(), U'\t', U' ');
      out.baseWidth = std::max(out.baseWidth, breaker.width(line));
      out.lines.push_back(std::move(line));
    }
  }
  return out;
}

std::u32string ZtTextLayout::decode(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, with -1 for one that cannot start a sequence. The
    // bytes C3 A9 have one follower: 3 shifted by 6 bits plus 0x29 gives 0xE9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    bool ok = extra >= 0 && i + extra < text.size() + (extra == 0);
    char32_t code = extra <= 0 ? c : c & (0x3F >> extra);
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!ok) {
      // A byte that starts no complete sequence stands for its own value, and decoding resumes at
      // the very next byte, so no input is lost.
      out += static_cast<char32_t>(c);
      ++i;
      continue;
    }
    out += code;
    i += extra + 1;
  }
  return out;
}

// The code's size picks one to four bytes: 0x20AC takes three, E2 82 AC.
std::string ZtTextLayout::encode(std::u32string_view text) {
  std::string out;
  for (char32_t code : text) {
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
  }
  return out;
}

// Maps one character to one, so the text can be changed in place at the same length. It covers
// basic Latin, Latin-1 and Cyrillic ranges; 0xF7 is the division sign and stays, and 0xFF has its
// capital outside Latin-1.
char32_t ZtTextLayout::toUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c == 0x491) return 0x490;
  return c;
}

}  // namespace pelloria
