#pragma once

#include <string>

namespace Engine {

// One product of the store-purchase service's catalogue, as the game reads it.
struct ProductInfo {
  std::string Name;  // the name in the service's catalogue, used to buy it
  std::string Id;    // the store identifier
  int Coin = 0;      // coins in the pack
  int Discount = 0;  // extra coins in percent during a sale
  std::string Title; // the pack's name as the player reads it ("Pouch of coins"); may be empty
};

}  // namespace Engine
