#pragma once

// Counts the heap allocations of the whole program, for benchmarks and tests that hold the
// "no allocation per frame" budget. Linking alloc_counter.cpp replaces the global operator new
// (the array and nothrow forms reach it; over-aligned allocations are not counted) with one that counts and then takes the memory from malloc.
namespace AllocCounter {

// Allocations made through operator new since the program started, by every thread.
long long Total();

// The allocations made since the scope was opened.
class Scope {
 public:
  Scope() : _start(Total()) {}
  long long Made() const { return Total() - _start; }

 private:
  long long _start;
};

}  // namespace AllocCounter
