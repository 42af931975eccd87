#pragma once
// A column of exclusive radio buttons, each with its option text to its right.
#include "platform/services.h"
#include "platform/widgets.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::ui {

constexpr const char* kRadioSheet = "Images/radioButtonSheet.png";
constexpr float kRadioSize = 75;
constexpr float kRadioSpacing = 125;

class RadioColumn {
public:
  // The column is centred on centreX; its first button stands at firstY. Pressing a button
  // plays the selection sound.
  RadioColumn(Node* parent, Services& s, const std::vector<std::string>& options, float centreX, float firstY);
  // Turns on the option with this text; the first when none has it.
  void choose(std::string_view option);
  const std::string& chosen() const { return options_[static_cast<size_t>(group_.selected())]; }
  void setListening(bool listening) { group_.setListening(listening); }
  // Height from the first button's centre to the last one's, for a column of this many.
  static float span(size_t options) { return kRadioSpacing * static_cast<float>(options - 1); }

private:
  std::vector<std::string> options_;
  RadioGroup group_{kRadioSheet, kRadioSize};
};

}  // namespace kv::ui
