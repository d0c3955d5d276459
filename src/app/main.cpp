/*
 * Passes the arguments after the program name to RunGame and returns its exit code.
 */
#include <string_view>
#include <vector>

#include "app/game_launcher.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return Tundrel::RunGame(args);
}
