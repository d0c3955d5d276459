/*
 * Draws a still picture of the game screen from the sprite files, so the art can be judged
 * together without running the game. MakeBoardMock loads the sprites and tile names, paints
 * background, HUD, board and powerup cards in that order onto one canvas, then saves it as a PNG.
 * Later drawing covers earlier drawing, so the order matters. SpriteBook is shared by the drawing
 * steps and keeps each SVG text after its first read. Problems with sprites or tile settings
 * surface as exceptions, and the file is saved only after every step has succeeded.
 */
#include "board_mock.h"

#include "nine_slice.h"
#include "sheet_drawing.h"
#include "sprite_manifest.h"
#include "svg_raster.h"
#include "svg_scan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tundrel::ArtTools {

namespace {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr int kBoardSize = 10;
constexpr int kTile = 100;
// Centres the board: (1080 - 10 * 100) / 2 leaves 40 pixels on each side.
constexpr int kBoardLeft = (kScreenWidth - kBoardSize * kTile) / 2;
constexpr int kBoardTop = 500;

// The sprites of one folder by name, with their manifest rows for the stretchable ones.
class SpriteBook {
 public:
  explicit SpriteBook(std::filesystem::path dir)
      : _dir(std::move(dir)), _manifest(SpriteManifest::Parse(ReadTextFile(_dir / "README.md"))) {}

  // Reads the file on first use only. The returned reference stays valid while the book lives,
  // because adding to a std::map does not move its existing entries.
  const std::string& Svg(const std::string& name) {
    auto it = _svg.find(name);
    if (it == _svg.end()) {
      it = _svg.emplace(name, ReadTextFile(_dir / (name + ".svg"))).first;
    }
    return it->second;
  }

  Surface Draw(const std::string& name, int width, int height) {
    Surface picture = RasterizeSvg(Svg(name), width, height);
    if (!picture) {
      throw std::runtime_error("cannot rasterise " + name + ".svg: " + SDL_GetError());
    }
    return picture;
  }

  void Put(SDL_Surface& target, const std::string& name, int x, int y, int width, int height = 0) {
    Surface picture = Draw(name, width, height);
    Paste(*picture, target, x, y);
  }

  // Unlike Put, this needs a border in the manifest and a viewBox in the SVG, and throws if either
  // is absent instead of scaling the whole picture.
  void Stretch(SDL_Surface& target, const std::string& name, const SDL_Rect& where) {
    const ManifestEntry* entry = _manifest.Find(name);
    if (entry == nullptr || !entry->border) {
      throw std::runtime_error(name + " has no 9-slice border in README.md");
    }
    const auto box = ReadViewBox(Svg(name));
    if (!box) {
      throw std::runtime_error(name + ".svg has no viewBox");
    }
    DrawNineSlice(target, Svg(name), *box, *entry->border, 1.0, where);
  }

 private:
  std::filesystem::path _dir;
  SpriteManifest _manifest;
  std::map<std::string, std::string> _svg;
};

// The outer index of variants is the colour and the inner one the picture for it; selected names
// the sprite laid over chosen cells.
struct TilePictures {
  std::vector<std::vector<std::string>> variants;
  std::string selected;
};

TilePictures ReadTilePictures(const std::filesystem::path& file) {
  const nlohmann::json tiles = nlohmann::json::parse(ReadTextFile(file));
  TilePictures pictures;
  for (const auto& config : tiles.at("spriteConfigs")) {
    pictures.variants.push_back(config.at("sprs").get<std::vector<std::string>>());
  }
  pictures.selected = tiles.at("selected").get<std::string>();
  // DrawBoard picks colours 0 to 4, so fewer than five would be indexed out of range. It also
  // picks variants 0 to 4, so each colour's list needs five names too.
  if (pictures.variants.size() < 5) {
    throw std::runtime_error(file.string() + " needs 5 colours");
  }
  return pictures;
}

using Board = std::array<std::array<int, kBoardSize>, kBoardSize>;

// The cells of the group of one colour that touches (column, row) along edges.
std::vector<std::pair<int, int>> GroupAt(const Board& board, int column, int row) {
  // The result doubles as the queue of a breadth-first search: the loop reads cells while new ones
  // are appended behind them. It is never empty, since the starting cell is always in it.
  std::vector<std::pair<int, int>> group{{column, row}};
  std::array<std::array<bool, kBoardSize>, kBoardSize> seen{};
  seen[column][row] = true;
  for (std::size_t i = 0; i < group.size(); ++i) {
    // Copies the cell, because a reference into group could dangle once emplace_back makes the
    // vector grow.
    const auto [c, r] = group[i];
    const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
    for (const auto& [nc, nr] : next) {
      // The bounds tests come first so that seen and board are not read outside the grid. Marking
      // a cell when it is queued keeps it from being added twice through different neighbours.
      if (nc >= 0 && nc < kBoardSize && nr >= 0 && nr < kBoardSize && !seen[nc][nr] &&
          board[nc][nr] == board[column][row]) {
        seen[nc][nr] = true;
        group.emplace_back(nc, nr);
      }
    }
  }
  return group;
}

// The text is centred on centreX, with y as its top edge: a 100 pixel wide text at 540 starts at
// 490.
void DrawText(SDL_Surface& target, TTF_Font& font, const std::string& text, SDL_Color colour, int centreX, int y) {
  Surface rendered = RenderText(font, text, colour);
  Paste(*rendered, target, centreX - rendered->w / 2, y);
}

void DrawHud(SDL_Surface& screen, SpriteBook& book, const std::filesystem::path& fontFile) {
  const Font big = OpenFont(fontFile, 72);
  const Font small = OpenFont(fontFile, 40);
  const SDL_Color ink{0x4A, 0x35, 0x5E, 0xFF};
  book.Stretch(screen, "panel_card", {40, 60, 330, 110});
  book.Put(screen, "coin", 52, 75, 80);
  DrawText(screen, *small, "1,250", ink, 250, 88);
  book.Stretch(screen, "button_green", {800, 60, 240, 110});
  DrawText(screen, *small, "STAGE 3", ink, kScreenWidth / 2, 80);
  DrawText(screen, *small, "Target 3,000", ink, kScreenWidth / 2, 140);
  book.Stretch(screen, "progress_track", {140, 230, 800, 48});
  // Drawn over the track from the same left edge; 520 of 800 pixels shows the bar 65% full.
  book.Stretch(screen, "progress_fill", {140, 230, 520, 48});
  DrawText(screen, *big, "1,240", ink, kScreenWidth / 2, 300);
}

void DrawBoard(SDL_Surface& screen, SpriteBook& book, const TilePictures& pictures, unsigned seed) {
  // All random choices come from this one generator, so a seed gives the same board again with the
  // same standard library. Adding or reordering draws changes the picture for every seed.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> colour(0, 4);
  Board board{};
  for (auto& column : board) {
    for (int& cell : column) {
      cell = colour(random);
    }
  }
  // Each colour gets one variant for the whole board, so unselected cells of a colour look alike.
  std::array<int, 5> variant{};
  for (int& v : variant) {
    v = colour(random);
  }
  std::vector<std::pair<int, int>> selected;
  // Tries starting cells at even coordinates from 0 to 8 until a group has at least four cells.
  // After 50 tries the last group is used whatever its size.
  for (int attempt = 0; attempt < 50 && selected.size() < 4; ++attempt) {
    selected = GroupAt(board, colour(random) * 2, colour(random) * 2);
  }
  const int kind = board[selected[0].first][selected[0].second];
  // The added offset is 1 to 4, so modulo 5 the selected look always differs from the normal one.
  // With variant 3 and a draw of 2, (3 + 1 + 2) % 5 gives 1.
  const int selectedVariant = (variant[kind] + 1 + colour(random) % 4) % 5;
  book.Stretch(screen, "panel_card", {kBoardLeft - 20, kBoardTop - 20, kBoardSize * kTile + 40, kBoardSize * kTile + 40});
  for (int c = 0; c < kBoardSize; ++c) {
    for (int r = 0; r < kBoardSize; ++r) {
      const bool isSelected = std::find(selected.begin(), selected.end(), std::pair{c, r}) != selected.end();
      const int type = board[c][r];
      const std::string& name = pictures.variants[type][isSelected ? selectedVariant : variant[type]];
      // Row 0 is the bottom row of the board.
      const int x = kBoardLeft + c * kTile;
      // Screen y grows downwards, so the row is flipped: row 0 lands at 500 + 9 * 100 = 1400 and
      // row 9 at 500.
      const int y = kBoardTop + (kBoardSize - 1 - r) * kTile;
      book.Put(screen, name, x, y, kTile);
      if (isSelected) {
        book.Put(screen, pictures.selected, x, y, kTile);
      }
    }
  }
}

void DrawPowerups(SDL_Surface& screen, SpriteBook& book) {
  const std::array<std::string, 4> icons{"powerup_change_color", "powerup_shuffle", "powerup_rocket", "powerup_bomb"};
  for (int i = 0; i < 4; ++i) {
    const int x = 60 + i * 250;
    const int y = 1600;
    book.Stretch(screen, "panel_card", {x, y, 210, 200});
    // The last card shows a lock in place of its icon, and the second gets a badge that overhangs
    // its top right corner, so both states can be seen.
    book.Put(screen, i == 3 ? "lock" : icons[i], x + 35, y + 30, 140);
    if (i == 1) {
      book.Put(screen, "badge_add", x + 150, y - 16, 72);
    }
  }
}

}  // namespace

void MakeBoardMock(const BoardOptions& options) {
  SpriteBook book(options.assetsDir / "sprites");
  const TilePictures pictures = ReadTilePictures(options.assetsDir / "config" / "tiles.json");
  const Surface screen = NewCanvas(kScreenWidth, kScreenHeight);
  if (!screen) {
    throw std::runtime_error(std::string("cannot make the screen: ") + SDL_GetError());
  }
  book.Put(*screen, "background", 0, 0, kScreenWidth, kScreenHeight);
  DrawHud(*screen, book, options.fontFile);
  DrawBoard(*screen, book, pictures, options.seed);
  DrawPowerups(*screen, book);
  SavePng(*screen, options.outFile);
}

}  // namespace Tundrel::ArtTools
