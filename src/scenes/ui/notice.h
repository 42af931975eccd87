#pragma once
// A modal notice: a message on a green panel and an "Accept" that hides it.
#include "platform/scenes.h"
#include "scenes/ui/look.h"

#include <string>

namespace kv::ui {

struct NoticeText {
  std::string title;
  std::string message;
  bool silentAccept = false;  // the placeholder notice's "Accept" plays nothing
};

// The one notice of a write that failed (a full disk, a file-size limit), scene::notSaved,
// shown over the scene the step led to; a step that could not save went no further, so
// trying again once space is free carries on where it stopped.
NoticeText notSavedText();
// The notice of a progress record that did not read at start-up, scene::progressDamaged:
// it was kept aside and the record started again.
NoticeText progressDamagedText();
// Shows that notice when a write failed since `failedBefore` (Storage::failedWrites()).
void tellIfNotSaved(Services& services, int failedBefore);

class Notice : public Scene {
public:
  Notice(Services& s, NoticeText text) : Scene(s), text_(std::move(text)) {}

  void create() override;
  void show(Phase phase) override;
  bool key(const std::string& name) override;

private:
  NoticeText text_;
  ButtonSet buttons_;
};

}  // namespace kv::ui
