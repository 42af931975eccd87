#pragma once
// The information screens' centred text blocks.
#include <string>
#include <vector>

namespace kv::ui {

// A block that opens with a line break, each line led by four blanks; with spaced, an
// empty line between consecutive lines.
std::string textBlock(const std::vector<std::string>& lines, bool spaced);

}  // namespace kv::ui
