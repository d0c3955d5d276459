#pragma once

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace Engine {

// The picture decoder's and the font rasteriser's functions the renderer calls. On the desktop
// they are found in their shared libraries the first time a picture has to be decoded or a text
// rasterised, not at the process start: their chains of libraries (image formats, FreeType,
// HarfBuzz and what those need) took about a tenth of a warm start, whose first frame the picture
// cache already holds. In the browser build they are linked in and the tables point at them.
// Opened once per process (from any thread) and never closed, since both are process-wide; when
// a library or one of its functions is missing, Open gives null and says which, and the caller
// draws what it can without it.
class ImageLibrary {
 public:
  // The process's table, found and initialised for PNG on the first call; null with `error` set
  // when pictures cannot be decoded.
  static const ImageLibrary* Open(std::string& error);

  decltype(&IMG_Load) load = nullptr;
  decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
  decltype(&IMG_SavePNG_RW) savePng = nullptr;
};

class FontLibrary {
 public:
  // The process's table, found and initialised on the first call; null with `error` set when no
  // text can be rasterised.
  static const FontLibrary* Open(std::string& error);

  decltype(&TTF_OpenFont) openFont = nullptr;
  decltype(&TTF_CloseFont) closeFont = nullptr;
  decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
  decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
  decltype(&TTF_RenderUTF8_Blended) renderBlended = nullptr;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) renderBlendedWrapped = nullptr;
  decltype(&TTF_SetFontOutline) setFontOutline = nullptr;
  decltype(&TTF_SetFontHinting) setFontHinting = nullptr;
  decltype(&TTF_SetFontDirection) setFontDirection = nullptr;
  decltype(&TTF_SetFontScriptName) setFontScriptName = nullptr;
  decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign = nullptr;
};

}  // namespace Engine
