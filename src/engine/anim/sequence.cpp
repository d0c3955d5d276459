/*
 * Builds a timeline of items sorted by start time and plays it by moving a head across it.
 * GotoLocal takes a time that runs on over all loops and splits it into passes; MoveHead walks
 * each pass from boundary to boundary, and StepForward or StepBackward bring the children to that
 * point and fire callbacks. Callbacks and children can end the sequence while it is being moved,
 * so Aborted is checked after such calls and the walk is left at once.
 */
#include "engine/anim/sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/frame_loop.h"

namespace Engine {
namespace {

void RequireTime(double time) {
  // The comparison is negated so that NaN, for which it is false, is refused too.
  if (!(time >= 0.0) || std::isinf(time)) {
    throw std::logic_error("A time in a sequence must be a finite number of seconds, zero or more");
  }
}

}  // namespace

SequencePtr Sequence::Make() { return std::make_shared<Sequence>(Private{}); }

Sequence::~Sequence() {
  for (Item& item : _items) {
    // Children are shared and may outlive the sequence; they must not keep a pointer to it.
    if (item.child) item.child->_parent = nullptr;
  }
}

SequencePtr Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

SequencePtr Sequence::Append(PlayablePtr item) {
  // Taken before Place moves _end. After a 2 second item with a 3 second one joined to it, _end is
  // 3 and the next Append starts there.
  const double start = _end;
  Place(start, std::move(item));
  _lastStart = start;
  return Self();
}

SequencePtr Sequence::Join(PlayablePtr item) {
  // Leaves _lastStart alone, so several joins in a row share one start.
  Place(_lastStart, std::move(item));
  return Self();
}

SequencePtr Sequence::Insert(double time, PlayablePtr item) {
  RequireTime(time);
  Place(time, std::move(item));
  return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> fn) {
  const double start = _end;
  PlaceCallback(start, std::move(fn));
  _lastStart = start;
  return Self();
}

SequencePtr Sequence::InsertCallback(double time, std::function<void()> fn) {
  RequireTime(time);
  PlaceCallback(time, std::move(fn));
  return Self();
}

SequencePtr Sequence::AppendInterval(double seconds) {
  RequireTime(seconds);
  RequireUnstarted("A sequence", true);
  // The pause counts as the last item: after a 1 second tween and a pause of 0.5, Join places at
  // 1.0 and Append at 1.5.
  _lastStart = _end;
  _end += seconds;
  return Self();
}

SequencePtr Sequence::PrependInterval(double seconds) {
  RequireTime(seconds);
  RequireUnstarted("A sequence", true);
  // All starts move by the same amount, so the items stay sorted.
  for (Item& item : _items) item.start += seconds;
  _end += seconds;
  _lastStart += seconds;
  return Self();
}

SequencePtr Sequence::SetLoops(int count, LoopType type) {
  ApplyLoops(count, type);
  return Self();
}

SequencePtr Sequence::SetTimeScale(float scale) {
  ApplyTimeScale(scale);
  return Self();
}

SequencePtr Sequence::SetTarget(LifeHandle target) {
  ApplyTarget(std::move(target));
  return Self();
}

SequencePtr Sequence::OnComplete(std::function<void()> fn) {
  ApplyOnComplete(std::move(fn));
  return Self();
}

void Sequence::Place(double time, PlayablePtr item) {
  if (!item) throw std::logic_error("A sequence can not take a null tween or sequence");
  RequireUnstarted("A sequence", true);
  if (item.get() == this) throw std::logic_error("A sequence can not contain itself");
  if (item->IsNested()) {
    throw std::logic_error(
        "This tween already belongs to a sequence; build a new one for each place it plays");
  }
  if (item->_started || !item->IsActive()) {
    throw std::logic_error(
        "A tween that has started or finished can not be placed in a sequence; build a new one");
  }
  if (item->Loops() == kEndlessLoops && item->Duration() > 0.0) {
    throw std::logic_error(
        "An endless loop can not be placed in a sequence: it would never end; loop the sequence "
        "instead");
  }
  // A helper may have played the tween already; from now on the sequence starts it.
  if (item->_state != State::Idle) {
    FrameLoop::Main().Tweens().Remove(item.get());
    item->_state = State::Idle;
  }
  item->_parent = this;
  // Read before the item is moved into its record. StepForward and StepBackward use this stored
  // length to tell where the child ends.
  const double length = item->FullDuration();
  _end = std::max(_end, time + length);
  AddItem(Item{time, length, std::move(item), {}});
}

void Sequence::PlaceCallback(double time, std::function<void()> fn) {
  if (!fn) throw std::logic_error("A sequence callback can not be null");
  RequireUnstarted("A sequence", true);
  _end = std::max(_end, time);
  AddItem(Item{time, 0.0, nullptr, std::move(fn)});
}

void Sequence::AddItem(Item item) {
  // upper_bound gives the place after the items with an equal start, which keeps ties in the order
  // they were placed.
  const auto at = std::upper_bound(_items.begin(), _items.end(), item.start,
                                   [](double start, const Item& other) { return start < other.start; });
  _items.insert(at, std::move(item));
}

int Sequence::PassIndex(double t) const {
  const double pass = Duration();
  if (pass <= 0.0) return 0;
  const double index = std::floor(t / pass);
  if (Loops() == kEndlessLoops) return static_cast<int>(std::min(index, 2e9));
  // The very end belongs to the last pass: with passes of 2 seconds and 3 loops, t = 5 gives 2,
  // and t = 6 gives 3, cut to 2. For endless loops the cap of 2e9 above keeps the cast within int.
  return static_cast<int>(std::min(index, static_cast<double>(Loops() - 1)));
}

bool Sequence::PassForward(int pass) const {
  return GetLoopType() == LoopType::Restart || pass % 2 == 0;
}

double Sequence::HeadAt(double t) const {
  const double pass = Duration();
  const int index = PassIndex(t);
  const double within = std::clamp(t - index * pass, 0.0, pass);
  // In a yoyo with passes of 2 seconds, t = 3.5 is 1.5 into pass 1, which runs back, so the head
  // is at 0.5.
  return PassForward(index) ? within : pass - within;
}

void Sequence::GotoLocal(double t) {
  _started = true;
  const double pass = Duration();
  if (pass <= 0.0) {
    // With no length there are no passes to divide by; the items at 0 are played once and not
    // again until a rewind.
    if (_includeStart) MoveHead(0.0);
    if (Aborted()) return;
    _elapsed = t;
    if (t >= FullDuration()) ReachedEnd();
    return;
  }
  const int from = PassIndex(_elapsed);
  const int to = PassIndex(t);
  const bool restart = GetLoopType() == LoopType::Restart;
  if (t >= _elapsed) {
    // Each pass on the way is played to its end, so a long step skips no callback. With restarting
    // passes of 2 seconds, going from 1.5 to 4.5 moves the head to 2, rewinds, moves to 2, rewinds
    // and moves to 0.5. A yoyo needs no rewind, as its next pass begins where the head already is.
    for (int k = from;; ++k) {
      if (k > from && restart) {
        RewindChildren();
        _head = 0.0;
        _includeStart = true;
      }
      const bool last = k >= to;
      MoveHead(last ? HeadAt(t) : (PassForward(k) ? pass : 0.0));
      if (Aborted()) return;
      if (last) break;
    }
  } else {
    // Only a yoyo parent runs a sequence backwards.
    for (int k = from;; --k) {
      if (k < from && restart) {
        // The pass before a restart ended at its end: set the values there without replaying
        // its callbacks, then run back from it.
        _silent = true;
        RewindChildren();
        _head = 0.0;
        _includeStart = true;
        MoveHead(pass);
        // Reset before the abort check, so an early return does not leave callbacks switched off.
        _silent = false;
        if (Aborted()) return;
      }
      const bool last = k <= to;
      // Going back, a pass is left at the side where it began: 0 for a forward one, its full
      // length for a reversed one.
      MoveHead(last ? HeadAt(t) : (PassForward(k) ? 0.0 : pass));
      if (Aborted()) return;
      if (last) break;
    }
  }
  _elapsed = t;
  if (t >= FullDuration()) ReachedEnd();
}

void Sequence::MoveHead(double to) {
  double at = _head;
  // The walk below only finds boundaries beyond the head, so items at the start of a fresh pass
  // need this extra step.
  if (_includeStart) {
    _includeStart = false;
    StepForward(at);
    if (Aborted()) return;
  }
  // Walk from one item boundary (a start, an end, a callback) to the next, so that items start,
  // end and fire in time order however long the step is.
  while (at < to) {
    double next = to;
    for (const Item& item : _items) {
      // Items are sorted, so later ones neither start nor end before `next`.
      if (item.start >= next) break;
      const double end = item.start + item.length;
      if (item.start > at) next = std::min(next, item.start);
      if (end > at) next = std::min(next, end);
    }
    _head = next;
    StepForward(next);
    if (Aborted()) return;
    at = next;
  }
  while (at > to) {
    double next = to;
    // Goes over all items, since their ends are not sorted. The boundary the head stands on is
    // left out in both directions, so a callback at the turn of a yoyo fires once.
    for (const Item& item : _items) {
      const double end = item.start + item.length;
      if (item.start < at && item.start > next) next = item.start;
      if (end < at && end > next) next = end;
    }
    _head = next;
    StepBackward(next);
    if (Aborted()) return;
    at = next;
  }
  _head = to;
}

void Sequence::StepForward(double at) {
  for (std::size_t i = 0; i < _items.size(); ++i) {
    Item& item = _items[i];
    if (item.start > at) break;
    if (item.callback) {
      // The exact comparison works because MoveHead sets the head to the item's own start value.
      if (item.start == at && !_silent) {
        item.callback();
        if (Aborted()) return;
      }
      continue;
    }
    const double end = item.start + item.length;
    // At the end the stored length is used, because start + length - start may round to slightly
    // less and the child would not see that it is over.
    const double local = at >= end ? item.length : at - item.start;
    // A child that has not started must be moved even to 0, since that is what starts it.
    if (item.child->_started && item.child->_elapsed == local) continue;
    if (!MoveChild(item, local)) return;
  }
}

void Sequence::StepBackward(double at) {
  // Runs from last to first, so where items set the same property the earlier one has the final
  // word.
  for (std::size_t i = _items.size(); i-- > 0;) {
    Item& item = _items[i];
    if (item.callback) {
      if (item.start == at && !_silent) {
        item.callback();
        if (Aborted()) return;
      }
      continue;
    }
    const double end = item.start + item.length;
    const double local = at <= item.start ? 0.0 : (at >= end ? item.length : at - item.start);
    if (item.child->_elapsed == local) continue;
    if (!MoveChild(item, local)) return;
  }
}

// Returns false when the walk must end. A child whose target has died ends the whole tree through
// KillRoot, not just itself.
bool Sequence::MoveChild(Item& item, double local) {
  Playable& child = *item.child;
  if (child.TargetDead()) {
    KillRoot();
    return false;
  }
  child.GotoLocal(local);
  return !Aborted();
}

void Sequence::RewindChildren() {
  // The last item goes first: with one property tweened 0 to 1 and then 1 to 2, the second puts
  // back 1 and then the first 0. A tween still in its delay has not started but has elapsed time
  // to clear, hence the two tests.
  for (std::size_t i = _items.size(); i-- > 0;) {
    Item& item = _items[i];
    if (item.child && (item.child->_started || item.child->_elapsed > 0.0)) item.child->Rewind();
  }
}

void Sequence::Rewind() {
  RewindChildren();
  _head = 0.0;
  _elapsed = 0.0;
  // A rewound sequence plays its items at 0 again and can complete again.
  _includeStart = true;
  _completeFired = false;
}

void Sequence::MarkKilled() {
  Playable::MarkKilled();
  for (Item& item : _items) {
    if (item.child) item.child->MarkKilled();
  }
}

}  // namespace Engine
