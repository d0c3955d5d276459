#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Which SDL renderer draws a window. Automatic picks by what the machine offers.
enum class RendererKind { Automatic, Software, Accelerated };

// The renderer picked for a window and why, for the log.
struct RendererDecision {
  RendererKind kind = RendererKind::Software;
  std::string reason;
};

// Picks the window renderer. A forced kind is kept. Automatic takes SDL's software renderer when
// the only OpenGL is a software rasteriser (llvmpipe, softpipe, swrast) or there is no GPU device
// at all: on such machines it draws the game's busiest frames faster and leaves out the GL driver's
// tens of MiB (see bench/startup). Otherwise it takes the accelerated one. Telling a software
// rasteriser apart needs a throw-away GL context, which costs about 100 ms, so the answer is kept
// in `cacheDir` keyed by the display it was found for; an unreadable answer is asked again.
// Needs SDL's video subsystem running; never fails (the software renderer always exists).
RendererDecision ChooseRenderer(RendererKind asked, const std::filesystem::path& cacheDir);

// True for the GL_RENDERER strings of Mesa's CPU rasterisers.
bool IsSoftwareRasteriser(const std::string& glRenderer);

}  // namespace Engine
