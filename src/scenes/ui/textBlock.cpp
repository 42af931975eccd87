/*
 * Joins lines into one indented text; an empty list gives an empty string.
 */
#include "scenes/ui/textBlock.h"

namespace kv::ui {

std::string textBlock(const std::vector<std::string>& lines, bool spaced) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += i > 0 && spaced ? "\n\n" : "\n";
    text += "    " + lines[i];
  }
  return text;
}

}  // namespace kv::ui
