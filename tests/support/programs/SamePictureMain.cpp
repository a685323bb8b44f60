// Compares two PNG pictures: the same size, and no channel of any pixel more than one step
// apart (layers cached by the renderer round a step differently from drawing anew).
//   pelloria_same_picture A.png B.png     exit 0 when alike, 1 (with where they differ) if not
#include <cstdio>
#include <cstdlib>

#include "platform/display/BitmapData.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pelloria_same_picture A.png B.png\n");
    return 2;
  }
  auto a = platform::BitmapData::load(argv[1]);
  auto b = platform::BitmapData::load(argv[2]);
  if (!a || !b) {
    std::fprintf(stderr, "cannot read %s\n", !a ? argv[1] : argv[2]);
    return 1;
  }
  if (a->width() != b->width() || a->height() != b->height()) {
    std::fprintf(stderr, "%s is %dx%d, %s is %dx%d\n", argv[1], a->width(), a->height(), argv[2], b->width(),
                 b->height());
    return 1;
  }
  long apart = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < a->height(); ++y)
    for (int x = 0; x < a->width(); ++x) {
      const uint32_t p = a->getPixel32(x, y), q = b->getPixel32(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 1) {
          if (apart++ == 0) firstX = x, firstY = y;
          break;
        }
      }
    }
  if (apart == 0) return 0;
  std::fprintf(stderr, "%ld pixels differ, the first at %d,%d\n", apart, firstX, firstY);
  return 1;
}
