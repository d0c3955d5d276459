#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/pixel_blend.h"
#include "engine/render/raster_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_choice.h"
#include "engine/render/warm_up_queue.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Draws with SDL_Renderer into a window (hardware accelerated where the machine has it, software
// otherwise) or into an off-screen surface (headless runs, always software). SVG pictures are
// rasterised at the size they take on screen, rounded up to a size step so that scale tweens reuse
// a few renderings, and cached; on the software renderer a picture drawn at less than half of a
// rendering it has is halved from that rendering instead of rasterised again, so a shrinking
// picture, or one growing towards a rendering made ahead at its largest, reads no file. Warm-ups
// (Renderer::Warm) make renderings, texts and fonts ahead, in the time MakeWarmUps is given, and
// then live as drawn ones do. Texts are rendered with the bundled fonts (<fonts dir>/
// Quicksand-Bold.ttf, Quicksand-Medium.ttf) and kept while their string and style stay the same.
// A missing picture or font is reported once with a warning naming the file, and a placeholder
// shape is drawn instead. Renderings neither drawn nor measured for a few seconds of frames are
// freed (frames are counted as they are recorded, so an unchanged screen still ages them), and so
// are the fonts opened at a size no text has been rendered in since, so a screen or an advert seen
// once leaves none of its sizes open.
// The software renderer blends pictures, sliced pictures' cells and texts straight into the
// screen's pixels (pixel_blend: scaled, turned and tinted in one pass, each pixel the same however
// a draw is clipped, so any draw can be redrawn in part), and keeps a backdrop of the bottom draws.
// Rest frees the backdrop and every rendering the last frame did not take; each is made again when
// drawn. What cannot be read directly is drawn through SDL.
// Its files hold one part each: sdl_renderer.cpp the frame and the draws' dispatch, _pictures.cpp
// the picture cache, _texts.cpp the text cache and fonts, _slices.cpp sliced pictures,
// _compositor.cpp the software blending, _backdrop.cpp the backdrop, _regions.cpp partial frames,
// _warm_ups.cpp making ahead; sdl_renderer_entries.h the cached renderings they share, and
// sdl_draw.h the drawing helpers they share, SDL's own copies among them.
class SdlRenderer : public Renderer {
 public:
  // For a window, with the kind of renderer chosen for it (an accelerated one that cannot be made
  // falls back to software); null with `error` set when no renderer can be made. The software one
  // draws into the window's own surface, with no GL driver loaded.
  static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, RendererKind kind, bool vsync,
                                                std::filesystem::path fontsDir, std::string& error);
  // For an off-screen surface of the given size (the surface is owned by the renderer).
  static std::unique_ptr<SdlRenderer> ForSurface(int width, int height, std::filesystem::path fontsDir,
                                                 std::string& error);
  ~SdlRenderer() override;

  void BeginFrame(Color clear) override;
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame(bool present = true) override;
  bool KeepsPixels() const override { return _software; }
  void BeginPartialFrame() override;
  void ClearRegion(Color clear, PixelRect region) override;
  bool BeginBackdrop(Color clear) override;
  void EndBackdrop() override;
  void DrawBackdrop() override;
  bool KeepScreenAsBackdrop() override;
  void BeginFrameFromBackdrop(Color clear) override;
  bool ExtendBackdrop() override;
  void BackdropRegion(PixelRect region) override;
  void DropBackdrop() override;
  void Rest() override;
  bool ClipSafe(const SpriteDraw& draw) override;
  bool ClipSafe(const TextDraw& draw) override;
  void FrameRecorded() override;
  void ScreenReplaced() override;
  void Warm(const SpriteDraw& draw) override;
  void Warm(const TextDraw& draw) override;
  void WarmFont(const TextStyle& style, std::string_view glyphs = {}) override;
  bool MakeWarmUps(double seconds, bool fromFiles) override;
  PixelRect Bounds(const SpriteDraw& draw) override;
  PixelRect Bounds(const TextDraw& draw) override;
  int OutputWidth() const override;
  int OutputHeight() const override;
  bool SaveScreenshot(const std::filesystem::path& file) override;

  // Keeps SVG renderings made at the size first asked for, and, while texts are kept, text
  // renderings too, in this cache between runs (see RasterCache).
  void SetRasterCache(RasterCache cache) { _cache = std::move(cache); }
  // Text renderings vary without end once play starts (scores); only a start's are worth keeping.
  void SetKeepTexts(bool keep) { _keepTexts = keep; }

  // True when drawing goes through the software renderer.
  bool IsSoftware() const { return _software; }
  std::size_t CachedPictureCount() const { return _pictures.size(); }
  std::size_t CachedRenderingCount() const;
  std::size_t CachedTextCount() const { return _texts.size(); }
  std::size_t OpenFontCount() const { return _fonts.size(); }
  bool HasBackdrop() const { return _backdrop != nullptr; }
  // Renderings made from a picture's file (an SVG rasterised, a PNG decoded), and made by halving
  // a larger rendering.
  std::size_t RasterCount() const { return _rasterCount; }
  std::size_t HalvedCount() const { return _halvedCount; }
  std::size_t WaitingWarmUps() const { return _warmUps.Size(); }
  std::size_t TextRenderCount() const { return _textRenderCount; }

 private:
  struct Picture;
  struct TextEntry;
  struct TextPixels;
  struct FontKey;
  struct FontCloser {
    void operator()(TTF_Font* font) const;
  };
  // An open font (null: it could not be opened, do not retry while kept) and the frame it last
  // rendered a text in.
  struct FontSlot {
    std::unique_ptr<TTF_Font, FontCloser> font;
    std::uint64_t lastUsed = 0;
  };
  // Where a text's renderings land: the fill's size and its offset from the box centre.
  struct TextPlace {
    float width = 0;
    float height = 0;
    float ox = 0;
    float oy = 0;
  };

  SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface, std::filesystem::path fontsDir,
              bool software);
  TextPlace Place(const TextDraw& draw, const TextEntry* entry) const;
  // Limits drawing to `area` within the region being drawn (null: the region alone, or nothing in
  // a whole frame); false, changing nothing, when that leaves no pixel.
  bool Clip(const PixelRect* area);
  SDL_Texture* PictureFor(const Sprite& sprite, int widthPx, int heightPx, float& scaleX, float& scaleY, bool& opaque);
  // The rendering a draw of that many pixels takes, marked as used, made now when there is none:
  // halved from a larger one, else from the disk cache or, with `fromFile`, from the file (null
  // when it may not be). `exact` (a warm-up) takes only one of about that size and makes a new one
  // at exactly that size.
  Picture* Rendering(const Sprite& sprite, int widthPx, int heightPx, bool exact, bool fromFile);
  // A rendering of that scale made from a larger one of the list by halving it; null when none
  // is large enough or readable.
  Picture* Halved(std::vector<std::unique_ptr<Picture>>& list, float needed);
  // A new rendering for that scale from the disk cache or the file (see Rendering), added to the
  // list even when it failed, so a failing file is not read every frame.
  Picture* Rasterised(std::vector<std::unique_ptr<Picture>>& list, const Sprite& sprite, float needed, bool exact,
                      bool fromFile);
  void Upload(Picture& picture, SDL_Surface* surface);
  // Makes one warm-up, or one step of it; false when it is not done: it needs a file and
  // `fromFiles` is not set, or its next step is not expected to take less than `seconds` (in a
  // frame that drew, so the frame is not made longer than the time left to it).
  bool MakeWarmUp(const WarmUp& request, bool fromFiles, double seconds);
  // Whether rendering one layer (fill or outline) of the text is expected to take less than
  // `seconds`, going by how long such renderings have taken per glyph pixel.
  bool LayerFits(const TextDraw& draw, bool outline, double seconds) const;
  // The raster scale a draw of that many pixels needs.
  static float NeededScale(const Sprite& sprite, int widthPx, int heightPx);
  // The smallest rendering of the list that serves that scale, being at most `over` times larger,
  // or nullptr.
  static Picture* Fitting(const std::vector<std::unique_ptr<Picture>>& list, const Sprite& sprite, float needed,
                          float over = 2.0f);
  // The pixels a draw asks of its picture.
  static std::pair<int, int> DrawPixels(const SpriteDraw& draw);
  TextEntry* TextFor(const TextDraw& draw);
  // Whether the text's renderings are at hand, so TextFor would not render it.
  bool HasText(const TextDraw& draw);
  // The font of that face and size drawing glyphs with that outline width (0: plain).
  TTF_Font* Font(FontFace face, int pixelSize, int outline = 0);
  static std::uint32_t FontKeyOf(FontFace face, int pixelSize, int outline);
  // Frees the renderings (pictures, texts) last taken before frame `since`, and the
  // fonts no kept text needs.
  void FreeUnusedSince(std::uint64_t since);
  // Closes the fonts that neither rendered a text nor have a kept text since that frame.
  void CloseFontsUnusedSince(std::uint64_t since);
  std::uint64_t TextKey(const TextDraw& draw, bool outline);
  // The pixel size at which a wrapping text's lines fit its box's height, no smaller than the floor.
  int WrappedFitSize(const TextDraw& draw, const std::string& text);
  // The file of a face in the current language's fonts.
  std::string FontFileOf(FontFace face);
  // The draw's white renderings, from the cache or through the font; null when none can be made.
  std::shared_ptr<const TextPixels> RenderText(const TextDraw& draw);
  // One white rendering of the text through its font: the fill (shaded when the style has a
  // gradient) or the outline; null when the font is missing. Its time teaches LayerFits.
  SDL_Surface* RenderLayer(const TextDraw& draw, bool outline);
  // Textures made of the renderings, which it frees; null without a fill texture.
  std::shared_ptr<const TextPixels> MakePixels(const TextDraw& draw, SDL_Surface* fill, SDL_Surface* outline);
  SDL_Texture* WhiteTexture();
  void DrawPlaceholder(const ScreenQuad& quad, Color color);
  // Blends a translucent solid over the screen's own pixels, within the clip (software); false,
  // having drawn nothing, when the screen's pixels are not at hand.
  bool BlendOnScreen(SDL_Rect rect, Color color);
  // The pixels of the screen, and the clip within them, for drawing into directly: the software
  // renderer's 32-bit screen, with what SDL has queued run first (it lies under). False when the
  // screen's pixels are not at hand.
  bool ScreenPixels(PixelTarget& target, PixelRect& clip);
  // The software renderer's screen when its pixels can be drawn into directly (32 bits, red,
  // green and blue from the high byte down, no lock needed); null otherwise.
  SDL_Surface* ScreenSurface() const;
  // Draws `src` of a texture tinted by `color` into the part of `quad` that CopyPart places. A
  // software streaming texture is blended straight into the screen's pixels, scaled, turned and
  // tinted in one pass, each pixel the same however the draw is clipped; any other goes through
  // SDL.
  void DrawTexture(SDL_Texture* texture, const SDL_Rect& src, const ScreenQuad& quad, float ox, float oy, float width,
                   float height, Color color);
  // Whether DrawTexture blends that texture itself, exact when clipped.
  bool DrawsDirectly(SDL_Texture* texture);
  // A texture of the surface's pixels: on the software renderer a streaming one in the screen's
  // channel order, whose pixels are those of the texture itself, read for halving and for drawing
  // directly.
  SDL_Texture* MakeTexture(SDL_Surface* surface);
  // A software texture of the cache entry `key` (w × h, the screen's channel order), read into it
  // in place; null when the cache has no such entry. `opaque` is set from its pixels.
  SDL_Texture* CachedTexture(std::uint64_t key, int w, int h, bool& opaque);
  // Where the nine cells of a sliced draw over `quad` come from and land: source edges in the
  // texture's pixels, destination edges from the quad's top-left corner, and, for an upright quad,
  // those edges on whole screen pixels.
  struct SliceGeometry {
    std::array<int, 4> srcX{};
    std::array<int, 4> srcY{};
    std::array<float, 4> dstX{};
    std::array<float, 4> dstY{};
    std::array<int, 4> edgeX{};
    std::array<int, 4> edgeY{};
    float originX = 0;
    float originY = 0;
  };
  static SliceGeometry SlicesOf(int texW, int texH, float scaleX, float scaleY, const SpriteDraw& draw, const ScreenQuad& quad);
  // scaleX and scaleY are the texture's pixels per picture pixel along each axis.
  void DrawSliced(SDL_Texture* texture, int texW, int texH, float scaleX, float scaleY, const SpriteDraw& draw);
  void DrawSlices(SDL_Texture* texture, int texW, int texH, float scaleX, float scaleY, const SpriteDraw& draw,
                  const ScreenQuad& quad);
  // The part of an upright sliced bar that its fill shows (empty when all of it shows); false
  // when nothing shows.
  static bool SlicedBar(const SpriteDraw& draw, PixelRect& bar);
  // Clips drawing to what SlicedBar shows (`clipped` tells whether a clip was set, to be undone
  // after the draw); false, with no clip left set, when nothing shows.
  bool ClipToSlicedBar(const SpriteDraw& draw, bool& clipped);
  // Copies the backdrop a whole frame begins with onto the screen, if that is still to be done.
  void SettleBackdrop();
  // Makes the backdrop's texture when there is none of the screen's size and format; false when
  // the screen's pixels are not at hand.
  bool HoldBackdrop();
  // The backdrop's pixels put back on the screen, all of them or those in `rect`, within the clip.
  void CopyBackdrop(const SDL_Rect* rect);
  // A translucent solid over all of the screen as a whole frame's first draw: blended straight
  // from the backdrop onto the screen in one pass; false when the draw is not such a cover.
  bool CoverFromBackdrop(const SpriteDraw& draw);
  // Blends the cells of an upright sliced draw straight into the screen's pixels, within its bar's
  // fill; false, drawing nothing, when the picture or the screen cannot be read (SDL draws it).
  bool BlendSlices(SDL_Texture* picture, int texW, int texH, float scaleX, float scaleY, const SpriteDraw& draw);
  void Sweep();

  SDL_Renderer* _renderer;
  SDL_Window* _window;    // null off screen
  SDL_Surface* _surface;  // owned when drawing off screen
  std::filesystem::path _fontsDir;
  bool _software;
  std::uint64_t _frame = 0;
  std::optional<std::uint64_t> _replacedAt;  // the frame a new scene came, until its settling sweep
  std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<Picture>>> _pictures;  // by sprite id
  std::unordered_map<std::uint64_t, std::unique_ptr<TextEntry>> _texts;                 // by text id
  std::unordered_map<std::uint64_t, std::weak_ptr<const TextPixels>> _textPixels;       // by text key
  std::unordered_map<std::uint32_t, FontSlot> _fonts;                                   // face and size
  std::vector<std::string> _reported;  // files already warned about
  SDL_Texture* _white = nullptr;
  SDL_Texture* _backdrop = nullptr;  // software only, the screen's size and format
  bool _backdropOnScreen = false;    // the screen holds the backdrop just composed, and nothing else
  bool _backdropPending = false;     // a whole frame begun from the backdrop has not copied it yet
  RasterCache _cache;
  bool _keepTexts = true;
  std::uint64_t _fontHash[2] = {0, 0};  // of each face's file, read once, for text cache keys
  std::uint64_t _fontGeneration = 0;    // the language the open fonts are of
  // A partial frame's regions, shown by EndFrame; the one being drawn limits every draw.
  std::vector<PixelRect> _regions;
  bool _partial = false;
  std::vector<SDL_Rect> _shownRects;
  std::size_t _rasterCount = 0;
  std::size_t _halvedCount = 0;
  WarmUpQueue _warmUps;
  struct FreeSurface {
    void operator()(SDL_Surface* surface) const;
  };
  // Fills of outlined texts rendered by a warm-up whose outline a later one renders, so a large
  // text made ahead takes two shorter steps (by text key); at most kMaxAheadFills.
  std::unordered_map<std::uint64_t, std::unique_ptr<SDL_Surface, FreeSurface>> _aheadFills;
  // Seconds a layer (fill, outline) took per byte of text and square pixel of font size.
  double _layerSecondsPerUnit[2] = {0.0, 0.0};
  std::size_t _textRenderCount = 0;
};

}  // namespace Engine
