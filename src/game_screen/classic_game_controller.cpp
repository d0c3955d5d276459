/*
 * Turns touches and keys into selections and pops on one classic board, animates them, and keeps
 * the read-outs, hint and cursor in step. Open resumes a saved session or starts a fresh one and
 * hands it to Begin, which clears what the previous board left behind, sets the layout and builds
 * the tile views. From then on Step follows the screen, reads keys and advances the hint, while
 * touches come in through the signal hub; both kinds of input meet in TapCell. A pop changes the
 * session's match at once, and the views catch up afterwards, with _animating holding back taps
 * and hints meanwhile. The views live in a flat list indexed by col * height + row, which has to
 * match the settled board.
 */
#include "game_screen/classic_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/locator.h"
#include "core/mem_cache.h"
#include "core/signal_hub.h"
#include "core/signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/base/translation.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/particle_burst.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "audio/audio_system_interface.h"
#include "game_screen/hint_pulse.h"
#include "game_screen/main_game_controller.h"
#include "menus/classic_records_section.h"
#include "menus/main_menu_controller.h"
#include "presentation/text_score_ui.h"
#include "presentation/tile_renderer_config.h"
#include "profile/user_data.h"
#include "widgets/base_popup_ui.h"

namespace Tundrel {

namespace {

// Tiles at 0, the selection ring inside a tile, the hint's glow and the cursor above them.
constexpr int kClassicCardOrder = -10;
constexpr int kClassicHintOrder = 2;
constexpr int kClassicCursorOrder = 3;
// The stage game's timings: cats pop one after another, the rest fall, then close up.
constexpr double kClassicPopStep = 0.06;
constexpr float kClassicFallTime = 0.2f;
constexpr float kClassicSlideTime = 0.2f;
// How far the card under the board reaches beyond its outer tiles.
constexpr float kClassicCardMargin = 0.2f;
// A floating score rises this far above its cat.
constexpr float kClassicScoreRise = 1.5f;

template <class T>
Engine::Handle<T> ClassicHandleTo(T& component) {
  return Engine::GameObject::HandleOf(component);
}

// A handle that no longer resolves is skipped, so callers can set labels without checking that
// they exist.
void ClassicSetText(const Engine::Handle<Engine::Text>& handle, std::string text) {
  if (Engine::Text* label = handle.Get()) label->SetText(std::move(text));
}

// A seed for a new board from the game's shared generator, so a seeded run repeats its boards.
std::uint64_t NewSeed() {
  // The first draw is shifted up 30 bits and the second fills the bits below. Drawing the high
  // part in its own statement fixes which draw comes first; inside one expression the order of the
  // two calls would be unspecified, and the same run could give different seeds.
  const auto high = static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30));
  return (high << 30) | static_cast<std::uint64_t>(Engine::Random::Range(0, 1 << 30));
}

}  // namespace

ClassicGameController::ClassicGameController(Engine::Input& input, Engine::Handle<GameCore::CameraAutoSize> view,
                                             std::shared_ptr<const TileRendererConfig> tiles,
                                             std::vector<ComboTextConfig> captions)
    : _input(input), _view(std::move(view)), _tiles(std::move(tiles)), _captions(std::move(captions)) {
  // Checked once here because the layout and view code below dereferences _tiles without testing
  // it.
  if (!_tiles) throw std::logic_error("ClassicGameController needs the tile pictures; load the board's assets first");
  if (_view.Get() == nullptr) throw std::logic_error("ClassicGameController needs the camera fitter of its scene");
}

// The tween callbacks, the frame step and the wake source all capture this, so they have to go
// before the object does. An id of 0 means that registration never happened, as when Awake did not
// run; _bound says the same for the touch signal.
ClassicGameController::~ClassicGameController() {
  if (_animation) _animation->Kill();
  Engine::FrameLoop& loop = Engine::FrameLoop::Main();
  if (_frameStep != 0) loop.Remove(_frameStep);
  if (_wakeSource != 0) loop.RemoveWakeSource(_wakeSource);
  if (_bound) {
    GameCore::SignalHub::Unbind<GameCore::TouchBeganSignal>(GameCore::Bind(this, &ClassicGameController::OnTouchBegan));
  }
}

// Registers the three ways in from outside: touches, the per-frame Step, and NextWake, which tells
// the loop when this screen next needs a frame. The destructor undoes each of them.
void ClassicGameController::Awake() {
  GameCore::SignalHub::Bind<GameCore::TouchBeganSignal>(GameCore::Bind(this, &ClassicGameController::OnTouchBegan));
  _bound = true;
  Engine::FrameLoop& loop = Engine::FrameLoop::Main();
  _frameStep = loop.Add(Engine::FramePhase::Update, [this] { Step(); });
  _wakeSource = loop.AddWakeSource([this] { return NextWake(); });
}

void ClassicGameController::Open() {
  const std::filesystem::path dataDir = Engine::Files::DataDir();
  const auto choice = GameCore::MemCache::Get<std::optional<ClassicChoice>>(MainMenuController::kClassicChoiceKey, true);
  std::optional<ClassicSession> session;
  // A choice handed over by the menu asks for a new board, so a saved session is looked for only
  // when there is none.
  if (!choice) session = ClassicSession::Resume(dataDir);
  if (!session) {
    // Nothing to resume (or it could not be read, and was kept aside): a board of the choice, else
    // of the board last chosen.
    const ClassicChoice fresh = choice ? *choice : ClassicRecords::Load(dataDir).LastChoice().value_or(ClassicChoice{});
    session = ClassicSession::Start(fresh, NewSeed(), dataDir);
  }
  MainMenuController::RememberMode("classic");
  if (const auto& audio = GameCore::Locator<IAudioSystem>::Instance()) audio->SetMusicVolume(MainGameController::kGameMusicVolume);
  Begin(std::move(*session));
}

// Replaces whatever board is on screen. It serves both Open and playing again, so it must reset
// everything tied to the old match before the new one is laid out.
void ClassicGameController::Begin(ClassicSession session) {
  if (_animation) _animation->Kill();
  // Cleared by hand so that input on the new board does not depend on the killed sequence's
  // completion callback.
  _animating = false;
  _session.emplace(std::move(session));
  // Cleared directly instead of through Select: the session is already the new one, so the old
  // cells no longer match the views, and BuildViews destroys those views with their rings anyway.
  _selected.clear();
  HideHint();
  _hint.reset();
  _hintTurn = -1;
  _idle = 0.0f;
  if (BasePopupUI* result = _resultPopup.Get(); result != nullptr && result->IsShown()) result->Hide();
  const ClassicChoice& choice = _session->Match().Choice();
  const std::string size = Engine::FormatText(Engine::Tr("{0} × {1}"), {std::to_string(choice.Width()), std::to_string(choice.Height())});
  const std::string goal =
      choice.goal == ClassicGoal::ClearBoard ? Engine::Tr("Clear the board") : Engine::Tr("Highest score");
  ClassicSetText(_textMode, Engine::FormatText(Engine::Tr("{0} · {1}"), {size, goal}));
  // Forces FollowScreen to compute a layout even though the camera has not changed, since the new
  // board may have other dimensions. It must run before BuildViews, which places the tiles by that
  // layout.
  _revision = -1;
  FollowScreen();
  BuildViews();
  RefreshReadOuts();
  // A resumed match may already be over. It then goes straight to its result, without the new-best
  // line.
  if (_session->Match().Ended()) ShowResult(false);
}

// Recomputes the layout when the camera fitter's revision differs from the one last seen, and then
// moves everything that depends on it. On other frames it returns at once, so calling it from
// every Step is cheap.
void ClassicGameController::FollowScreen() {
  const GameCore::CameraAutoSize* view = _view.Get();
  if (view == nullptr || !_session || view->Revision() == _revision) return;
  _revision = view->Revision();
  const ClassicBoard& board = _session->Match().Board();
  const Engine::Vector2 picture = _tiles->TileWorldSize({1.28f, 1.28f});
  _layout = ClassicLayout::For(view->Width(), view->Height(), board.Width(), board.Height(), picture.y / picture.x);
  if (Engine::SpriteRenderer* card = _boardCard.Get()) {
    // The layout's board size is in layout units and is divided down to world units, while the
    // origin is already in world units. A board 6 world units wide with its origin at x = -3 gets
    // a card centred on x = 0 and 6 + 2 * 0.2 = 6.4 wide.
    const Engine::Vector2 size{_layout.board.width / ClassicLayout::kUnitsPerWorld,
                               _layout.board.height / ClassicLayout::kUnitsPerWorld};
    card->Owner().SetPosition({_layout.origin.x + size.x / 2, _layout.origin.y + size.y / 2, 0.0f});
    card->SetSize(size + Engine::Vector2{2 * kClassicCardMargin, 2 * kClassicCardMargin});
  }
  // A running pop animation aims at positions of the old layout. It is finished first, so that
  // PlaceViews has the last word on where the tiles stand.
  if (_animation) _animation->Complete();
  PlaceViews();
  if (onRelayout) onRelayout(_layout);
  // A copy is needed because HideHint empties _hintShown. Hiding first is needed too:
  // ShowHintCells ignores a request for the cells already shown, and the marks would stay at their
  // old positions.
  const std::vector<TilePos> shown = _hintShown;
  HideHint();
  ShowHintCells(shown);
  // A move by nothing clamps the cursor to the current board and puts it on its cell in the new
  // layout.
  MoveCursor(0, 0);
}

Engine::Vector3 ClassicGameController::WorldOf(int col, int row) const {
  const Engine::Vector2 centre = _layout.CellCentre(col, row);
  return {centre.x, centre.y, 0.0f};
}

// Returns null for a cell off the board, an empty cell or a view already destroyed. A negative col
// or row can make the index wrap to a huge value, but the range tests come before its use. On a
// board 10 high, column 2, row 3 is index 23.
Engine::GameObject* ClassicGameController::ViewAt(int col, int row) const {
  const ClassicBoard& board = _session->Match().Board();
  const auto index = static_cast<std::size_t>(col * board.Height() + row);
  if (col < 0 || row < 0 || col >= board.Width() || row >= board.Height() || index >= _views.size()) return nullptr;
  return _views[index].Get();
}

void ClassicGameController::BuildViews() {
  for (const Engine::ObjectHandle& handle : _views) {
    if (Engine::GameObject* view = handle.Get()) view->Destroy();
  }
  const ClassicBoard& board = _session->Match().Board();
  // Sized for the whole board, with empty handles where there is no cat, so that an index always
  // follows from column and row alone.
  _views.assign(static_cast<std::size_t>(board.Width() * board.Height()), Engine::ObjectHandle());
  // The first configuration's face count serves for all colours. With 4 faces, the tile at column
  // 1, row 2 takes face (7 + 6) % 4 = 1. The max below keeps the remainder from dividing by zero
  // when the list is empty.
  const int variants = static_cast<int>(_tiles->spriteConfigs.front().sprs.size());
  for (int col = 0; col < board.Width(); ++col) {
    for (int row = 0; row < board.Height(); ++row) {
      const int colour = board.ColourAt(col, row);
      if (colour == ClassicBoard::kEmpty) continue;
      Engine::GameObject& view = Owner().OwnerScene().Instantiate(_tileTemplate);
      view.SetName("Tile" + std::to_string(col) + "_" + std::to_string(row));
      if (auto* picture = view.GetComponent<Engine::SpriteRenderer>()) {
        // The stage board's look: each cat of a colour wears one of its faces.
        picture->SetSprite(_tiles->Picture(colour, (col * 7 + row * 3) % std::max(1, variants)));
      }
      _views[static_cast<std::size_t>(col * board.Height() + row)] = view.Handle();
    }
  }
  PlaceViews();
}

// Snaps each living view to its cell, in position and scale. It runs after a new layout, after the
// views are built and when a pop animation completes, so it relies on _views matching the
// session's board.
void ClassicGameController::PlaceViews() {
  if (!_session) return;
  const ClassicBoard& board = _session->Match().Board();
  const Engine::Vector2 picture = _tiles->TileWorldSize({1.28f, 1.28f});
  // Scales the picture's natural width to the layout's tile width: a picture 1.28 wide on a tile
  // of 0.64 is drawn at 0.5.
  const float scale = _layout.tile.x / picture.x;
  for (int col = 0; col < board.Width(); ++col) {
    for (int row = 0; row < board.Height(); ++row) {
      if (Engine::GameObject* view = ViewAt(col, row)) {
        view->SetPosition(WorldOf(col, row));
        view->SetLocalScale(scale);
      }
    }
  }
}

// Reads straight from the match, so after a pop the labels show the new totals while the cats are
// still popping.
void ClassicGameController::RefreshReadOuts() {
  const ClassicMatch& match = _session->Match();
  ClassicSetText(_textScore, Engine::FormatN0(match.Score()));
  // The best score; for clearing, "Cleared" or the fewest cats left, beside today's cats left.
  const auto best = _session->Records().BestFor(match.Choice());
  if (!best || match.Choice().goal == ClassicGoal::HighestScore || best->result.Cleared()) {
    ClassicSetText(_textBest, ClassicRecordsSection::CellText(match.Choice().goal, best));
  } else {
    ClassicSetText(_textBest, Engine::FormatN0(best->result.tilesLeft));
  }
  ClassicSetText(_textLeft, Engine::FormatN0(match.Board().TileCount()));
}

bool ClassicGameController::DialogShown() const {
  const BasePopupUI* result = _resultPopup.Get();
  const BasePopupUI* settings = _settingPopup.Get();
  return (result != nullptr && result->IsShown()) || (settings != nullptr && settings->IsShown());
}

// The one gate for taps, hints and wake-ups: a match in progress, no animation running and no
// dialog over the board.
bool ClassicGameController::BoardWaits() const {
  return _session && !_session->Match().Ended() && !_animating && !DialogShown();
}

// Any touch counts as activity, even one off the board or during an animation: it restarts the
// idle time and removes the hint before the cell is looked at.
void ClassicGameController::OnTouchBegan(const GameCore::TouchBeganSignal& signal) {
  _idle = 0.0f;
  HideHint();
  if (!_session) return;
  TapCell(_layout.CellAt(signal.pos));
}

// Shared by touches and the keyboard's tap. A tap off the board, or on a cell whose group has
// fewer than two cats, only clears the selection.
void ClassicGameController::TapCell(TilePos cell) {
  if (!BoardWaits()) return;
  const ClassicBoard& board = _session->Match().Board();
  if (cell.col < 0 || cell.row < 0 || cell.col >= board.Width() || cell.row >= board.Height()) {
    Select({});
    return;
  }
  std::vector<TilePos> group = board.GroupCells(cell.col, cell.row);
  if (group.size() < 2) {
    Select({});
    return;
  }
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // Without a profile the board asks for two taps.
  const bool singleTap = profile && profile->isSingleTap;
  const bool selected = std::find(_selected.begin(), _selected.end(), cell) != _selected.end();
  // With two taps, the first selects the group and a tap on any cell of that selection pops it.
  // Tapping another group moves the selection there instead.
  if (!singleTap && !selected) {
    Select(group);
    GameCore::SignalHub::Fire(SelectTileSignal{});
    return;
  }
  Pop(cell, std::move(group));
}

// Switches the rings off on the old cells and on for the new ones. Both are looked up through
// _views, so a selection must be cleared before a pop rearranges that list.
void ClassicGameController::Select(const std::vector<TilePos>& cells) {
  for (const TilePos cell : _selected) {
    if (Engine::GameObject* view = ViewAt(cell.col, cell.row)) {
      if (Engine::GameObject* ring = view->FindChild("Selected")) ring->SetActive(false);
    }
  }
  _selected = cells;
  for (const TilePos cell : _selected) {
    if (Engine::GameObject* view = ViewAt(cell.col, cell.row)) {
      if (Engine::GameObject* ring = view->FindChild("Selected")) ring->SetActive(true);
    }
  }
}

void ClassicGameController::Pop(TilePos cell, std::vector<TilePos> group) {
  Select({});
  // Copied before the session pops, because Animate needs the old colours and places to work out
  // which cats vanish and where the others go.
  const ClassicBoard before = _session->Match().Board();
  const ClassicSession::Turn turn = _session->Pop(cell.col, cell.row);
  // Zero tiles means the match did not take the pop, so there is nothing to animate or refresh.
  if (turn.outcome.tiles == 0) return;
  HideHint();
  Animate(before, cell, group, turn.outcome.points, turn.outcome.ended, turn.newBest);
  RefreshReadOuts();
}

// Builds one sequence: the cats pop in turn, the total score and caption appear, the remaining
// cats fall, then whole columns close up to the left. The match has already changed, so this only
// brings the views to the state it holds.
void ClassicGameController::Animate(const ClassicBoard& before, TilePos tapped, const std::vector<TilePos>& group,
                                    int points, bool ended, bool newBest) {
  const int width = before.Width();
  const int height = before.Height();
  const auto popped = [&group](int col, int row) {
    return std::find(group.begin(), group.end(), TilePos(col, row)) != group.end();
  };
  // Where each surviving cat goes: down its column over the popped ones, then left past emptied
  // columns, as the board settles.
  std::vector<Engine::ObjectHandle> next(_views.size());
  struct Move {
    Engine::ObjectHandle view;
    TilePos fallTo;
    TilePos slideTo;
  };
  std::vector<Move> moves;
  // newRow and newCol count the places already filled. If rows 1 and 2 of a four-cat column 0 pop,
  // the cat in row 3 falls to row 1. If all of column 0 pops, newCol stays 0, so a cat at column
  // 1, row 0 keeps its row and slides to column 0.
  int newCol = 0;
  for (int col = 0; col < width; ++col) {
    int newRow = 0;
    for (int row = 0; row < height; ++row) {
      if (before.ColourAt(col, row) == ClassicBoard::kEmpty || popped(col, row)) continue;
      const Engine::ObjectHandle view = _views[static_cast<std::size_t>(col * height + row)];
      next[static_cast<std::size_t>(newCol * height + newRow)] = view;
      if (row != newRow || col != newCol) moves.push_back({view, TilePos(col, newRow), TilePos(newCol, newRow)});
      ++newRow;
    }
    if (newRow > 0) ++newCol;
  }

  // Pops spread outwards from the tapped cat by steps across plus steps up or down: the tapped cat
  // is at 0, its neighbour at 1, a diagonal one at 2. The stable sort keeps the group's own order
  // among equals.
  std::vector<TilePos> order = group;
  std::stable_sort(order.begin(), order.end(), [tapped](TilePos a, TilePos b) {
    const auto distance = [tapped](TilePos t) { return std::abs(t.col - tapped.col) + std::abs(t.row - tapped.row); };
    return distance(a) < distance(b);
  });
  // Whole-number division drops the remainder: 20 points over 6 cats float up as 3 each, while the
  // total shown afterwards is still 20.
  const int perTile = order.empty() ? 0 : points / static_cast<int>(order.size());

  _animating = true;
  if (_animation) _animation->Complete();
  Engine::SequencePtr seq = Engine::Sequence::Make()->SetTarget(Owner().Life());
  const std::shared_ptr<const TileRendererConfig> tiles = _tiles;
  Engine::Scene* scene = &Owner().OwnerScene();
  for (const TilePos cell : order) {
    // Taken now, while _views still holds the old arrangement. The callback runs later and keeps a
    // handle, so a tile that has gone by then is simply skipped.
    const Engine::ObjectHandle view = _views[static_cast<std::size_t>(cell.col * height + cell.row)];
    const int colour = before.ColourAt(cell.col, cell.row);
    seq->AppendCallback([this, view, colour, perTile, tiles, scene] {
      Engine::GameObject* tile = view.Get();
      if (tile == nullptr) return;
      Engine::GameObject& burst = scene->CreateObject("Explosion");
      burst.SetPosition(tile->Position());
      burst.AddComponent<Engine::ParticleBurst>(Engine::FrameLoop::Main(), tiles->Explosion(colour));
      if (perTile > 0 && _scoreTemplate) {
        Engine::GameObject& text = scene->Instantiate(_scoreTemplate);
        text.SetPosition(tile->Position() + Engine::Vector3(0.0f, 0.0f, -1.0f));
        if (auto* score = text.GetComponent<TextScoreUI>()) score->SetText(Engine::FormatN0(perTile));
        const Engine::ObjectHandle handle = text.Handle();
        Engine::DoMoveY(text, 0.6f, 0.6f)->SetRelative()->SetEase(Engine::Ease::OutSine);
        Engine::DoScale(text, 0.7f, 0.6f)->OnComplete([handle] {
          if (Engine::GameObject* object = handle.Get()) object->Destroy();
        });
      }
      tile->Destroy();
      GameCore::SignalHub::Fire(DestroyTileSignal{});
    });
    // The pause follows each cat, the last one included, so five cats take 0.3 seconds before the
    // total appears.
    seq->AppendInterval(kClassicPopStep);
  }
  const Engine::Vector3 tappedAt = WorldOf(tapped.col, tapped.row);
  const int count = static_cast<int>(order.size());
  // Uses the tapped cell's position worked out beforehand, since the tapped cat itself is
  // destroyed by the time this runs.
  seq->AppendCallback([this, tappedAt, points, scene, count] {
    if (_scoreTemplate) {
      Engine::GameObject& text = scene->Instantiate(_scoreTemplate);
      text.SetPosition(tappedAt + Engine::Vector3(0.0f, 0.0f, -1.0f));
      text.SetLocalScale(0.5f);
      if (auto* score = text.GetComponent<TextScoreUI>()) score->SetText(Engine::FormatN0(points));
      const Engine::ObjectHandle handle = text.Handle();
      // The total grows from half to full size while it rises, stays for 0.2 seconds and shrinks
      // away in 0.3, one second in all. It is targeted at the text's own life, apart from the
      // board's sequence, so the cats begin to fall without waiting for it.
      Engine::Sequence::Make()
          ->Append(Engine::DoMoveY(text, kClassicScoreRise, 0.5f)->SetRelative()->SetEase(Engine::Ease::OutSine))
          ->Join(Engine::DoScale(text, 1.0f, 0.5f))
          ->AppendInterval(0.2)
          ->Append(Engine::DoScale(text, 0.0f, 0.3f))
          ->AppendCallback([handle] {
            if (Engine::GameObject* object = handle.Get()) object->Destroy();
          })
          ->SetTarget(handle.Life())
          ->Play();
    }
    ShowCaption(count);
  });
  // Falls are joined into one sequence and slides into another, so cats move together within each
  // phase and no column slides before the falls are over.
  Engine::SequencePtr fall = Engine::Sequence::Make();
  Engine::SequencePtr slide = Engine::Sequence::Make();
  bool falls = false;
  bool slides = false;
  for (const Move& move : moves) {
    Engine::GameObject* view = move.view.Get();
    if (view == nullptr) continue;
    const Engine::Vector3 fallTo = WorldOf(move.fallTo.col, move.fallTo.row);
    // A cat that only changes column is already at its height and gets no fall tween. The small
    // tolerance absorbs floating-point error in the comparison.
    if (std::abs(view->Position().y - fallTo.y) > 1e-4f) {
      fall->Join(Engine::DoMoveY(*view, fallTo.y, kClassicFallTime)->SetEase(Engine::Ease::InSine));
      falls = true;
    }
    if (move.slideTo.col != move.fallTo.col) {
      slide->Join(Engine::DoMoveX(*view, WorldOf(move.slideTo.col, move.slideTo.row).x, kClassicSlideTime)
                      ->SetEase(Engine::Ease::InSine));
      slides = true;
    }
  }
  // The phase is added only when something falls, so the fall signal is fired once per pop at most
  // and not for a pop that leaves every cat at its height.
  if (falls) {
    seq->Append(fall);
    seq->AppendCallback([] { GameCore::SignalHub::Fire(TileFallSignal{}); });
  }
  if (slides) seq->Append(slide);
  // From here the list matches the settled board, although the tiles on screen have yet to move.
  // The popped tiles are reachable only through the handles held by the callbacks above.
  _views = std::move(next);
  // Opens the board to input again, snaps the tiles to their exact cells and only then shows the
  // result, so that a final pop is seen to its end.
  seq->OnComplete([this, ended, newBest] {
    _animating = false;
    PlaceViews();
    if (ended) ShowResult(newBest);
  });
  _animation = seq;
  seq->Play();
}

// The first configuration that has captions and whose range holds the count wins, both ends
// included: a range of 5 to 7 takes 5 and 7 but not 8. If none fits, nothing is shown or
// signalled.
void ClassicGameController::ShowCaption(int tiles) {
  Engine::Text* caption = _textCaption.Get();
  for (const ComboTextConfig& config : _captions) {
    if (config.min > tiles || tiles > config.max || config.sprites.empty()) continue;
    const int pick = Engine::Random::Range(0, static_cast<int>(config.sprites.size()));
    // Fired before the label is checked, so listeners hear of the combo even when there is no
    // caption to show.
    GameCore::SignalHub::Fire(MakeComboSignal{});
    if (caption == nullptr) return;
    caption->SetText(Engine::Tr(config.sprites.at(static_cast<std::size_t>(pick))));
    Engine::GameObject& object = caption->Owner();
    // Stops the previous caption's sequence. Otherwise its pending callback could hide the new
    // caption before its 0.25 + 1.2 seconds are up.
    Engine::FrameLoop::Main().Tweens().KillByTarget(object.Life());
    object.SetActive(true);
    object.SetLocalScale(1.5f);
    caption->SetOpacity(1.0f);
    const Engine::Handle<Engine::Text> handle = _textCaption;
    Engine::Sequence::Make()
        ->Append(Engine::DoScale(object, 1.0f, 0.25f))
        ->AppendInterval(1.2)
        ->AppendCallback([handle] {
          if (Engine::Text* text = handle.Get()) text->Owner().SetActive(false);
        })
        ->SetTarget(object.Life())
        ->Play();
    return;
  }
}

// Reached when the animation of a final pop completes, or from Begin when the session had already
// ended.
void ClassicGameController::ShowResult(bool newBest) {
  const ClassicMatch& match = _session->Match();
  const ClassicResult result = match.Result();
  if (result.Cleared()) {
    ClassicSetText(_textResultTitle, Engine::Tr("Board cleared!"));
  } else {
    ClassicSetText(_textResultTitle, Engine::FormatText(Engine::TrN("{0} cat left", "{0} cats left", result.tilesLeft),
                                                 {Engine::FormatN0(result.tilesLeft)}));
  }
  ClassicSetText(_textResultDetail, Engine::FormatText(Engine::Tr("Score: {0}"), {Engine::FormatN0(result.score)}));
  // The empty text matters: it removes a "New best!" left by an earlier result.
  ClassicSetText(_textResultBest, newBest ? Engine::Tr("New best!") : "");
  GameCore::SignalHub::Fire(StageClearSignal{0});
  if (BasePopupUI* popup = _resultPopup.Get(); popup != nullptr && !popup->IsShown()) popup->Show();
}

void ClassicGameController::OnMenuPressed() {
  if (BasePopupUI* settings = _settingPopup.Get()) settings->Show();
}

// Starts the same choice again with a new seed. The new session is built from the old one's choice
// before Begin replaces the old one, and Begin also hides the result dialog.
void ClassicGameController::OnPlayAgainPressed() {
  if (!_session) return;
  Begin(ClassicSession::Start(_session->Match().Choice(), NewSeed(), Engine::Files::DataDir()));
}

void ClassicGameController::OnResultMenuPressed() { Owner().OwnerScene().Manager().LoadScene("MainMenu"); }

// The layout comes first so that keys act on current positions, and the hint last so that it sees
// any turn a key has just played.
void ClassicGameController::Step() {
  FollowScreen();
  ReadKeys();
  StepHint();
}

void ClassicGameController::ReadKeys() {
  if (_input.HandPressed()) {
    // The mark is hidden but its cell is kept, so the next board key brings it back where it was.
    if (Engine::GameObject* cursor = _cursorMark.Get()) cursor->SetActive(false);
  }
  for (const Engine::KeyPress& press : _input.Keys()) HandleKey(press);
}

// Offers a key in order of precedence: Escape, the hint key, an open dialog, the screen's buttons,
// and last the board. Each stage that takes the key returns, so one press has one effect.
void ClassicGameController::HandleKey(const Engine::KeyPress& press) {
  Engine::FocusRing* focus = _focus.Get();
  if (press.key == Engine::Key::Escape) {
    if (DialogShown()) {
      if (focus != nullptr) focus->Cancel();
    } else {
      OnMenuPressed();
    }
    return;
  }
  if (press.key == Engine::Key::H) {
    ShowHint();
    return;
  }
  // An open dialog takes all remaining keys, even with no focus ring to pass them to, so the board
  // behind it cannot be played.
  if (DialogShown()) {
    if (focus != nullptr) focus->HandleKey(press);
    return;
  }
  // Tab leaves the board for the screen's buttons; an arrow comes back to the board.
  if (focus != nullptr && (press.key == Engine::Key::Tab || (focus->Shown() && Engine::Key::IsTap(press.key)))) {
    // A tap key comes here only while the ring is shown; otherwise it goes on to the board's
    // cursor. The cursor is hidden only if the ring is showing afterwards, so that the two are not
    // on screen together.
    focus->HandleKey(press);
    if (Engine::GameObject* cursor = _cursorMark.Get(); cursor != nullptr && focus->Shown()) cursor->SetActive(false);
    return;
  }
  if (focus != nullptr) focus->Hide();
  BoardKey(press);
}

void ClassicGameController::BoardKey(const Engine::KeyPress& press) {
  if (!Engine::Key::IsArrow(press.key) && !Engine::Key::IsTap(press.key)) return;
  Engine::GameObject* cursor = _cursorMark.Get();
  // The mark is made on the first board key and starts inactive, so that this first press takes
  // the reveal branch below.
  if (cursor == nullptr && _cursorPicture) {
    Engine::GameObject& mark = Owner().AddChild("ClassicCursor");
    mark.AddComponent<Engine::SpriteRenderer>(_cursorPicture).SetSortingOrder(kClassicCursorOrder);
    mark.SetActive(false);
    _cursorMark = mark.Handle();
    cursor = &mark;
  }
  // The key that reveals the cursor does nothing else. The player sees where it stands before a
  // further key moves it or taps.
  if (cursor != nullptr && !cursor->ActiveSelf()) {
    cursor->SetActive(true);
    MoveCursor(0, 0);
    return;
  }
  if (Engine::Key::IsArrow(press.key)) {
    // Rows count from the bottom of the board.
    MoveCursor(press.key == Engine::Key::Right ? 1 : press.key == Engine::Key::Left ? -1 : 0,
               press.key == Engine::Key::Up ? 1 : press.key == Engine::Key::Down ? -1 : 0);
    return;
  }
  _idle = 0.0f;
  HideHint();
  TapCell(_cursor);
}

// Clamps at the edges: on a board 10 wide, a step right from column 9 stays at 9. The cell is
// updated even when no mark exists, and a move of (0, 0) just places the mark again.
void ClassicGameController::MoveCursor(int dc, int dr) {
  if (!_session) return;
  const ClassicBoard& board = _session->Match().Board();
  _cursor.col = std::clamp(_cursor.col + dc, 0, board.Width() - 1);
  _cursor.row = std::clamp(_cursor.row + dr, 0, board.Height() - 1);
  Engine::GameObject* cursor = _cursorMark.Get();
  if (cursor == nullptr) return;
  cursor->SetPosition(WorldOf(_cursor.col, _cursor.row) + Engine::Vector3(0.0f, 0.0f, -0.5f));
  if (auto* frame = cursor->GetComponent<Engine::SpriteRenderer>()) {
    // Widens the frame by one gap on each side: a tile of 0.5 with gaps of 0.05 gets a frame of
    // 0.6.
    frame->SetSize(_layout.tile + Engine::Vector2{_layout.gap * 2, _layout.gap * 2});
  }
}

void ClassicGameController::ShowHint() {
  if (!BoardWaits()) return;
  // Makes sure the search belongs to the current turn before its best group is read.
  StepHint();
  if (!_hint) return;
  // Counts the idle wait as served. If the search has no group to offer yet, StepHint can then
  // show one as soon as it is done.
  _idle = std::max(_idle, kIdleSeconds);
  ShowHintCells(_hint->BestGroup());
}

void ClassicGameController::StepHint() {
  if (!BoardWaits()) {
    _idle = 0.0f;
    HideHint();
    return;
  }
  const ClassicMatch& match = _session->Match();
  // Each turn needs a new search, as the old one describes a board that has since changed. The
  // idle time starts over with it.
  if (!_hint || _hintTurn != match.Turn()) {
    _hintTurn = match.Turn();
    _idle = 0.0f;
    HideHint();
    _hint.emplace(match.Board(), match.Choice().goal, match.Score());
  }
  // Does a bounded share of the search each frame. Marks already on screen are refreshed when a
  // step reports true, so an early hint can still change to a better group.
  if (!_hint->Done() && _hint->Step(kHintWorkPerFrame) && !_hintShown.empty()) ShowHintCells(_hint->BestGroup());
  // Idle time stands still while a hint is up. An unasked hint needs both the full wait and a
  // finished search.
  if (!_hintShown.empty()) return;
  _idle += Engine::FrameLoop::Main().DeltaTime();
  if (_idle >= kIdleSeconds && _hint->Done()) ShowHintCells(_hint->BestGroup());
}

// Answers with the current time while the search has work left, with nothing while no timed change
// is due, and otherwise with the moment the idle wait ends: with 4 seconds still to go, that is
// now + 4.
std::optional<double> ClassicGameController::NextWake() const {
  if (!BoardWaits()) return std::nullopt;
  const double now = Engine::FrameLoop::Main().Time();
  if (!_hint || _hintTurn != _session->Match().Turn() || !_hint->Done()) return now;
  // With the wait over and no hint shown, there was nothing to show. Returning a time here would
  // keep waking the loop for no change.
  if (!_hintShown.empty() || _idle >= kIdleSeconds) return std::nullopt;
  return now + static_cast<double>(kIdleSeconds - _idle);
}

void ClassicGameController::ShowHintCells(const std::vector<TilePos>& cells) {
  // Leaves marks that are already right alone, so their glow is not restarted.
  if (cells == _hintShown) return;
  HideHint();
  if (cells.empty() || !_tiles->hint) return;
  const Engine::Vector2 picture = _tiles->TileWorldSize({1.28f, 1.28f});
  for (const TilePos cell : cells) {
    Engine::GameObject& mark = Owner().AddChild("HintMark");
    mark.SetPosition(WorldOf(cell.col, cell.row));
    mark.SetLocalScale(_layout.tile.x / picture.x);
    auto& sprite = mark.AddComponent<Engine::SpriteRenderer>(_tiles->hint);
    sprite.SetSortingOrder(kClassicHintOrder);
    StartHintGlow(sprite);
    _hintMarks.push_back(mark.Handle());
  }
  // Recorded only once marks exist. With no cells or no hint picture it stays empty, which the
  // rest of the code reads as no hint shown.
  _hintShown = cells;
}

void ClassicGameController::HideHint() {
  // Destroying a mark kills its pulse with it.
  for (const Engine::ObjectHandle& handle : _hintMarks) {
    if (Engine::GameObject* mark = handle.Get()) mark->Destroy();
  }
  _hintMarks.clear();
  _hintShown.clear();
}

// Has no value until a session has begun, since the layout is computed from the session's board.
std::optional<Engine::Vector2> ClassicGameController::CellCenter(int col, int row) const {
  if (!_session) return std::nullopt;
  return _layout.CellCentre(col, row);
}

// Lists the open dialogs by their objects' names, settings before result, and is empty when
// neither is shown.
std::vector<std::string> ClassicGameController::PopupsShown() const {
  std::vector<std::string> shown;
  if (const BasePopupUI* popup = _settingPopup.Get(); popup != nullptr && popup->IsShown()) {
    shown.push_back(popup->Owner().Name());
  }
  if (const BasePopupUI* popup = _resultPopup.Get(); popup != nullptr && popup->IsShown()) {
    shown.push_back(popup->Owner().Name());
  }
  return shown;
}

}  // namespace Tundrel
