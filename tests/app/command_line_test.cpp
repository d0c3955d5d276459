/*
 * Passes argument lists straight to ParseCommandLine and checks the result, which carries either a
 * set of launch options or an error text. The tests cover the defaults that an empty list gives,
 * one long command line whose values are read back field by field, and a table of mistakes with
 * the words that each error must contain. No window is opened and no game starts here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"

namespace Tundrel {
namespace {

// Takes a vector so that a test can write its arguments as a braced list. No program name comes
// first: element 0 is already the first option.
CommandLineResult Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

TEST(CommandLineTest, NoOptionsStartTheWindowedGameAtTheDefaultSize) {
  const CommandLineResult result = Parse({});
  ASSERT_TRUE(result.options);
  EXPECT_FALSE(result.options->headless);
  EXPECT_EQ(result.options->width, 540);
  EXPECT_EQ(result.options->height, 960);
  EXPECT_FALSE(result.options->dataDir);
  EXPECT_FALSE(result.options->seed);
}

TEST(CommandLineTest, ReadsEveryOption) {
  // --headless is accepted here because --script is given too; without it the option is refused,
  // as the table of mistakes shows. The seed is 2^64 - 1, the largest value an unsigned 64-bit
  // integer holds, and the table checks that one more is refused.
  const CommandLineResult result =
      Parse({"--data-dir", "/tmp/d", "--assets", "a", "--headless", "--size", "720x1280", "--seed",
             "18446744073709551615", "--scene", "MainGame", "--script", "-", "--log", "run.log", "--verbose", "--renderer", "software"});
  ASSERT_TRUE(result.options) << result.error;
  const LaunchOptions& o = *result.options;
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(o.assetsDir, std::filesystem::path("a"));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.scene, "MainGame");
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.logFile, std::filesystem::path("run.log"));
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.renderer, Engine::RendererKind::Software);
  EXPECT_EQ(Parse({"--renderer", "accelerated"}).options->renderer, Engine::RendererKind::Accelerated);
  EXPECT_EQ(Parse({}).options->renderer, Engine::RendererKind::Automatic);
}

TEST(CommandLineTest, MistakesAreNamed) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"game.txt"}, "unexpected argument game.txt"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-4"}, "--seed needs a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
      {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "540x960x2"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "99999x960"}, "--size needs WIDTHxHEIGHT"},
      {{"--scene", ""}, "--scene needs a non-empty value"},
      {{"--headless"}, "--headless needs --script"},
      {{"--renderer", "gl"}, "--renderer needs software or accelerated; not gl"},
  };
  for (const Case& c : cases) {
    const CommandLineResult result = Parse(c.args);
    EXPECT_FALSE(result.options) << c.error;
    // Looks for the expected words anywhere in the error, so text may be added around them without
    // breaking the test.
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace Tundrel
