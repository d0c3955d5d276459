/*
 * Fills two tables of function pointers, one for pictures and one for text, and hands each out
 * through its Open. The first call picks a Fill overload by the table's type: under Emscripten it
 * takes the functions' addresses directly, elsewhere it loads a shared library and looks them up
 * by name. The library's own initialisation runs only after its table is complete. Good or bad,
 * the outcome is kept, so later calls give the same pointer or the same error text.
 */
#include "engine/render/media_libraries.h"

#include <SDL.h>

#include <initializer_list>

#ifndef TUNDREL_IMAGE_LIBRARY
#define TUNDREL_IMAGE_LIBRARY "libSDL2_image-2.0.so.0"
#endif
#ifndef TUNDREL_FONT_LIBRARY
#define TUNDREL_FONT_LIBRARY "libSDL2_ttf-2.0.so.0"
#endif

namespace Engine {

namespace {

#ifdef __EMSCRIPTEN__

bool Fill(ImageLibrary& image, std::string&) {
  image.load = &IMG_Load;
  image.loadSizedSvg = &IMG_LoadSizedSVG_RW;
  image.savePng = &IMG_SavePNG_RW;
  IMG_Init(IMG_INIT_PNG);
  return true;
}

bool Fill(FontLibrary& font, std::string& error) {
  font.openFont = &TTF_OpenFont;
  font.closeFont = &TTF_CloseFont;
  font.fontLineSkip = &TTF_FontLineSkip;
  font.sizeUtf8 = &TTF_SizeUTF8;
  font.renderBlended = &TTF_RenderUTF8_Blended;
  font.renderBlendedWrapped = &TTF_RenderUTF8_Blended_Wrapped;
  font.setFontOutline = &TTF_SetFontOutline;
  font.setFontHinting = &TTF_SetFontHinting;
  font.setFontDirection = &TTF_SetFontDirection;
  font.setFontScriptName = &TTF_SetFontScriptName;
  font.setFontWrappedAlign = &TTF_SetFontWrappedAlign;
  if (TTF_Init() == 0) return true;
  error = std::string("the font library can not start: ") + TTF_GetError();
  return false;
}

#else

// One shared library, opened by its versioned name (Debian's runtime package) or its bare one
// (the development files), and its functions looked up by name.
class Library {
 public:
  // Holds a reference to the caller's string, which must outlive this object. No destructor
  // unloads the library, so the pointers found stay valid after the local Library in Fill is gone.
  Library(const char* versioned, const char* bare, std::string& error) : _name(versioned), _error(error) {
    for (const char* name : {versioned, bare}) {
      if ((_handle = SDL_LoadObject(name)) != nullptr) return;
    }
    _error = std::string("the library ") + _name + " can not be loaded: " + SDL_GetError();
  }

  // Sets `slot` to the function `name`; false, naming it, when the library lacks it.
  template <typename Function>
  bool Find(Function& slot, const char* name) {
    // The cast takes its signature from the slot's type, so slot and name must belong together;
    // the compiler cannot check that.
    slot = _handle != nullptr ? reinterpret_cast<Function>(SDL_LoadFunction(_handle, name)) : nullptr;
    if (slot == nullptr && _handle != nullptr) {
      _error = std::string("the library ") + _name + " has no " + name;
      // This unloads nothing: a null handle makes further lookups fail quietly, so the message
      // about the first missing function stays.
      _handle = nullptr;
    }
    return slot != nullptr;
  }

 private:
  const char* _name;
  std::string& _error;
  void* _handle = nullptr;
};

bool Fill(ImageLibrary& image, std::string& error) {
  Library library(TUNDREL_IMAGE_LIBRARY, "libSDL2_image.so", error);
  using Init = int (*)(int);
  Init init = nullptr;
  // The chain stops at the first missing function and leaves the later slots null; Open then
  // withholds the half-filled table.
  if (!(library.Find(init, "IMG_Init") && library.Find(image.load, "IMG_Load") &&
        library.Find(image.loadSizedSvg, "IMG_LoadSizedSVG_RW") && library.Find(image.savePng, "IMG_SavePNG_RW"))) {
    return false;
  }
  init(IMG_INIT_PNG);
  return true;
}

bool Fill(FontLibrary& font, std::string& error) {
  Library library(TUNDREL_FONT_LIBRARY, "libSDL2_ttf.so", error);
  using Init = int (*)();
  Init init = nullptr;
  if (!(library.Find(init, "TTF_Init") && library.Find(font.openFont, "TTF_OpenFont") &&
        library.Find(font.closeFont, "TTF_CloseFont") && library.Find(font.fontLineSkip, "TTF_FontLineSkip") &&
        library.Find(font.sizeUtf8, "TTF_SizeUTF8") && library.Find(font.renderBlended, "TTF_RenderUTF8_Blended") &&
        library.Find(font.renderBlendedWrapped, "TTF_RenderUTF8_Blended_Wrapped") &&
        library.Find(font.setFontOutline, "TTF_SetFontOutline") && library.Find(font.setFontHinting, "TTF_SetFontHinting") &&
        library.Find(font.setFontDirection, "TTF_SetFontDirection") &&
        library.Find(font.setFontScriptName, "TTF_SetFontScriptName") &&
        library.Find(font.setFontWrappedAlign, "TTF_SetFontWrappedAlign"))) {
    return false;
  }
  // TTF_Init gives 0 on success. Its errors go through SDL's own error string, so no separate
  // getter has to be looked up.
  if (init() != 0) {
    error = std::string("the font library can not start: ") + SDL_GetError();
    return false;
  }
  return true;
}

#endif

// A table found once, whichever thread asks first; its library stays loaded for the process.
template <typename Table>
struct Loaded {
  Table table;
  std::string error;
  bool usable = false;
};

}  // namespace

const ImageLibrary* ImageLibrary::Open(std::string& error) {
  // A local static is initialised once while other threads wait for it. A failure is kept too, so
  // a library installed later is not noticed before a restart.
  static const Loaded<ImageLibrary> loaded = [] {
    Loaded<ImageLibrary> result;
    result.usable = Fill(result.table, result.error);
    return result;
  }();
  if (!loaded.usable) error = loaded.error;
  return loaded.usable ? &loaded.table : nullptr;
}

// Has a static of its own, so a missing font library does not stop pictures from decoding. On
// success `error` is left untouched.
const FontLibrary* FontLibrary::Open(std::string& error) {
  static const Loaded<FontLibrary> loaded = [] {
    Loaded<FontLibrary> result;
    result.usable = Fill(result.table, result.error);
    return result;
  }();
  if (!loaded.usable) error = loaded.error;
  return loaded.usable ? &loaded.table : nullptr;
}

}  // namespace Engine
