#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/playable.h"
#include "engine/anim/tween.h"

namespace Engine {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// A timeline of tweens, nested sequences, callbacks and pauses, played only when Play() is called
// (or by the animation queue). Items are placed while it is built: Append at the current end, Join
// at the start time of the item appended last, Insert at a time from the start. Playing moves a play
// head over the timeline; each item is started when the head reaches it (a tween reads its start
// value then) and moved to exactly the head's time, so the time left over when one step ends
// inside a frame goes to the next one and long chains keep the times they were built with.
// Callbacks fire in time order as the head crosses them (ties in the order they were placed),
// also while a yoyo pass runs back. A restart pass puts every item back to its start values.
//
// Failures: adding a null item, an item that already belongs to a sequence, the sequence itself
// (or one that contains it), an endless loop, or adding anything once the sequence has started or
// is nested throws std::logic_error. A sequence of zero length plays its instant once, whatever
// its loops. The time scale of a nested item is not used; only the root's counts.
class Sequence final : public Playable {
  struct Private {};  // only the Make functions can name it

 public:
  static SequencePtr Make();

  SequencePtr Append(PlayablePtr item);
  SequencePtr Join(PlayablePtr item);
  SequencePtr Insert(double time, PlayablePtr item);
  SequencePtr AppendCallback(std::function<void()> fn);
  SequencePtr InsertCallback(double time, std::function<void()> fn);
  SequencePtr AppendInterval(double seconds);
  // Moves everything placed so far later by seconds.
  SequencePtr PrependInterval(double seconds);

  SequencePtr SetLoops(int count, LoopType type = LoopType::Restart);
  // May change at any time, also while playing.
  SequencePtr SetTimeScale(float scale);
  // Binds the sequence to a target: it is killed once the target dies, and found by the
  // manager's KillByTarget and CompleteByTarget.
  SequencePtr SetTarget(LifeHandle target);
  SequencePtr OnComplete(std::function<void()> fn);

  // One pass: the end of the last item placed.
  double Duration() const override { return _end; }
  explicit Sequence(const Private&) {}  // built only by Make
  ~Sequence() override;

 protected:
  void GotoLocal(double t) override;
  void Rewind() override;
  void MarkKilled() override;

 private:
  struct Item {
    double start = 0.0;
    double length = 0.0;
    PlayablePtr child;              // a tween or sequence, or
    std::function<void()> callback; // a callback at `start`
  };

  SequencePtr Self();
  void Place(double time, PlayablePtr item);
  void PlaceCallback(double time, std::function<void()> fn);
  void AddItem(Item item);

  int PassIndex(double t) const;
  bool PassForward(int pass) const;
  double HeadAt(double t) const;
  void MoveHead(double to);
  void StepForward(double at);
  void StepBackward(double at);
  bool MoveChild(Item& item, double local);
  void RewindChildren();

  std::vector<Item> _items;  // sorted by start; equal starts keep the order they were placed in
  double _end = 0.0;
  double _lastStart = 0.0;   // where Join places: the start of the item appended last
  double _head = 0.0;        // play head within the current pass
  bool _includeStart = true; // the head is at the start of a fresh pass: items at 0 are still due
  bool _silent = false;      // replaying a pass only to set values: callbacks do not fire
};

}  // namespace Engine
