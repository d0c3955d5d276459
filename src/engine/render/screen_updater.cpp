#include "engine/render/screen_updater.h"

#include <algorithm>
#include <utility>

#include "engine/render/draw_list.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_manager.h"

namespace Engine {

namespace {

// More regions than this are joined two by two, those whose box adds the fewest pixels first:
// each region replays every draw that touches it, so many small ones cost more than fewer larger.
constexpr std::size_t kMaxRegions = 6;
// Overlapping regions are cut into at most this many that do not overlap; past it the overlaps are
// drawn twice, as thin slices would cost more in draws replayed than the pixels they save.
constexpr std::size_t kMaxPieces = 16;
// Past this share of the screen a whole frame is as cheap as the regions.
constexpr double kWholeFrameShare = 0.6;
// A draw at the bottom covering this share of the screen or more is worth keeping in the
// backdrop, once this many frames running have drawn it the same; a single one is no cheaper to
// copy than to draw.
constexpr double kBackdropShare = 0.125;
constexpr int kBackdropFrames = 3;
constexpr std::size_t kBackdropLeast = 2;

bool SameCommand(const DisplayCommand& a, const DisplayCommand& b) {
  return a.source == b.source && a.ordinal == b.ordinal && a.bounds == b.bounds && a.SameDrawing(b);
}

// What of `from` lies outside `hole`, as up to four rectangles: the bands above and below the hole,
// then what is left and right of it between them.
void AddOutside(const PixelRect& from, const PixelRect& hole, std::vector<PixelRect>& out) {
  const PixelRect inside = from.Intersected(hole);
  if (inside.Empty()) {
    out.push_back(from);
    return;
  }
  const PixelRect parts[] = {{from.x, from.y, from.w, inside.y - from.y},
                             {from.x, inside.y + inside.h, from.w, from.y + from.h - inside.y - inside.h},
                             {from.x, inside.y, inside.x - from.x, inside.h},
                             {inside.x + inside.w, inside.y, from.x + from.w - inside.x - inside.w, inside.h}};
  for (const PixelRect& part : parts) {
    if (!part.Empty()) out.push_back(part);
  }
}

bool KeyLess(const void* source, int ordinal, const void* otherSource, int otherOrdinal) {
  return source != otherSource ? std::less<const void*>()(source, otherSource) : ordinal < otherOrdinal;
}

}  // namespace

ScreenUpdater::ScreenUpdater(Renderer& renderer) : _renderer(renderer), _shown(renderer), _next(renderer) {}

bool ScreenUpdater::Update(SceneManager& scenes, DrawList& scratch) {
  const Camera* camera = scenes.MainCamera();
  _next.BeginFrame(camera != nullptr ? camera->BackgroundColor() : Color::Black());
  if (camera != nullptr) {
    scratch.Build(scenes);
    scratch.Draw(_next, *camera);
  }
  _renderer.FrameRecorded();
  const int width = _renderer.OutputWidth();
  const int height = _renderer.OutputHeight();
  const bool sameScreen = _valid && width == _width && height == _height;
  _width = width;
  _height = height;
  _regions.clear();
  if (sameScreen && _next.SameAs(_shown)) return false;

  bool whole = false;
  const std::size_t skip = Backdrop(sameScreen, whole);
  if (!whole && sameScreen && _renderer.KeepsPixels() && _next.ClearColor() == _shown.ClearColor() && FindDamage()) {
    if (_regions.empty()) {
      // Different draws with the same pixels (a source replaced by an equal one).
      std::swap(_shown, _next);
      return false;
    }
    DrawRegions(skip);
  } else {
    _regions.clear();
    DrawWhole(skip);
  }
  _valid = true;
  ++_framesDrawn;
  std::swap(_shown, _next);
  return true;
}

bool ScreenUpdater::FindDamage() {
  _oldKeys.clear();
  for (std::size_t i = 0; i < _shown.Size(); ++i) {
    _oldKeys.push_back(Key{_shown[i].source, _shown[i].ordinal, static_cast<std::uint32_t>(i)});
  }
  std::sort(_oldKeys.begin(), _oldKeys.end(),
            [](const Key& a, const Key& b) { return KeyLess(a.source, a.ordinal, b.source, b.ordinal); });
  _matched.assign(_shown.Size(), false);

  _kept.clear();
  for (std::size_t j = 0; j < _next.Size(); ++j) {
    const DisplayCommand& now = _next[j];
    const auto found = std::lower_bound(_oldKeys.begin(), _oldKeys.end(), now, [](const Key& key, const DisplayCommand& c) {
      return KeyLess(key.source, key.ordinal, c.source, c.ordinal);
    });
    if (found == _oldKeys.end() || found->source != now.source || found->ordinal != now.ordinal) {
      AddDamage(now.bounds);
      continue;
    }
    const DisplayCommand& before = _shown[found->index];
    _matched[found->index] = true;
    if (!now.SameDrawing(before) || !(now.bounds == before.bounds)) {
      AddDamage(before.bounds);
      AddDamage(now.bounds);
    } else {
      _kept.push_back(Kept{static_cast<std::uint32_t>(j), found->index});
    }
  }
  // A draw that stays as it was keeps its pixels only while the unchanged draws around it keep
  // their places above and below it. The longest run of them still in their old order stays; any
  // other is drawn again where it lies, which repaints every overlap it changed.
  const std::size_t n = _kept.size();
  _runEnd.clear();
  _before.assign(n, -1);
  for (std::size_t k = 0; k < n; ++k) {
    const auto at = std::lower_bound(_runEnd.begin(), _runEnd.end(), _kept[k].oldIndex,
                                     [this](std::uint32_t end, std::uint32_t old) { return _kept[end].oldIndex < old; });
    if (at != _runEnd.begin()) _before[k] = static_cast<int>(*(at - 1));
    if (at == _runEnd.end()) {
      _runEnd.push_back(static_cast<std::uint32_t>(k));
    } else {
      *at = static_cast<std::uint32_t>(k);
    }
  }
  _inRun.assign(n, false);
  for (int k = _runEnd.empty() ? -1 : static_cast<int>(_runEnd.back()); k >= 0; k = _before[static_cast<std::size_t>(k)]) {
    _inRun[static_cast<std::size_t>(k)] = true;
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (!_inRun[k]) AddDamage(_next[_kept[k].newIndex].bounds);
  }
  for (std::size_t i = 0; i < _shown.Size(); ++i) {
    if (!_matched[i]) AddDamage(_shown[i].bounds);
  }
  // Regions grow over the draws they would cut and must not; each growth may reach further ones.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t j = 0; j < _next.Size() && !grew; ++j) {
      const DisplayCommand& command = _next[j];
      if (command.clipSafe) continue;
      const PixelRect bounds = command.bounds.Intersected(PixelRect{0, 0, _width, _height});
      for (const PixelRect& region : _regions) {
        if (region.Intersects(bounds) && !(region.Intersected(bounds) == bounds)) {
          AddDamage(bounds, true);
          grew = true;
          break;
        }
      }
    }
  }
  SplitOverlaps();
  long long area = 0;
  for (const PixelRect& region : _regions) area += region.Area();
  return static_cast<double>(area) < kWholeFrameShare * static_cast<double>(_width) * static_cast<double>(_height);
}

void ScreenUpdater::AddDamage(PixelRect rect, bool joinOverlaps) {
  rect = rect.Intersected(PixelRect{0, 0, _width, _height});
  if (rect.Empty()) return;
  // A region joins another where their bounding box costs no more pixels than the two apart;
  // regions that would make a box of much unchanged screen stay apart, even when they overlap
  // (SplitOverlaps cuts them apart once all are known). A draw that must not be cut joins every
  // region it overlaps.
  for (std::size_t i = 0; i < _regions.size();) {
    const PixelRect joined = rect.United(_regions[i]);
    if ((joinOverlaps && rect.Intersects(_regions[i])) || joined.Area() <= rect.Area() + _regions[i].Area()) {
      rect = joined;
      _regions.erase(_regions.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  _regions.push_back(rect);
  while (_regions.size() > kMaxRegions) {
    // The two whose box adds the fewest pixels become one.
    std::size_t bestA = 0;
    std::size_t bestB = 1;
    long long bestGrowth = -1;
    for (std::size_t a = 0; a < _regions.size(); ++a) {
      for (std::size_t b = a + 1; b < _regions.size(); ++b) {
        const long long growth = _regions[a].United(_regions[b]).Area() - _regions[a].Area() - _regions[b].Area();
        if (bestGrowth < 0 || growth < bestGrowth) {
          bestGrowth = growth;
          bestA = a;
          bestB = b;
        }
      }
    }
    _regions[bestA] = _regions[bestA].United(_regions[bestB]);
    _regions.erase(_regions.begin() + static_cast<std::ptrdiff_t>(bestB));
  }
}

void ScreenUpdater::SplitOverlaps() {
  // The largest stay whole; each smaller one keeps what the ones before it leave.
  std::sort(_regions.begin(), _regions.end(), [](const PixelRect& a, const PixelRect& b) { return a.Area() > b.Area(); });
  _pieces.clear();
  for (const PixelRect& region : _regions) {
    _cut.assign(1, region);
    for (std::size_t i = 0, placed = _pieces.size(); i < placed && !_cut.empty(); ++i) {
      _rest.clear();
      for (const PixelRect& part : _cut) AddOutside(part, _pieces[i], _rest);
      std::swap(_cut, _rest);
    }
    _pieces.insert(_pieces.end(), _cut.begin(), _cut.end());
    if (_pieces.size() > kMaxPieces) return;
  }
  // A draw that must not be cut lies whole in every region it touches; the pieces must keep it so.
  for (std::size_t j = 0; j < _next.Size(); ++j) {
    const DisplayCommand& command = _next[j];
    if (command.clipSafe) continue;
    const PixelRect bounds = command.bounds.Intersected(PixelRect{0, 0, _width, _height});
    for (const PixelRect& piece : _pieces) {
      if (piece.Intersects(bounds) && !(piece.Intersected(bounds) == bounds)) return;
    }
  }
  std::swap(_regions, _pieces);
}

void ScreenUpdater::Rest() {
  _backdrop.clear();
  _candidateFrames = 0;
  _renderer.Rest();
}

std::size_t ScreenUpdater::Backdrop(bool sameScreen, bool& whole) {
  whole = false;
  std::size_t held = 0;
  if (!_backdrop.empty()) {
    bool holds = _next.Size() >= _backdrop.size() && _next.ClearColor() == _backdropClear;
    for (std::size_t i = 0; holds && i < _backdrop.size(); ++i) holds = SameCommand(_next[i], _backdrop[i]);
    if (holds) {
      held = _backdrop.size();
    } else {
      _backdrop.clear();
      _renderer.DropBackdrop();
    }
  }
  std::size_t run = 0;
  bool covered = false;
  if (sameScreen && _next.ClearColor() == _shown.ClearColor()) {
    std::size_t same = 0;
    while (same < _next.Size() && same < _shown.Size() && SameCommand(_next[same], _shown[same])) ++same;
    const double large = kBackdropShare * static_cast<double>(_width) * static_cast<double>(_height);
    while (run < same && static_cast<double>(_next[run].bounds.Area()) >= large) ++run;
    // Under a changing draw over the whole screen (a cover fading in over the board) every draw
    // below is drawn again each frame, unchanged since the last one: all of them are worth keeping
    // in the backdrop, at once.
    const PixelRect screen{0, 0, _width, _height};
    if (same < _next.Size() && _next[same].bounds.Intersected(screen) == screen) {
      run = same;
      covered = true;
    }
  }
  _candidateFrames = run == _candidate ? _candidateFrames + 1 : 0;
  _candidate = run;
  // A backdrop that holds is kept until a longer run has stayed the same long enough.
  if (run <= held || run < kBackdropLeast || (_candidateFrames < kBackdropFrames && !covered)) return held;
  // A screen that shows exactly the run (a cover comes over an unchanged screen) is kept as it is.
  if (run == _shown.Size() && _renderer.KeepScreenAsBackdrop()) {
    _backdrop.clear();
    for (std::size_t i = 0; i < run; ++i) _backdrop.push_back(_next[i]);
    _backdropClear = _next.ClearColor();
    whole = true;
    return run;
  }
  // A longer run begins with the draws held: composed from the backdrop, only the rest are drawn.
  const std::size_t from = held > 0 && _renderer.ExtendBackdrop() ? held : 0;
  _backdrop.resize(from);
  if (from == 0 && !_renderer.BeginBackdrop(_next.ClearColor())) {
    _renderer.DropBackdrop();
    return 0;
  }
  for (std::size_t i = from; i < run; ++i) _next[i].Replay(_renderer);
  _renderer.EndBackdrop();
  for (std::size_t i = from; i < run; ++i) _backdrop.push_back(_next[i]);
  _backdropClear = _next.ClearColor();
  whole = true;
  return run;
}

void ScreenUpdater::DrawWhole(std::size_t skip) {
  if (skip > 0) {
    _renderer.BeginFrameFromBackdrop(_next.ClearColor());
  } else {
    _renderer.BeginFrame(_next.ClearColor());
  }
  for (std::size_t i = skip; i < _next.Size(); ++i) _next[i].Replay(_renderer);
  _renderer.EndFrame(true);
}

void ScreenUpdater::DrawRegions(std::size_t skip) {
  _renderer.BeginPartialFrame();
  for (const PixelRect& region : _regions) {
    if (skip > 0) {
      _renderer.BackdropRegion(region);
    } else {
      _renderer.ClearRegion(_next.ClearColor(), region);
    }
    for (std::size_t i = skip; i < _next.Size(); ++i) {
      if (_next[i].bounds.Intersects(region)) _next[i].Replay(_renderer);
    }
  }
  _renderer.EndFrame(true);
  ++_partialFrames;
}

}  // namespace Engine
