// Sound synthesiser: pelloria_synth IN.snd OUT.wav
#include <fstream>
#include <iostream>
#include <sstream>

#include "Synth.h"

// Reads a description, renders it in memory and writes the WAV through a temporary file, exiting
// with 2 for wrong usage and 1 for a failure to read, parse or write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pelloria_synth IN.snd OUT.wav\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const synth::Score score = synth::parse(text.str());
    const std::string wav = synth::toWav(synth::render(score), score.rate);
    const std::string temp = std::string(argv[2]) + ".tmp";
    {
      // The inner block closes the stream before the rename, so the file gets its final name after
      // its buffer has been flushed.
      std::ofstream out(temp, std::ios::binary);
      out << wav;
      if (!out) {
        std::cerr << temp << ": cannot write\n";
        return 1;
      }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
      std::cerr << argv[2] << ": cannot write\n";
      return 1;
    }
  } catch (const synth::ParseError& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
