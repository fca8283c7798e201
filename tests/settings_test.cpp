#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings.h"

namespace {

struct SizeCase {
  const char* text;
  bool ok;
  int width, height;
};

TEST(SurfaceSize, ParsesOnlyPlainSidesWithinRange) {
  const SizeCase cases[] = {
      {"640x480", true, 640, 480},
      {"1X1", true, 1, 1},
      {"32767x32767", true, 32767, 32767},
      {"0640x0480", true, 640, 480},
      {"0x480", false, 0, 0},
      {"640x0", false, 0, 0},
      {"32768x10", false, 0, 0},
      {"99999999999999999999x10", false, 0, 0},
      {"-640x480", false, 0, 0},
      {"+640x480", false, 0, 0},
      {" 640x480", false, 0, 0},
      {"640x480 ", false, 0, 0},
      {"640*480", false, 0, 0},
      {"640x", false, 0, 0},
      {"x480", false, 0, 0},
      {"640", false, 0, 0},
      {"", false, 0, 0},
      {"640x480x3", false, 0, 0},
      {"6.4x480", false, 0, 0},
  };
  for (const SizeCase& c : cases) {
    int width = -1, height = -1;
    EXPECT_EQ(graph::parse_surface_size(c.text, width, height), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(width, c.width) << c.text;
      EXPECT_EQ(height, c.height) << c.text;
    } else {
      EXPECT_EQ(width, -1) << "a bad size must leave the result alone: " << c.text;
    }
  }
}

// The names of the CSZUMRA_ variables in this process's environment.
std::vector<std::string> cszumra_names() {
  std::vector<std::string> names;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq && std::strncmp(*e, "CSZUMRA_", 8) == 0) {
      names.emplace_back(*e, static_cast<size_t>(eq - *e));
    }
  }
  return names;
}

// The settings as each case sets them, whatever the shell that runs the test has exported: every
// CSZUMRA_ variable is taken away for the case and put back after it.
class Settings : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : cszumra_names()) {
      saved_.emplace_back(name, std::getenv(name.c_str()));
      unsetenv(name.c_str());
    }
  }
  void TearDown() override {
    for (const std::string& name : cszumra_names()) unsetenv(name.c_str());
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Settings, BadValuesSayWhichSettingAndWhatItMustBe) {
  setenv("CSZUMRA_HEADLESS", "yes", 1);
  unsetenv("CSZUMRA_SURFACE");
  EXPECT_NE(graph::read_settings().surface_error.find("CSZUMRA_HEADLESS must be"),
            std::string::npos);
  setenv("CSZUMRA_HEADLESS", "1", 1);
  setenv("CSZUMRA_SURFACE", "big", 1);
  graph::Settings s = graph::read_settings();
  EXPECT_TRUE(s.headless);
  EXPECT_EQ(s.surface_error,
            "CSZUMRA_SURFACE must be WIDTHxHEIGHT, each side 1 to 32767 (for example 640x480), "
            "not \"big\"");
  setenv("CSZUMRA_SURFACE", "800x600", 1);
  setenv("CSZUMRA_TRACE", "", 1);
  s = graph::read_settings();
  EXPECT_EQ(s.surface_error, "");
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  ASSERT_TRUE(s.trace.has_value()) << "an empty trace setting is still a setting, and an error";
  EXPECT_FALSE(s.snapshots.has_value());
}

}  // namespace
