/*
 * Turns the shop configuration JSON into a ShopConfig. Load reads and parses the text, then hands
 * the tree to FromJson, which walks the badges first and the pages with their offers next, and
 * finally checks that no sold powerup is left without a page. Values pass through one Reader,
 * whose helpers check a member before converting it. The first problem throws std::runtime_error,
 * so a caller gets a complete configuration or none. Sprites are looked up along the way, so some
 * lookups may already have run when a later entry is refused.
 */
#include "menus/shop_config.h"

#include <limits>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"

namespace Tundrel {

namespace {

using Json = nlohmann::json;

// A type added here makes a configuration without its page fail to load. The message for an
// unknown page type in FromJson lists the same names by hand, so the two change together.
constexpr PowerupType kSoldTypes[] = {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket,
                                      PowerupType::Bomb};

// The match is exact, including case: "off_20" gives nullopt, which Reader::Sale turns into an
// error.
std::optional<SaleType> SaleTypeFromName(const std::string& name) {
  if (name == "None") return SaleType::None;
  if (name == "Off_20") return SaleType::Off_20;
  if (name == "Off_30") return SaleType::Off_30;
  return std::nullopt;
}

// Checked access to JSON members. In its methods `name` is the key looked up and `field` the full
// path used in messages, such as "price" and "pages[0].items[2].price".
class Reader {
 public:
  explicit Reader(const std::string& source) : _source(source) {}

  // Throws in every case, which is why callers use the checked value right after the call without
  // an else.
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw std::runtime_error(_source + ": field \"" + field + "\" " + problem);
  }
  // The returned reference points into the caller's tree and lasts as long as that tree.
  const Json& Member(const Json& object, const std::string& name, const std::string& field) const {
    // Tested first because find() on a JSON value that is not an object also returns end(), which
    // would be reported as a missing field.
    if (!object.is_object()) Fail(field, "is not inside an object; each entry must be a JSON object");
    const auto found = object.find(name);
    if (found == object.end()) Fail(field, "is missing; add it to the shop configuration");
    return *found;
  }
  const Json& List(const Json& object, const std::string& name, const std::string& field) const {
    const Json& list = Member(object, name, field);
    if (!list.is_array() || list.empty()) Fail(field, "must be a list with at least one entry");
    return list;
  }
  std::string Text(const Json& object, const std::string& name, const std::string& field) const {
    const Json& value = Member(object, name, field);
    if (!value.is_string()) Fail(field, "must be a text in double quotes, not " + value.dump());
    return value.get<std::string>();
  }
  // A whole number from 1 up to the largest int.
  int Positive(const Json& object, const std::string& name, const std::string& field) const {
    const Json& value = Member(object, name, field);
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    bool fits = false;
    // The unsigned case comes first because is_number_integer() is true for unsigned values too,
    // and a huge one read as int64 could wrap. 2147483647 passes; 0, -3, 2147483648 and 5.0 (a
    // floating-point value) leave `fits` false.
    if (value.is_number_unsigned()) {
      fits = value.get<std::uint64_t>() >= 1 && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
    } else if (value.is_number_integer()) {
      fits = value.get<std::int64_t>() >= 1 && value.get<std::int64_t>() <= kMax;
    }
    if (!fits) Fail(field, "must be a whole number from 1 to " + std::to_string(kMax) + ", not " + value.dump());
    return value.get<int>();
  }
  SaleType Sale(const Json& object, const std::string& field) const {
    const std::string name = Text(object, "saleType", field);
    const std::optional<SaleType> type = SaleTypeFromName(name);
    if (!type) Fail(field, "must be \"None\", \"Off_20\" or \"Off_30\", not \"" + name + "\"");
    return *type;
  }

 private:
  // A reference, not a copy: the source string must outlive the Reader.
  const std::string& _source;
};

}  // namespace

ShopConfig ShopConfig::FromJson(const Json& json, const std::string& source, const SpriteLookup& sprites) {
  const Reader reader(source);
  if (!json.is_object()) throw std::runtime_error(source + ": the shop configuration must be a JSON object");
  ShopConfig config;

  const Json& badges = reader.Member(json, "saleSprites", "saleSprites");
  if (!badges.is_array()) reader.Fail("saleSprites", "must be a list (it may be empty)");
  for (std::size_t i = 0; i < badges.size(); ++i) {
    // Indexes in messages count from 0, so the second badge is reported as "saleSprites[1].".
    const std::string prefix = "saleSprites[" + std::to_string(i) + "].";
    SaleSpriteConfig badge;
    badge.saleType = reader.Sale(badges[i], prefix + "saleType");
    badge.sprite = sprites(reader.Text(badges[i], "sprite", prefix + "sprite"));
    badge.text = reader.Text(badges[i], "text", prefix + "text");
    config.saleSprites.push_back(std::move(badge));
  }

  const Json& pages = reader.List(json, "pages", "pages");
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string prefix = "pages[" + std::to_string(i) + "].";
    ShopTypeConfig page;
    const std::string typeName = reader.Text(pages[i], "type", prefix + "type");
    const std::optional<PowerupType> type = PowerupTypeFromName(typeName);
    // A name that maps to None is refused like an unknown one.
    if (!type || *type == PowerupType::None) {
      reader.Fail(prefix + "type", "must be \"ChangeColor\", \"Shuffle\", \"Rocket\" or \"Bomb\", not \"" + typeName + "\"");
    }
    // The current page joins config.pages at the end of its turn, so it is compared with earlier
    // pages and not with itself.
    for (const ShopTypeConfig& earlier : config.pages) {
      if (earlier.type == *type) reader.Fail(prefix + "type", "repeats \"" + typeName + "\"; give each powerup one page");
    }
    page.type = *type;
    page.sprite = sprites(reader.Text(pages[i], "sprite", prefix + "sprite"));
    page.title = reader.Text(pages[i], "title", prefix + "title");
    page.info = reader.Text(pages[i], "info", prefix + "info");
    const Json& items = reader.List(pages[i], "items", prefix + "items");
    for (std::size_t k = 0; k < items.size(); ++k) {
      const std::string itemPrefix = prefix + "items[" + std::to_string(k) + "].";
      ShopItem item;
      item.saleType = reader.Sale(items[k], itemPrefix + "saleType");
      item.quantity = reader.Positive(items[k], "quantity", itemPrefix + "quantity");
      item.price = reader.Positive(items[k], "price", itemPrefix + "price");
      page.items.push_back(item);
    }
    config.pages.push_back(std::move(page));
  }
  // Every powerup can run out, so every powerup needs a page to buy more from.
  for (const PowerupType type : kSoldTypes) {
    bool found = false;
    for (const ShopTypeConfig& page : config.pages) found = found || page.type == type;
    if (!found) reader.Fail("pages", "has no page for \"" + std::string(PowerupTypeName(type)) + "\"; add one");
  }
  return config;
}

ShopConfig ShopConfig::Load(const std::filesystem::path& path, const SpriteLookup& sprites) {
  const std::optional<std::string> text = Engine::Files::ReadAll(path);
  if (!text) throw std::runtime_error(path.string() + ": the shop configuration cannot be read");
  Json json;
  try {
    // Parse errors are rethrown as std::runtime_error, the type used for the other failures here,
    // with the path added.
    json = Json::parse(*text);
  } catch (const Json::exception& error) {
    throw std::runtime_error(path.string() + ": not valid JSON: " + error.what());
  }
  // The temporary path string lives until this call returns, which is long enough for the Reader
  // inside FromJson that refers to it.
  return FromJson(json, path.string(), sprites);
}

}  // namespace Tundrel
