/*
 * Measures how well the tile colours stay apart under each simulated kind of vision. Each colour
 * is reduced to one mean in linear light, taken over the visible pixels of all its variants; the
 * mean is then simulated, converted to Lab and compared with every other colour. The same loaded
 * pictures can also be drawn as a sample board, where the simulation is applied pixel by pixel
 * instead of to the mean. The pixel helpers assume 32-bit pixels with alpha in the top byte,
 * followed by red, green and blue.
 */
#include "cvd_check.h"

#include "colour_vision.h"
#include "sheet_drawing.h"
#include "svg_raster.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>

namespace Tundrel::ArtTools {

namespace {

// The tile size on a 540 x 960 phone screen, where telling colours apart is hardest.
constexpr int kTilePixels = 48;
constexpr int kSampleBoardSize = 10;
constexpr int kPanelGap = 16;
constexpr int kLabelHeight = 32;
constexpr int kPanelColumns = 3;

// sprites and pictures run in parallel: the same index gives a variant's name and its raster.
struct TileColour {
  std::vector<std::string> sprites;
  std::vector<Surface> pictures;
  LinearRgb mean;
};

std::uint32_t* PixelRow(const SDL_Surface& surface, int y) {
  // The pitch is in bytes and may include padding, so the row offset is added before the cast to
  // 32-bit pixels.
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
}

// Drops the alpha; callers that need it read the top byte themselves.
LinearRgb Unpack(std::uint32_t pixel) {
  return {SrgbToLinear(((pixel >> 16) & 0xFF) / 255.0), SrgbToLinear(((pixel >> 8) & 0xFF) / 255.0),
          SrgbToLinear((pixel & 0xFF) / 255.0)};
}

std::uint32_t Pack(const LinearRgb& colour, std::uint32_t alpha) {
  const auto channel = [](double linear) {
    // Adding 0.5 makes the cast round instead of truncate: an sRGB value of 0.5 becomes 127.5 +
    // 0.5 = 128.
    return static_cast<std::uint32_t>(LinearToSrgb(linear) * 255.0 + 0.5);
  };
  return (alpha << 24) | (channel(colour.r) << 16) | (channel(colour.g) << 8) | channel(colour.b);
}

// Throws on the first fault instead of collecting problems, because a mean over missing pictures
// would be meaningless.
std::vector<TileColour> LoadColours(const std::filesystem::path& assetsDir) {
  const std::filesystem::path file = assetsDir / "config" / "tiles.json";
  nlohmann::json tiles;
  try {
    tiles = nlohmann::json::parse(ReadTextFile(file));
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(file.string() + ": " + error.what());
  }
  const auto configs = tiles.find("spriteConfigs");
  // At least two colours are needed so that there is a pair to compare.
  if (configs == tiles.end() || !configs->is_array() || configs->size() < 2) {
    throw std::runtime_error(file.string() + ": spriteConfigs must list at least two colours");
  }
  std::vector<TileColour> colours;
  for (const auto& config : *configs) {
    TileColour colour;
    double r = 0.0, g = 0.0, b = 0.0, weight = 0.0;
    for (const auto& name : config.at("sprs")) {
      const std::string sprite = name.get<std::string>();
      Surface picture = RasterizeSvg(ReadTextFile(assetsDir / "sprites" / (sprite + ".svg")), kTilePixels, kTilePixels);
      if (!picture) {
        throw std::runtime_error("cannot rasterise " + sprite + ".svg: " + SDL_GetError());
      }
      for (int y = 0; y < picture->h; ++y) {
        const std::uint32_t* row = PixelRow(*picture, y);
        for (int x = 0; x < picture->w; ++x) {
          // Weighting by alpha keeps transparent surroundings out of the mean and lets soft edges
          // count in part: one opaque and one half-covered pixel give a weight of about 1.5, not
          // 2.
          const double alpha = (row[x] >> 24) / 255.0;
          const LinearRgb c = Unpack(row[x]);
          r += alpha * c.r;
          g += alpha * c.g;
          b += alpha * c.b;
          weight += alpha;
        }
      }
      colour.sprites.push_back(sprite);
      colour.pictures.push_back(std::move(picture));
    }
    // Also guards the division below, as fully transparent pictures leave the weight at 0.
    if (colour.sprites.empty() || weight == 0.0) {
      // The colour is not in the list yet, so the list's size is its index.
      throw std::runtime_error(file.string() + ": colour " + std::to_string(colours.size()) + " has no visible sprite");
    }
    colour.mean = {r / weight, g / weight, b / weight};
    colours.push_back(std::move(colour));
  }
  return colours;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string ColourName(const std::vector<TileColour>& colours, std::size_t index) {
  // front needs at least one sprite, which LoadColours guarantees for each colour it returns.
  return "colour " + std::to_string(index) + " (" + colours[index].sprites.front() + ")";
}

// Rewrites the pixels of the area in place and keeps their alpha. Each panel passes its own
// rectangle, so the neighbouring panels and labels are untouched.
void SimulateSurface(Vision vision, SDL_Surface& surface, const SDL_Rect& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::uint32_t* row = PixelRow(surface, y);
    for (int x = area.x; x < area.x + area.w; ++x) {
      row[x] = Pack(Simulate(vision, Unpack(row[x])), row[x] >> 24);
    }
  }
}

// The same seeded board once per simulation, three panels a row, each named below it.
void DrawSheet(const std::vector<TileColour>& colours, const CvdOptions& options) {
  const Font font = OpenFont(options.fontFile, 18);
  const int boardPixels = kSampleBoardSize * kTilePixels;
  const int panels = static_cast<int>(kAllVisions.size());
  // Rounds up: five panels in three columns give (5 + 2) / 3 = 2 rows.
  const int panelRows = (panels + kPanelColumns - 1) / kPanelColumns;
  const int panelHeight = boardPixels + kLabelHeight + kPanelGap;
  const Surface sheet = NewCanvas(kPanelColumns * (boardPixels + kPanelGap) + kPanelGap, panelRows * panelHeight + kPanelGap);
  if (!sheet) {
    throw std::runtime_error(std::string("cannot make the sheet: ") + SDL_GetError());
  }
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 0xFF, 0xFF, 0xFF, 0xFF));
  // The standard fixes the output of mt19937 for a given seed, and taking remainders avoids the
  // library-dependent distributions, so the board stays the same from run to run for the same
  // colours and variants.
  std::mt19937 random(7);
  std::vector<std::pair<std::size_t, std::size_t>> board;
  for (int i = 0; i < kSampleBoardSize * kSampleBoardSize; ++i) {
    // The colour is drawn first because its number of variants bounds the second draw.
    const std::size_t colour = random() % colours.size();
    board.emplace_back(colour, random() % colours[colour].pictures.size());
  }
  for (int panel = 0; panel < panels; ++panel) {
    // A board is 480 pixels wide, so the columns start at 16, 512 and 1008; panel 4 sits in column
    // 1 of row 1, at left 512 and top 544.
    const int left = kPanelGap + panel % kPanelColumns * (boardPixels + kPanelGap);
    const int top = kPanelGap + panel / kPanelColumns * panelHeight;
    const SDL_Rect area{left, top, boardPixels, boardPixels};
    for (int i = 0; i < kSampleBoardSize * kSampleBoardSize; ++i) {
      const auto [colour, variant] = board[static_cast<std::size_t>(i)];
      Paste(*colours[colour].pictures[variant], *sheet, left + i % kSampleBoardSize * kTilePixels,
            top + i / kSampleBoardSize * kTilePixels);
    }
    // Comes after the tiles are pasted, so edges blended with the white background are simulated
    // too.
    SimulateSurface(kAllVisions[static_cast<std::size_t>(panel)], *sheet, area);
    const Surface label = RenderText(*font, VisionName(kAllVisions[static_cast<std::size_t>(panel)]), {0x3A, 0x30, 0x46, 0xFF});
    Paste(*label, *sheet, left + (boardPixels - label->w) / 2, top + boardPixels + 6);
  }
  SavePng(*sheet, *options.sheetFile);
}

}  // namespace

CvdReport CheckColourVision(const CvdOptions& options) {
  const std::vector<TileColour> colours = LoadColours(options.assetsDir);
  CvdReport report;
  for (const Vision vision : kAllVisions) {
    std::vector<Lab> seen;
    for (const TileColour& colour : colours) {
      seen.push_back(ToLab(Simulate(vision, colour.mean)));
    }
    // Starts above any real difference, so the first pair always replaces it and closestPair is
    // set.
    double closest = std::numeric_limits<double>::max();
    std::string closestPair;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      // Starting at i + 1 visits each pair once and never compares a colour with itself.
      for (std::size_t j = i + 1; j < colours.size(); ++j) {
        const double difference = DeltaE2000(seen[i], seen[j]);
        if (difference < closest) {
          closest = difference;
          closestPair = ColourName(colours, i) + " and " + ColourName(colours, j);
        }
        // The limit itself passes: a difference of exactly 10.0 is not a problem.
        if (difference < kCvdMinDeltaE) {
          report.problems.push_back(VisionName(vision) + ": " + ColourName(colours, i) + " and " +
                                    ColourName(colours, j) + " differ by deltaE2000 " + Fixed(difference) +
                                    ", below " + Fixed(kCvdMinDeltaE));
        }
      }
    }
    // Lists the lightness of every colour in file order, which shows how far the palette can be
    // told apart by tone alone.
    std::string tones;
    for (const Lab& lab : seen) {
      tones += (tones.empty() ? "" : " ") + Fixed(lab.l);
    }
    report.summary.push_back(VisionName(vision) + ": closest " + closestPair + " at deltaE2000 " + Fixed(closest) +
                             "; L* " + tones);
  }
  // Drawn whether or not problems were found, so a failing palette can be looked at as well.
  if (options.sheetFile) {
    DrawSheet(colours, options);
  }
  return report;
}

}  // namespace Tundrel::ArtTools
