#include "engine/render/renderer_choice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "engine/base/files.h"

namespace Engine {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
constexpr const char* kCacheFile = "renderer_choice.txt";
constexpr std::size_t kMaxCacheBytes = 4096;

// A GPU shows up as a DRM device node; without one every GL is a CPU rasteriser.
bool HasGpuDevice() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") || name.starts_with("card")) return true;
  }
  return false;
}

// Names the display the cached answer holds for: the video driver and the display it talks to.
std::string DisplayKey() {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string key = driver != nullptr ? driver : "none";
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(variable)) key += std::string(" ") + variable + "=" + value;
  }
  return key;
}

// The GL_RENDERER string of a throw-away hidden GL window, or "" when GL cannot be opened.
std::string ProbeGlRenderer() {
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return "";
  std::string name;
  if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
    using GetString = const unsigned char* (*)(unsigned);
    if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
      if (const unsigned char* text = getString(kGlRenderer)) name = reinterpret_cast<const char*>(text);
    }
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(window);
  return name;
}

}  // namespace

bool IsSoftwareRasteriser(const std::string& glRenderer) {
  std::string lower = glRenderer;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos ||
         lower.find("swrast") != std::string::npos || lower.find("software rasterizer") != std::string::npos;
}

RendererDecision ChooseRenderer(RendererKind asked, const std::filesystem::path& cacheDir) {
  if (asked == RendererKind::Software) return {RendererKind::Software, "asked for on the command line"};
  if (asked == RendererKind::Accelerated) return {RendererKind::Accelerated, "asked for on the command line"};
#ifdef __EMSCRIPTEN__
  // A page draws through the browser's WebGL, on the phone's GPU; where WebGL is missing the
  // window falls back to the software renderer.
  return {RendererKind::Accelerated, "the browser draws with WebGL"};
#endif
  if (!HasGpuDevice()) return {RendererKind::Software, "no GPU device"};

  const std::string key = DisplayKey();
  const std::filesystem::path cache = cacheDir / kCacheFile;
  // Read only as a small regular file, never waiting: anything else there (a FIFO, a device) is
  // asked again and replaced.
  const StoredRead read = Files::ReadStored(cache, kMaxCacheBytes);
  if (read.status == StoredRead::Status::Read) {
    // Line one is the display key, line two the GL renderer found for it.
    const auto newline = read.contents.find('\n');
    if (newline != std::string::npos && read.contents.substr(0, newline) == key) {
      std::string gl = read.contents.substr(newline + 1);
      while (!gl.empty() && (gl.back() == '\n' || gl.back() == '\r')) gl.pop_back();
      if (!gl.empty()) {
        const bool cpu = IsSoftwareRasteriser(gl);
        return {cpu ? RendererKind::Software : RendererKind::Accelerated, "OpenGL is " + gl + " (remembered)"};
      }
    }
  }
  const std::string gl = ProbeGlRenderer();
  if (gl.empty()) return {RendererKind::Software, "no OpenGL"};
  std::error_code error;
  if (read.status == StoredRead::Status::Unreadable) std::filesystem::remove(cache, error);
  std::filesystem::create_directories(cacheDir, error);
  if (!error) Files::WriteAtomic(cache, key + "\n" + gl + "\n");
  const bool cpu = IsSoftwareRasteriser(gl);
  return {cpu ? RendererKind::Software : RendererKind::Accelerated, "OpenGL is " + gl};
}

}  // namespace Engine
