// The error of a broken embedded data file: names the file and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace pelloria {

class DataFileError : public std::runtime_error {
 public:
  DataFileError(std::string file, const std::string& reason)
      : std::runtime_error("data file \"" + file + "\": " + reason), file_(std::move(file)) {}

  // The embedded name of the broken file.
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

}  // namespace pelloria
