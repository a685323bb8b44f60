// The game binary: parses the options and runs the application on a backend.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("pelloria 1.1.4");
      return 0;
    }
  }
  std::puts("pelloria: the platform layer is not built yet");
  return 0;
}
