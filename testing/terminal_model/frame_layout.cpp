#include "testing/terminal_model/frame_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "app/screen_layout.h"
#include "testing/terminal_model/frame_check.h"

namespace termflag {

namespace {

constexpr char kCounterText[] = "Frame: ";
constexpr uint16_t kCounterAttribute = 8;
constexpr uint16_t kClearAttribute = 15;

struct SceneGlyph {
  char glyph;
  uint16_t attribute;
};

// What the scene draws (the counter and the texts over it are drawn last, and never change place).
constexpr SceneGlyph kSceneGlyphs[] = {{' ', kClearAttribute}, {'.', 4}, {'o', 8}, {'*', 13}};

bool IsScene(const ConsoleCell& cell) {
  return std::any_of(std::begin(kSceneGlyphs), std::end(kSceneGlyphs), [&](const SceneGlyph& g) {
    return cell.asciiChar == g.glyph && cell.attributes == g.attribute;
  });
}

ConsoleCell Cell(char glyph, uint16_t attribute) {
  return ConsoleCell{glyph, 0, attribute};
}

}  // namespace

// The reference is made into the frame that the screen must show exactly: its scene cells take the
// scene glyph the screen shows there, if any, and the counter the number it shows. The frame check
// then holds the whole screen to it, colours included.
std::string FirstLayoutDifference(const TerminalModel& screen,
                                  const std::vector<ConsoleCell>& reference, int32_t width,
                                  int32_t height) {
  const ScreenLayout layout = ScreenLayoutFor(width, height);
  const int32_t counterColumn = layout.counterColumn;
  const int32_t counterRow = layout.counterRow;
  std::vector<ConsoleCell> expected = reference;
  for (int32_t x = counterColumn; x < width; ++x) {
    expected[static_cast<size_t>(counterRow) * width + x] = Cell(' ', kClearAttribute);
  }
  const bool tooSmall = screen.width < width || screen.height < height;
  const int32_t columns = std::min(width, screen.width);
  const int32_t rows = std::min(height, tooSmall ? screen.height - 1 : screen.height);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      ConsoleCell& cell = expected[static_cast<size_t>(y) * width + x];
      if (!IsScene(cell)) {
        continue;
      }
      const char32_t shown = screen.At(x, y).codePoint;
      for (const SceneGlyph& scene : kSceneGlyphs) {
        if (shown == static_cast<char32_t>(scene.glyph)) {
          cell = Cell(scene.glyph, scene.attribute);
        }
      }
    }
  }
  if (counterRow < rows && counterColumn < columns) {
    std::string counter;
    for (int32_t x = counterColumn; x < columns; ++x) {
      const char32_t shown = screen.At(x, counterRow).codePoint;
      counter += shown < 128 ? static_cast<char>(shown) : '?';
    }
    size_t length = counter.rfind(kCounterText, 0) == 0 ? sizeof kCounterText - 1 : 0;
    while (length > 0 && length < counter.size() &&
           std::isdigit(static_cast<unsigned char>(counter[length]))) {
      ++length;
    }
    for (size_t i = 0; i < length; ++i) {
      expected[static_cast<size_t>(counterRow) * width + counterColumn + i] =
          Cell(counter[i], kCounterAttribute);
    }
  }
  FrameCheck check;
  check.blackMayReadAsDefault = true;
  return FirstFrameDifference(screen, expected.data(), width, height, check);
}

}  // namespace termflag
