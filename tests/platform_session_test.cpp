// The session store: a typed key reads only a value of its own type, whatever a script put
// under its name; the driver's names see what the typed keys wrote.
#include "platform/session.h"

#include <gtest/gtest.h>

#include <climits>

namespace kv {
namespace {

constexpr SessionKey<std::string> kText{"text"};
constexpr SessionKey<int> kNumber{"number"};
constexpr SessionKey<bool> kFlag{"flag"};

TEST(Session, ATypedKeyReadsOnlyAValueOfItsType) {
  struct Case {
    nlohmann::json stored;
    std::optional<std::string> text;
    std::optional<int> number;
    std::optional<bool> flag;
  } cases[] = {
      {"yes", "yes", std::nullopt, std::nullopt},
      {7, std::nullopt, 7, std::nullopt},
      {2.9, std::nullopt, 2, std::nullopt},  // a whole number of the game, as it always was
      {-1e300, std::nullopt, std::nullopt, std::nullopt},
      {double(INT_MAX) * 2, std::nullopt, std::nullopt, std::nullopt},
      {true, std::nullopt, std::nullopt, true},
      {nullptr, std::nullopt, std::nullopt, std::nullopt},
      {nlohmann::json::array({1}), std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    Session session;
    for (const char* name : {"text", "number", "flag"}) ASSERT_TRUE(session.setJson(name, c.stored));
    EXPECT_EQ(session.find(kText), c.text) << c.stored;
    EXPECT_EQ(session.find(kNumber), c.number) << c.stored;
    EXPECT_EQ(session.find(kFlag), c.flag) << c.stored;
    EXPECT_EQ(session.get(kText, "fallback"), c.text.value_or("fallback")) << c.stored;
    EXPECT_EQ(session.get(kNumber, 4), c.number.value_or(4)) << c.stored;
    EXPECT_TRUE(session.has(kText));
  }
}

TEST(Session, NamesSeeTheTypedValuesAndOnlyDeclaredOnesAreSet) {
  Session session;
  EXPECT_FALSE(session.has(kText));
  EXPECT_EQ(session.get(kNumber), 0);
  session.set(kText, std::string_view("typed"));
  session.set(kNumber, 3);
  EXPECT_EQ(session.json("text"), nlohmann::json("typed"));
  EXPECT_EQ(session.json("number"), nlohmann::json(3));
  EXPECT_EQ(session.json("other"), std::nullopt);

  constexpr std::array<std::string_view, 2> names = {"text", "number"};
  session.declare(names);
  EXPECT_TRUE(session.setJson("number", 5));
  EXPECT_EQ(session.get(kNumber), 5);
  EXPECT_FALSE(session.setJson("other", 1));
  EXPECT_EQ(session.json("other"), std::nullopt);
}

}  // namespace
}  // namespace kv
