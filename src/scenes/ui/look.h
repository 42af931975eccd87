#pragma once
// The game's shared look: the screen frame (header bar, background under a green tint),
// the modal panel of overlays, buttons, and the two interface sounds.
#include "platform/canvas.h"
#include "platform/display.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "scenes/sceneNames.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv::ui {

constexpr float kWidth = kCanvasWidth, kHeight = kCanvasHeight;
constexpr float kHeaderHeight = 120;
constexpr Color kHeaderBlue{0.05f, 0.1f, 0.35f, 1};
constexpr Color kPanelGreen{0.1f, 0.45f, 0.2f, 1};
// The colour at the foot of the menus' backdrop picture (#1f6e29): what meets a bar below it.
constexpr Color kBackdropFoot{31 / 255.0f, 110 / 255.0f, 41 / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
// The selection's red, a touch lighter than pure red so that it reads on a dark plate at
// better than 4.5 to 1, as white does at better than 15 to 1.
constexpr Color kRed{1, 0.2f, 0.2f, 1};
// Labels set straight over the background picture stand on a dark plate, so they read over
// the busy crowd and the field lines alike.
constexpr Color kLabelPlate{0, 0, 0, 0.7f};
constexpr float kTint = 0.625f;
constexpr float kDenseTint = 0.875f;
constexpr float kMenuButtonW = 540, kMenuButtonH = 192;
constexpr float kListButtonW = 360, kListButtonH = 96;
// Where the two buttons at the bottom of a list screen stand.
constexpr float kBottomButtonY = 1830;
constexpr float kBottomButtonsTop = kBottomButtonY - kListButtonH / 2;
constexpr float kBottomLeftX = kWidth / 4, kBottomRightX = kWidth * 3 / 4;
// Every list begins 100 units below the header's edge and ends 100 units after its last row.
constexpr float kListMargin = 100;
constexpr float kTextSize = 40;
constexpr const char* kButtonSound = "Audio/button.mp3";
constexpr const char* kSelectionSound = "Audio/selection.mp3";
// The menu music on the background channel; match scenes pause and resume that channel.
constexpr const char* kMenuMusic = "Audio/Not_For_Nothing.mp3";
constexpr int kMusicChannel = 1;

// The header bar with its centred title; returns the title text.
Node* header(Node* view, const std::string& title);
// Background image with the green tint over everything below the header.
void background(Node* view, float tint = kTint);
// Background and header together: the screen frame.
Node* screenFrame(Node* view, const std::string& title, float tint = kTint);
// A black half-transparent cover over everything below the header band, taking every touch.
void coverBelowHeader(Node* view);
// An overlay's look: header, black cover at 50% below it, green rounded panel in the middle.
// Returns the panel.
Node* modalPanel(Node* view, const std::string& title, float panelW, float panelH);

// A dark rounded plate just larger than a text already in place (a block's leading empty
// line left out), set beneath it in its parent; the caller shows and hides it with the text.
// Labels take the default margins; a block of lines wants more room above and below.
constexpr float kLabelPlateMarginX = 18, kLabelPlateMarginY = 4;
constexpr float kBlockPlateMarginX = 10, kBlockPlateMarginY = 24;
Node* plateUnder(Node* text, float marginX = kLabelPlateMarginX, float marginY = kLabelPlateMarginY);

// The player's own team where it stands among others: a dark band behind its row or line
// (dark, so the selection's red reads on it as on the labels' plates), and a white ring
// around its flag; on the bracket, where every flag has a thin white ring of its own, a
// wider ring in the selection red.
constexpr Color kOwnBand{0, 0, 0, 0.55f};
constexpr Color kOwnRing{1, 1, 1, 1};
constexpr float kOwnRingWidth = 8;
constexpr float kBracketRingWidth = 12;
// A band across the screen behind a line of text already in place, set beneath it in its
// parent, with the text in the selection colour; returns the band.
Node* markOwnLine(Node* text);
// A white ring just outside a round flag already in place, set over it in its parent.
Node* ringOwnFlag(Node* flag, Color colour = kOwnRing, float width = kOwnRingWidth);

// Shrinks a text below its size until it is no wider than maxWidth: our system font is
// wider than a phone's, and the long help lines must stay on the screen.
void fitWidth(Node* text, float maxWidth, int smallest = 24);

// A node's box in the coordinates of one of its ancestors (a list's content).
Bounds boundsIn(const Node* node, const Node* ancestor);

// Played on a free channel from 6 up.
void playButtonSound(Services& s);
void playSelectionSound(Services& s);

// Escape on a desktop and the back key on a phone.
inline bool isBackKey(const std::string& key) { return key == "escape" || key == "back"; }

// The buttons of one screen, listening together: a tap that leads away silences them all.
// A button swallows the touches on it, so a list beneath never takes them for its own.
class ButtonSet {
public:
  Button& add(Node* parent, const std::string& label, float x, float y, float w, float h,
              std::function<void()> onPress);
  void setListening(bool listening);
  Button& operator[](size_t i) { return *buttons_[i]; }
  // Presses a button as a tap would (the back key); false when it is not listening.
  bool press(size_t i);

private:
  std::vector<std::unique_ptr<Button>> buttons_;
  std::vector<std::function<void()>> actions_;
};

// A locked button's look: a black cover, 75% opaque, darkens it without taking its taps (it
// still answers, with its notice), and its label stands above the cover in light grey, so
// it reads without looking available.
class LockLook {
public:
  LockLook(Node* parent, Button& button);
  void setLocked(bool locked);

private:
  Node* cover_;
  Node* label_;
  Color open_;
};

// Leads away from a screen: silences its controls, then goes. A change that fails (a scene
// nobody registered) leaves the screen working, so the player is never stuck.
bool leadTo(Services& s, SceneName scene, const std::function<void(bool)>& setListening);

// A screen one tap from a match starts decoding its venue's picture (platform/
// picturePrefetch.h); "random" and any name outside the catalogue are left to the match.
void decodeVenueAhead(Services& s, const std::string& venue);

}  // namespace kv::ui
