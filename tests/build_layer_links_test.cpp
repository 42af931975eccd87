// The build's link check between layers (cmake/checkLinks.sh), on two small layers of its
// own: a call declared by hand from the lower into the upper one fails, naming the symbol
// and both layers; calls downward, and the same inline code in both, pass.
#include <gtest/gtest.h>

#include "e2e_support.h"

#include <string>

namespace kv {
namespace {

TEST(LayerLinks, AHandDeclaredCallUpwardFailsNamingTheSymbolAndBothLayers) {
  test::TempDir dir;
  // Both hold the inline helper; only the upper one may call the other.
  const std::string shared = "inline int twice(int x) { return 2 * x; }\n";
  dir.write("upper.cpp", "namespace kv {\n" + shared +
                             "int lower(int);\nint upper(int x) { return lower(twice(x)); }\n}\n");
  dir.write("lower.cpp", "namespace kv {\n" + shared + "int lower(int x) { return twice(x); }\n}\n");
  dir.write("climbing.cpp", "namespace kv {\nint upper(int);\nint climbs(int x) { return upper(x); }\n}\n");
  auto run = [&](const std::string& command) { return test::shellRun("cd " + dir.path() + " && " + command + " 2>&1"); };
  for (const char* name : {"upper", "lower", "climbing"}) {
    const auto built = run(std::string(KORVALO_TEST_CXX) + " -c " + name + ".cpp -o " + name + ".o && " +
                           KORVALO_TEST_AR + " rcs lib" + name + ".a " + name + ".o");
    ASSERT_EQ(built.exitCode, 0) << built.out;
  }
  const std::string check = std::string("bash ") + KORVALO_TEST_SOURCE_DIR + "/cmake/checkLinks.sh " + KORVALO_TEST_NM;
  const auto fine = run(check + " lower=liblower.a= upper=libupper.a=lower");
  EXPECT_EQ(fine.exitCode, 0) << fine.out;
  const auto failed = run(check + " lower=libclimbing.a= upper=libupper.a=lower");
  EXPECT_NE(failed.exitCode, 0) << failed.out;
  EXPECT_NE(failed.out.find("the lower layer uses kv::upper(int), defined in the upper layer"), std::string::npos)
      << failed.out;
}

}  // namespace
}  // namespace kv
