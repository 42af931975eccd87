#pragma once
// The sideways strip of venue or ball samples with their labels and lock marks. It finds
// what a tap hit (a venue's image rectangle, within 98 units of a ball's centre, or a
// label's bounds), selects available entries and asks for the notice of locked ones.
#include "app/catalogue.h"
#include "platform/services.h"
#include "platform/storage.h"
#include "platform/widgets.h"
#include "scenes/sceneNames.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::ui {

enum class StripKind { Venue, Ball };

class EntryStrip {
public:
  EntryStrip(Node* parent, Services& s, StripKind kind);

  // Availability, lock marks and labels from the record as it stands.
  void refreshLocks(const Json& progress);
  // Selects the entry with this value; none when no entry has it.
  void selectValue(std::string_view value);
  int selected() const { return selected_; }
  std::string selectedValue() const;
  bool available(int entry) const { return entries_[entry].available; }
  void setListening(bool listening) { scroll_->setListening(listening); }
  ScrollView& scroll() { return *scroll_; }

  // Every tap in the strip, before it is tested.
  std::function<void()> onAnyTap;
  // A tap on a locked entry's image: show this notice scene.
  std::function<void(SceneName notice)> onLockedTap;

private:
  struct Entry {
    Node* image = nullptr;
    Node* lockMark = nullptr;
    Node* label = nullptr;
    Node* plate = nullptr;  // under the label, shown with it
    bool available = true;
  };
  void tap(float x, float y);
  bool imageHit(const Entry& e, float x, float y) const;
  void paintLabels();

  Services& services_;
  StripKind kind_;
  std::span<const PickerItem> items_;
  std::unique_ptr<ScrollView> scroll_;
  std::vector<Entry> entries_;
  int selected_ = -1;
};

}  // namespace kv::ui
