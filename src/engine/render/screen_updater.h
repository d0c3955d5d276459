#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/display_list.h"

namespace Engine {

class DrawList;
class SceneManager;

// Keeps the screen in step with the scenes at the least cost: each frame it records what the scenes
// would draw and compares it with what the screen shows. Nothing changed (the pointer moved over
// nothing, a tween of something hidden): no frame at all. Something changed: on a renderer that
// keeps its pixels, only the regions where old and new draws differ are drawn again, each with every
// draw that touches it; otherwise, and when most of the screen changed, the whole frame is drawn.
// Whatever a setter, a tween, a routine or a structure change does is seen the same way, because
// the decision rests on the draws themselves. Where the renderer keeps a backdrop, the large draws
// at the bottom of the list (a background, a board's panel) are composed into it once they stayed
// the same over a few frames (at once when a cover changing over the whole screen lies on them),
// and frames restore them from it with one copy; the frame that makes it is drawn whole. It is
// composed on screen as any frame is, so its pixels are those its draws make there, or kept from
// the screen as it is when the screen shows exactly those draws (a cover coming over it). Invalidate()
// after anything that spoils the pixels on screen (a window exposed or resized, a screenshot drawn
// over them). Never fails.
class ScreenUpdater {
 public:
  explicit ScreenUpdater(Renderer& renderer);

  // Records this frame of the scenes and draws what changed; true when anything was drawn.
  bool Update(SceneManager& scenes, DrawList& scratch);
  void Invalidate() { _valid = false; }
  // Nothing will change on screen for a while: the renderer may free what only speeds up drawing,
  // and the backdrop is made again once frames are drawn.
  void Rest();

  std::uint64_t FramesDrawn() const { return _framesDrawn; }
  std::uint64_t PartialFrames() const { return _partialFrames; }
  // The regions the last partial frame drew (empty after a whole frame).
  const std::vector<PixelRect>& LastRegions() const { return _regions; }

 private:
  struct Key {
    const void* source;
    int ordinal;
    std::uint32_t index;
  };
  // An unchanged draw: where it is in this frame's list and where it was in the last one's.
  struct Kept {
    std::uint32_t newIndex;
    std::uint32_t oldIndex;
  };

  // Fills _regions with where _next differs from _shown; false when only a whole frame will do.
  bool FindDamage();
  void AddDamage(PixelRect rect, bool joinOverlaps = false);
  // Cuts overlapping regions into ones that do not overlap, so no pixel is drawn twice, unless that
  // takes too many or would cut a draw that must not be cut.
  void SplitOverlaps();
  // How many draws at the bottom of _next the backdrop stands for (0: none), making or dropping
  // it as the draws ask; `whole` tells that it was made just now, and the frame is drawn whole.
  std::size_t Backdrop(bool sameScreen, bool& whole);
  void DrawWhole(std::size_t skip);
  void DrawRegions(std::size_t skip);

  Renderer& _renderer;
  DisplayList _shown;
  DisplayList _next;
  bool _valid = false;
  int _width = 0;
  int _height = 0;
  std::vector<Key> _oldKeys;
  std::vector<bool> _matched;
  // Scratch of the longest run of unchanged draws in their old order.
  std::vector<Kept> _kept;
  std::vector<std::uint32_t> _runEnd;
  std::vector<int> _before;
  std::vector<bool> _inRun;
  std::vector<PixelRect> _regions;
  std::vector<PixelRect> _pieces;  // scratch of SplitOverlaps
  std::vector<PixelRect> _cut;
  std::vector<PixelRect> _rest;
  // The draws the renderer's backdrop holds, and the run of large unchanged draws at the bottom
  // seen in the last frames, with how many frames running it has been the same.
  std::vector<DisplayCommand> _backdrop;
  Color _backdropClear = Color::Black();
  std::size_t _candidate = 0;
  int _candidateFrames = 0;
  std::uint64_t _framesDrawn = 0;
  std::uint64_t _partialFrames = 0;
};

}  // namespace Engine
