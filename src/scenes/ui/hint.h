#pragma once
// A short hint on the labels' dark plate just above the bottom buttons, for a moment: what
// a button needs before it can do anything ("Choose your team first"). It takes no touches.
#include "platform/clock.h"
#include "platform/display.h"

#include <string>

namespace kv::ui {

inline constexpr double kHintMs = 1800;

class Hint {
public:
  Hint(Node* parent, Timers& timers);
  ~Hint();
  Hint(const Hint&) = delete;
  Hint& operator=(const Hint&) = delete;

  // Shows the text for kHintMs from now, a hint already shown included.
  void show(const std::string& text);
  void hide();
  bool shown() const { return group_->visible; }

private:
  Timers& timers_;
  Node* group_;
  Node* plate_;
  Node* text_;
  TimerId timer_ = 0;
};

}  // namespace kv::ui
