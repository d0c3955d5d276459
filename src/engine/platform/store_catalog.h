#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/product_info.h"

namespace Engine {

// The products the store sells, with the price text the store shows for each. Loading refuses a
// file that is missing, is not JSON, has no product, repeats a name or an identifier, or gives a
// pack no coins or a discount outside 0..1000 percent, naming the file and the field.
class StoreCatalog {
 public:
  static constexpr const char* kAssetPath = "config/store.json";
  static constexpr int kMaxDiscount = 1000;

  static StoreCatalog Load(const std::filesystem::path& path);
  static StoreCatalog FromJson(const nlohmann::json& json, const std::string& source);

  const std::vector<ProductInfo>& Products() const { return _products; }
  // The price text of the product with this identifier, or empty.
  std::string Price(const std::string& productId) const;
  // The product with this catalogue name or identifier, or nullptr.
  const ProductInfo* FindByName(const std::string& name) const;
  const ProductInfo* FindById(const std::string& productId) const;

 private:
  std::vector<ProductInfo> _products;
  std::map<std::string, std::string> _prices;
};

}  // namespace Engine
