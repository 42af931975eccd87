/*
 * Shared pieces of the screens' look: frames, panels, marks behind texts, button sets and lock
 * covers, with small helpers for sounds, scene changes and decoding pictures early. Drawing order
 * carries much of it, because a node added later lies on top: frames are built from back to front,
 * and a plate or band made for an existing text is followed by bringing that text forward. A
 * ButtonSet keeps the actions itself, so a tap and a key press run the same one.
 */
#include "scenes/ui/look.h"

#include "app/catalogue.h"
#include "platform/audio.h"
#include "platform/picturePrefetch.h"
#include "platform/scenes.h"
#include "platform/storage.h"

#include <algorithm>

namespace kv::ui {

Node* header(Node* view, const std::string& title) {
  newRect(view, kWidth / 2, kHeaderHeight / 2, kWidth, kHeaderHeight, kHeaderBlue);
  return newText(view, title, kWidth / 2, kHeaderHeight / 2, 40, Align::Center, kWhite);
}

void background(Node* view, float tint) {
  float h = kHeight - kHeaderHeight;
  newImage(view, "Images/background.jpg", kWidth / 2, kHeaderHeight + h / 2, kWidth, h);
  newRect(view, kWidth / 2, kHeaderHeight + h / 2, kWidth, h, {0.05f, 0.35f, 0.1f, tint});
}

Node* screenFrame(Node* view, const std::string& title, float tint) {
  background(view, tint);
  return header(view, title);
}

void coverBelowHeader(Node* view) {
  float h = kHeight - kHeaderHeight;
  Node* cover = newRect(view, kWidth / 2, kHeaderHeight + h / 2, kWidth, h, {0, 0, 0, 0.5f});
  // The cover swallows every touch that misses the overlay's controls.
  cover->onTouch = [](const TouchEvent&) { return true; };
}

// The cover comes before the panel, so the panel is not dimmed, and controls the caller adds
// afterwards lie above both.
Node* modalPanel(Node* view, const std::string& title, float panelW, float panelH) {
  header(view, title);
  coverBelowHeader(view);
  return newRoundedRect(view, kWidth / 2, kHeight / 2, panelW, panelH, 50, kPanelGreen);
}

// Sized once from the text as it stands; a later change of text, font size or place does not move
// the plate.
Node* plateUnder(Node* text, float marginX, float marginY) {
  constexpr float kCorner = 24;
  const std::string& t = text->text();
  float lines = 1 + static_cast<float>(std::count(t.begin(), t.end(), '\n'));
  // An empty first line gets no plate. For "\nTeam" with height 80 at y 200, lines is 2 and
  // skipped 40, so the plate covers 200 to 240 before its margins.
  float skipped = !t.empty() && t.front() == '\n' ? text->height / lines : 0;
  // The left edge depends on the alignment: a text 200 wide at x 500 starts at 500, 300 or 400 for
  // left, right and centre.
  float left = text->align == Align::Left    ? text->x
               : text->align == Align::Right ? text->x - text->width
                                             : text->x - text->width / 2;
  float top = text->y - text->height / 2 + skipped;
  float h = text->height - skipped;
  Node* plate = newRoundedRect(text->parent(), left + text->width / 2, top + h / 2, text->width + 2 * marginX,
                               h + 2 * marginY, kCorner, kLabelPlate);
  text->toFront();  // the plate came last; the text goes back on top of it
  return plate;
}

// The band spans the screen less 30 units at each side, whatever the text's own place and width,
// so the parent should start at the screen's left edge.
Node* markOwnLine(Node* text) {
  constexpr float kBandMarginY = 10, kBandInset = 30;
  Node* band =
      newRect(text->parent(), kWidth / 2, text->y, kWidth - 2 * kBandInset, text->height + 2 * kBandMarginY, kOwnBand);
  text->toFront();
  text->fill = kRed;
  return band;
}

Node* ringOwnFlag(Node* flag, Color colour, float width) {
  // Clear of the flag's own edge, which the bracket picture already rings in white.
  constexpr float kRingGap = 10;
  // Half the stroke is added so that its inner edge keeps the gap: an 87 wide flag with a stroke
  // of 6 gives a radius of 56.5, and the ring runs from 53.5 to 59.5.
  Node* ring = newCircle(flag->parent(), flag->x, flag->y, flag->width / 2 + kRingGap + width / 2, {0, 0, 0, 0});
  ring->stroke = colour;
  ring->strokeWidth = width;
  return ring;
}

// Goes down one size at a time and stops at the smallest, so a long text can still end up wider
// than maxWidth. A text that already fits is never enlarged.
void fitWidth(Node* text, float maxWidth, int smallest) {
  while (text->width > maxWidth && text->fontSize() > smallest) text->setFontSize(text->fontSize() - 1);
}

// Both boxes are measured in the same outer space, so subtracting the ancestor's corner cancels
// its scrolling: a node at left 350 in content scrolled to -400 is at 750.
Bounds boundsIn(const Node* node, const Node* ancestor) {
  Bounds b = node->bounds();
  Bounds a = ancestor->bounds();  // a group's box starts at its origin
  return {b.left - a.left, b.top - a.top, b.right - a.left, b.bottom - a.top};
}

void playButtonSound(Services& s) { s.audio.play(kButtonSound); }
void playSelectionSound(Services& s) { s.audio.play(kSelectionSound); }

// Actions and buttons are pushed in step, so the order of adding gives the index that press()
// takes. The button's callback holds this, so the set must stay where it is once it has buttons.
Button& ButtonSet::add(Node* parent, const std::string& label, float x, float y, float w, float h,
                       std::function<void()> onPress) {
  actions_.push_back(std::move(onPress));
  size_t index = actions_.size() - 1;
  buttons_.push_back(std::make_unique<Button>(parent, label, x, y, w, h, [this, index] { actions_[index](); }));
  buttons_.back()->shape()->onTouch = [](const TouchEvent&) { return true; };
  return *buttons_.back();
}

// Returns false for an index without a button and for a button that is not listening, so a key
// obeys the same switch as a tap.
bool ButtonSet::press(size_t i) {
  if (i >= buttons_.size() || !buttons_[i]->listening()) return false;
  actions_[i]();
  return true;
}

// Place, size and the label's open colour are copied here, so create it after the button is laid
// out and while its label still has its normal colour.
LockLook::LockLook(Node* parent, Button& button)
    : cover_(newRoundedRect(parent, button.shape()->x, button.shape()->y, button.shape()->width, button.shape()->height,
                            button.shape()->radius, {0, 0, 0, 0.75f})),
      label_(button.label()),
      open_(button.label()->fill) {
  label_->toFront();
}

// Changes the look only; whether a locked button reacts is up to its action.
void LockLook::setLocked(bool locked) {
  constexpr Color kLockedLabel{0.8f, 0.8f, 0.8f, 1};
  cover_->visible = locked;
  label_->fill = locked ? kLockedLabel : open_;
}

// Listening stops before the scene change so a second press cannot start another. If the change is
// refused it is switched back on, or the screen would stay up with dead controls.
bool leadTo(Services& s, SceneName scene, const std::function<void(bool)>& setListening) {
  setListening(false);
  bool went = s.scenes.gotoScene(scene);
  if (!went) setListening(true);
  return went;
}

void decodeVenueAhead(Services& s, const std::string& venue) {
  // A name that is not a venue is passed over, so callers may hand in a stored value unchecked.
  if (isVenue(venue)) prefetchPicture(s.storage.resourceDir() + "/" + fieldImagePath(venue));
}

void ButtonSet::setListening(bool listening) {
  for (auto& b : buttons_) b->setListening(listening);
}

}  // namespace kv::ui
