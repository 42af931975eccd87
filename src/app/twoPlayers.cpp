/*
 * Keeps both players' team picks in one JSON document, writing them as given and filtering them on
 * the way back in.
 */
#include "app/twoPlayers.h"

#include "app/catalogue.h"

namespace kv {

namespace {

constexpr const char* kPlayer1 = "player1";
constexpr const char* kPlayer2 = "player2";

std::string choiceIn(const Json& document, const char* member) {
  const auto it = document.find(member);
  // The type test must come before get_ref, which throws on a value that is not a string.
  if (it == document.end() || !it->is_string()) return {};
  const auto& name = it->get_ref<const std::string&>();
  return name == kRandomChoice || isTeam(name) ? name : std::string();
}

}  // namespace

TwoPlayerChoices loadTwoPlayerChoices(const Storage& storage) {
  TwoPlayerChoices choices;
  const auto document = storage.readDocument(kTwoPlayersDocument);
  if (!document || !document->is_object()) return choices;
  choices.player1 = choiceIn(*document, kPlayer1);
  choices.player2 = choiceIn(*document, kPlayer2);
  // Two "random" picks may stand together, but "Costa_Rica" twice leaves player 2 empty.
  if (choices.player2 == choices.player1 && choices.player1 != kRandomChoice) choices.player2.clear();
  return choices;
}

bool saveTwoPlayerChoices(const Storage& storage, const TwoPlayerChoices& choices) {
  // Nothing is checked here; an unknown or doubled team is dropped at the next load.
  return storage.writeDocument(kTwoPlayersDocument, {{kPlayer1, choices.player1}, {kPlayer2, choices.player2}});
}

}  // namespace kv
