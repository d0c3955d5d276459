#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game_run.h"

namespace TundrelScenario {
namespace {

using Json = nlohmann::json;

struct Box {
  double x, y, width, height;
  bool Inside(const Box& outer) const {
    // Half a pixel for rounding.
    return x >= outer.x - 0.5 && y >= outer.y - 0.5 && x + width <= outer.x + outer.width + 0.5 &&
           y + height <= outer.y + outer.height + 0.5;
  }
  bool Overlaps(const Box& other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
  }
};

// The dump's elements by name (the first of a name, as drawn).
std::map<std::string, Box> Elements(const Json& dump) {
  std::map<std::string, Box> boxes;
  for (const Json& element : dump.at("elements")) {
    boxes.emplace(element.at("name").get<std::string>(),
                  Box{element.at("x").get<double>(), element.at("y").get<double>(),
                      element.at("width").get<double>(), element.at("height").get<double>()});
  }
  return boxes;
}

// The real game screen in windows of the shapes players have, its powerups in stock: what the
// script's dump lists is on screen, and the powerup buttons, their counts and the read-outs stay
// in their places.
TEST(ScreenShapes, TheGameScreensElementsStayOnScreenAndInTheirPanels) {
  for (const char* size : {"450x975", "540x940", "600x900", "800x1280", "768x1024", "1280x800"}) {
    SCOPED_TRACE(size);
    RunFolder folder;
    folder.StoreProfile({{"powerupQuantities", {{"ChangeColor", 12}, {"Shuffle", 3}, {"Rocket", 7}, {"Bomb", 99}}},
                         {"powerupUnlocked", {{"ChangeColor", true}, {"Shuffle", true}, {"Rocket", true}, {"Bomb", true}}}});
    const RunResult run = folder.Run("wait_idle\ndump " + folder.File("screen.json") + "\nquit\n",
                                     std::string("--scene MainGame --seed 3 --size ") + size);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::map<std::string, Box> boxes = Elements(folder.ReadJson("screen.json"));
    const std::string shape = size;
    const Box screen{0, 0, std::stod(shape.substr(0, shape.find('x'))), std::stod(shape.substr(shape.find('x') + 1))};
    for (const auto& [name, box] : boxes) EXPECT_TRUE(box.Inside(screen)) << name;

    const char* buttons[] = {"powerupChangeColor", "powerupShuffle", "powerupRocket", "powerupBomb"};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
      const std::string button = buttons[i];
      ASSERT_TRUE(boxes.contains(button) && boxes.contains(button + "Count")) << button;
      EXPECT_TRUE(boxes.at(button).Inside(boxes.at("panelPowerups"))) << button;
      EXPECT_TRUE(boxes.at(button + "Count").Inside(boxes.at(button))) << button;
      for (std::size_t j = i + 1; j < std::size(buttons); ++j)
        EXPECT_FALSE(boxes.at(button).Overlaps(boxes.at(buttons[j]))) << button << " and " << buttons[j];
    }
    EXPECT_FALSE(boxes.at("textScore").Overlaps(boxes.at("textTarget")));
    EXPECT_FALSE(boxes.at("textScore").Overlaps(boxes.at("textStage")));
  }
}

}  // namespace
}  // namespace TundrelScenario
