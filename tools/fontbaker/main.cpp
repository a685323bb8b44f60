// Font baker: bakes every font of the font list into DIR/<key>_0.png and DIR/<key>.fnt.
// Usage: pelloria_fontbaker --desc LIST --font-dir DIR --out DIR [--strings TABLE.json ...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FontBaker.h"

namespace {

// Reads the font list and any string tables, builds one character set for all fonts, then bakes
// each font on its own thread and writes its glyph file and atlas image. The worker threads share
// the descriptions and characters read-only and report through one error slot per font. The main
// thread reads those slots after joining. Bad options return 2, a failed input or font returns 1,
// and missing glyphs alone are printed as warnings.
bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool writeFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string listPath, fontDir, outDir;
  std::vector<std::string> tables;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A missing value becomes an empty string, which the check after the loop turns into the usage
    // message.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (arg == "--desc") listPath = value();
    else if (arg == "--font-dir") fontDir = value();
    else if (arg == "--out") outDir = value();
    else if (arg == "--strings") {
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) tables.push_back(argv[++i]);
    } else {
      std::cerr << "fontbaker: unknown option " << arg << "\n";
      return 2;
    }
  }
  if (listPath.empty() || fontDir.empty() || outDir.empty()) {
    std::cerr << "usage: pelloria_fontbaker --desc LIST --font-dir DIR --out DIR [--strings TABLE.json ...]\n";
    return 2;
  }

  std::string text, error;
  std::vector<fontbaker::FontDesc> descs;
  // An unreadable file skips the parser and leaves error empty, which is how the message below
  // tells the two failures apart.
  if (!readFile(listPath, text) || !fontbaker::parseFontList(text, descs, error)) {
    std::cerr << "fontbaker: " << listPath << ": " << (error.empty() ? "cannot read" : error) << "\n";
    return 1;
  }
  std::set<char32_t> chars = fontbaker::baseCharset();
  for (const auto& table : tables) {
    if (!readFile(table, text) || !fontbaker::addTableCharacters(text, chars, error)) {
      std::cerr << "fontbaker: " << table << ": " << (error.empty() ? "cannot read" : error) << "\n";
      return 1;
    }
  }

  // The error_code overload reports failure without throwing; a directory that could not be made
  // shows up later as a failed write.
  std::error_code made;
  std::filesystem::create_directories(outDir, made);

  // The fonts are independent: bake them side by side.
  std::vector<std::string> errors(descs.size());
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < descs.size(); ++i) {
    // The index is captured by value because the loop changes it while threads run; the rest is by
    // reference and outlives them through the join. Each thread writes only errors[i], so no lock
    // is needed.
    workers.emplace_back([&, i] {
      const auto& desc = descs[i];
      fontbaker::BakedFont font;
      std::string err;
      if (!fontbaker::bakeFont(desc, fontDir + "/" + desc.file, chars, font, err)) {
        errors[i] = err;
        return;
      }
      for (char32_t c : font.missing) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        errors[i] += "warning: " + desc.file + " has no glyph for " + code + "\n";
      }
      // Assigning drops any warnings collected above, so the text no longer starts with "warning:"
      // and counts as a failure in the exit status.
      if (!writeFile(outDir + "/" + desc.key + ".fnt", fontbaker::toXml(font, desc.key + "_0.png"))) {
        errors[i] = "cannot write the glyph file of " + desc.key;
        return;
      }
      if (!fontbaker::writePng(font, outDir + "/" + desc.key + "_0.png", err)) errors[i] = err;
    });
  }
  for (auto& w : workers) w.join();
  int status = 0;
  for (std::size_t i = 0; i < descs.size(); ++i) {
    if (errors[i].empty()) continue;
    std::cerr << "fontbaker: " << descs[i].key << ": " << errors[i] << "\n";
    if (errors[i].rfind("warning:", 0) != 0) status = 1;
  }
  return status;
}
