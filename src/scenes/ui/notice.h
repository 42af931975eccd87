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
