/*
 * Turns the store catalogue's JSON into a checked list of products with their prices, and looks
 * products up by name or id. Load reads the file and passes its content to FromJson, which checks
 * one product at a time through small field readers. The first problem FromJson finds throws
 * std::runtime_error naming the source and the place, so a catalogue is returned complete or not
 * at all.
 */
#include "engine/platform/store_catalog.h"

#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/json_file.h"

namespace Engine {

namespace {

// The result refers into item and must not outlive it.
const nlohmann::json& Field(const nlohmann::json& item, const std::string& field, const std::string& where) {
  const auto found = item.find(field);
  if (found == item.end()) throw std::runtime_error(where + ": field \"" + field + "\" is missing");
  return *found;
}

std::string Word(const nlohmann::json& item, const std::string& field, const std::string& where) {
  const nlohmann::json& value = Field(item, field, where);
  // The type is tested first, because get<std::string>() on another type throws the JSON library's
  // own error, which would not name the product.
  if (!value.is_string() || value.get<std::string>().empty()) {
    throw std::runtime_error(where + ": field \"" + field + "\" must be a text that is not empty, not " +
                             value.dump());
  }
  return value.get<std::string>();
}

int Whole(const nlohmann::json& item, const std::string& field, const std::string& where, int min, int max) {
  const nlohmann::json& value = Field(item, field, where);
  // A value of 5.0 is refused like the text "5". The range is checked as long long before
  // narrowing, so 4294967297 is reported rather than turned into 1.
  if (!value.is_number_integer() || value.get<long long>() < min || value.get<long long>() > max) {
    throw std::runtime_error(where + ": field \"" + field + "\" must be a whole number from " + std::to_string(min) +
                             " to " + std::to_string(max) + ", not " + value.dump());
  }
  return static_cast<int>(value.get<long long>());
}

}  // namespace

StoreCatalog StoreCatalog::FromJson(const nlohmann::json& json, const std::string& source) {
  if (!json.is_object()) throw std::runtime_error(source + ": the store catalogue must be a JSON object");
  const auto products = json.find("products");
  if (products == json.end() || !products->is_array() || products->empty()) {
    throw std::runtime_error(source + ": field \"products\" must be a list of at least one product");
  }
  StoreCatalog catalog;
  std::set<std::string> names;
  std::set<std::string> ids;
  for (std::size_t i = 0; i < products->size(); ++i) {
    const nlohmann::json& item = (*products)[i];
    const std::string where = source + ": products[" + std::to_string(i) + "]";
    if (!item.is_object()) throw std::runtime_error(where + " must be a JSON object");
    ProductInfo product;
    product.Name = Word(item, "name", where);
    product.Id = Word(item, "id", where);
    product.Coin = Whole(item, "coin", where, 1, 1000000);
    product.Discount = Whole(item, "discount", where, 0, kMaxDiscount);
    // The second member is false when the name is already in the set, so the later of two equal
    // names is the one reported.
    if (!names.insert(product.Name).second) {
      throw std::runtime_error(where + ": field \"name\" repeats \"" + product.Name + "\"; names must be unique");
    }
    if (!ids.insert(product.Id).second) {
      throw std::runtime_error(where + ": field \"id\" repeats \"" + product.Id + "\"; identifiers must be unique");
    }
    // A missing title is allowed, but one that is present must be a text that is not empty.
    if (item.contains("title")) product.Title = Word(item, "title", where);
    // Stored while product still holds its id: the next line moves product away.
    catalog._prices[product.Id] = Word(item, "price", where);
    catalog._products.push_back(std::move(product));
  }
  return catalog;
}

StoreCatalog StoreCatalog::Load(const std::filesystem::path& path) {
  return FromJson(ReadConfigJson(path, "the store catalogue"), path.string());
}

std::string StoreCatalog::Price(const std::string& productId) const {
  const auto found = _prices.find(productId);
  // An unknown id gives an empty text, not an error.
  return found == _prices.end() ? std::string() : found->second;
}

// The pointer leads into _products, so it must not be used after this catalogue is gone. Null
// means no product has that name.
const ProductInfo* StoreCatalog::FindByName(const std::string& name) const {
  for (const ProductInfo& product : _products) {
    if (product.Name == name) return &product;
  }
  return nullptr;
}

const ProductInfo* StoreCatalog::FindById(const std::string& productId) const {
  for (const ProductInfo& product : _products) {
    if (product.Id == productId) return &product;
  }
  return nullptr;
}

}  // namespace Engine
