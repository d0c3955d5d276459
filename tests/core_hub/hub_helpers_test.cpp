/*
 * Checks two small helpers: stack-style pushing and popping at the end of a plain std::vector, and
 * a slot per type that holds one shared instance. The slot is reached through static calls and
 * keeps its content between them, so the Locator test ends by emptying it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/list_as_stack_extension.h"
#include "core/locator.h"

namespace {

using GameCore::ListAsStackExtension;

TEST(ListAsStackExtension, PushesItemsAndSequencesAndPopsFromTheEnd) {
  std::vector<std::string> list;
  ListAsStackExtension::Push(list, std::string("a"));
  ListAsStackExtension::Push(list, std::vector<std::string>{"b", "c"});
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ListAsStackExtension::Pop(list), "c");
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST(ListAsStackExtension, PopOnAnEmptyListIsOutOfRange) {
  std::vector<int> list;
  EXPECT_THROW(ListAsStackExtension::Pop(list), std::out_of_range);
}

// Declared only for the Locator test, so its slot is still empty when that test makes its first
// check.
struct Service {
  int id = 0;
};

TEST(Locator, HoldsTheLastInstanceSetOrNone) {
  EXPECT_EQ(GameCore::Locator<Service>::Instance(), nullptr);
  auto first = std::make_shared<Service>(Service{1});
  GameCore::Locator<Service>::Set(first);
  GameCore::Locator<Service>::Set(std::make_shared<Service>(Service{2}));
  EXPECT_EQ(GameCore::Locator<Service>::Instance()->id, 2);
  GameCore::Locator<Service>::Set(nullptr);
  EXPECT_EQ(GameCore::Locator<Service>::Instance(), nullptr);
}

}  // namespace
