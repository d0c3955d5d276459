/*
 * Turns picture names into shared sprites that carry a natural size, nine-slice borders and a
 * unique id, without keeping any pixels. A name goes from Get to Load, which picks the file, and
 * on to FromFile, which measures it; Get then caches the result, placeholders included. SVG sizes
 * are read from the text of the opening tag, while other files are decoded once just to learn
 * their dimensions. Borders must be known before a sprite is built, so Load reads them first, and
 * SetBorder patches sprites already cached.
 */
#include "engine/render/sprite_library.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/media_libraries.h"
#include "engine/render/raster_cache.h"

namespace Engine {

namespace {

// Ids start at 1, so 0 stays the mark of a sprite that was never given one. The counter is shared
// by every library in the process, and being atomic it never hands two callers the same value.
std::uint64_t NextSpriteId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// The value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    // The name must follow white space, or looking for "width" in <svg stroke-width="2"
    // width="64"> would stop at the first match and give 2 instead of 64.
    const bool startsWord = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r';
    std::size_t p = at + name.size();
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (startsWord && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && tag[p] == ' ') ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char quote = tag[p];
        const std::size_t end = tag.find(quote, p + 1);
        if (end != std::string_view::npos) return tag.substr(p + 1, end - p - 1);
      }
    }
    at += name.size();
  }
  return {};
}

// A length such as "128", "128px" or "64.5"; false for percentages and other units.
bool ParseLength(std::string_view text, float& out) {
  // strtof needs a terminated string, which a view into the tag is not. "64.5px" parses to 64.5
  // and leaves "px"; "50%" leaves "%" and is refused.
  const std::string owned(text);
  char* end = nullptr;
  const float value = std::strtof(owned.c_str(), &end);
  if (end == owned.c_str()) return false;
  const std::string_view unit(end);
  if (!unit.empty() && unit != "px") return false;
  out = value;
  return value > 0;
}

}  // namespace

bool ReadSvgSize(std::string_view svgText, Vector2& size) {
  const std::size_t open = svgText.find("<svg");
  if (open == std::string_view::npos) return false;
  const std::size_t close = svgText.find('>', open);
  const std::string_view tag = svgText.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open);
  float width = 0;
  float height = 0;
  // Both attributes must parse, so width="100%" sends the whole size to the viewBox: "0 0 24 32"
  // gives 24 x 32. On failure `size` is left untouched.
  if (ParseLength(Attribute(tag, "width"), width) && ParseLength(Attribute(tag, "height"), height)) {
    size = {width, height};
    return true;
  }
  const std::string box(Attribute(tag, "viewBox"));
  float values[4] = {};
  const char* p = box.c_str();
  for (float& value : values) {
    while (*p == ' ' || *p == ',') ++p;
    char* end = nullptr;
    value = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
  }
  if (values[2] <= 0 || values[3] <= 0) return false;
  size = {values[2], values[3]};
  return true;
}

SpriteLibrary::SpriteLibrary(std::filesystem::path spritesDir) : _dir(std::move(spritesDir)) {}

SpritePtr SpriteLibrary::Get(std::string_view name) {
  auto it = _sprites.find(name);
  if (it != _sprites.end()) return it->second;
  SpritePtr sprite = Load(std::string(name));
  // A placeholder is cached too: its warning comes once, and a file added later is not noticed by
  // this library.
  _sprites.emplace(std::string(name), sprite);
  return sprite;
}

void SpriteLibrary::SetBorder(std::string_view name, SpriteBorder border) {
  _borders[std::string(name)] = border;
  auto it = _sprites.find(name);
  if (it != _sprites.end()) {
    // Sprites are shared as const, so a changed copy replaces the cached one. It keeps the same
    // id, and pointers handed out earlier still show the old border.
    auto copy = std::make_shared<Sprite>(*it->second);
    copy->border = border;
    it->second = copy;
  }
}

void SpriteLibrary::ReadBorders() {
  // Set before reading, so an absent or malformed file is not tried again for every sprite.
  _bordersRead = true;
  const std::filesystem::path file = _dir / "borders.json";
  const auto text = Files::ReadAll(file);
  if (!text) return;
  // With exceptions turned off, a syntax error yields a discarded value, which the object check
  // below rejects.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    Log::Warning("Sprite borders " + file.string() + " are not a JSON object; pictures are drawn unsliced.");
    return;
  }
  for (const auto& [name, value] : json.items()) {
    SpriteBorder border;
    if (value.is_number()) {
      const float all = value.get<float>();
      border = {all, all, all, all};
    } else if (value.is_array() && value.size() == 4 && value[0].is_number() && value[1].is_number() &&
               value[2].is_number() && value[3].is_number()) {
      // Written as left, top, right, bottom, like the sprite list.
      border = {value[0].get<float>(), value[3].get<float>(), value[2].get<float>(), value[1].get<float>()};
    } else {
      Log::Warning("Sprite border of \"" + name + "\" in " + file.string() +
                   " must be one number or four (left top right bottom); it is ignored.");
      continue;
    }
    // emplace leaves an existing entry alone, so a border given through SetBorder before the first
    // load wins over the file's.
    _borders.emplace(name, border);
  }
}

SpritePtr SpriteLibrary::Load(const std::string& name) {
  if (!_bordersRead) ReadBorders();
  const std::filesystem::path svg = _dir / (name + ".svg");
  const std::filesystem::path png = _dir / (name + ".png");
  // The overloads taking an error code do not throw; a path that can't be examined counts as
  // absent.
  std::error_code error;
  if (std::filesystem::exists(svg, error)) return FromFile(svg, name);
  if (std::filesystem::exists(png, error)) return FromFile(png, name);
  Log::Warning("Missing picture " + svg.string() + " (nor " + png.filename().string() +
               " beside it); a placeholder is drawn instead.");
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->file = svg;
  sprite->id = NextSpriteId();
  sprite->missing = true;
  return sprite;
}

// The result is not cached here, so each direct call builds a new sprite with a new id. Such a
// call doesn't read the borders file either, and finds only borders already in the map.
SpritePtr SpriteLibrary::FromFile(const std::filesystem::path& file, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name.empty() ? file.stem().string() : std::move(name);
  sprite->file = file;
  sprite->id = NextSpriteId();
  if (auto border = _borders.find(sprite->name); border != _borders.end()) sprite->border = border->second;

  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    Log::Warning("Missing picture " + file.string() + "; a placeholder is drawn instead.");
    sprite->missing = true;
    return sprite;
  }
  if (sprite->IsSvg()) {
    const auto text = Files::ReadAll(file);
    Vector2 size;
    if (text) sprite->contentHash = Hash64(*text);
    if (text && ReadSvgSize(*text, size)) {
      sprite->pixelSize = size;
    } else {
      Log::Warning("Picture " + file.string() + " has no readable width, height or viewBox; drawn at 100 x 100.");
    }
    return sprite;
  }
  std::string problem;
  const ImageLibrary* image = ImageLibrary::Open(problem);
  SDL_Surface* surface = image != nullptr ? image->load(file.string().c_str()) : nullptr;
  if (surface == nullptr) {
    // SDL's error text is fetched only when a load was really tried.
    if (image != nullptr) problem = SDL_GetError();
    Log::Warning("Picture " + file.string() + " can not be read (" + problem + "); a placeholder is drawn instead.");
    sprite->missing = true;
    return sprite;
  }
  sprite->pixelSize = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  return sprite;
}

}  // namespace Engine
