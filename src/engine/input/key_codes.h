#pragma once

#include <cstdint>

namespace Engine::Key {

// The keys the game reads, as SDL's keycodes (the input checks them against SDL's own), so that
// the layers above the engine name keys without seeing SDL.
inline constexpr std::int32_t kScancodeMask = 1 << 30;
inline constexpr std::int32_t Return = '\r';
inline constexpr std::int32_t Escape = '\x1B';
inline constexpr std::int32_t Tab = '\t';
inline constexpr std::int32_t Space = ' ';
inline constexpr std::int32_t Digit1 = '1';
inline constexpr std::int32_t Digit4 = '4';
inline constexpr std::int32_t H = 'h';
inline constexpr std::int32_t F11 = 68 | kScancodeMask;
inline constexpr std::int32_t Right = 79 | kScancodeMask;
inline constexpr std::int32_t Left = 80 | kScancodeMask;
inline constexpr std::int32_t Down = 81 | kScancodeMask;
inline constexpr std::int32_t Up = 82 | kScancodeMask;
inline constexpr std::int32_t KeypadEnter = 88 | kScancodeMask;

inline constexpr bool IsArrow(std::int32_t key) { return key == Right || key == Left || key == Down || key == Up; }
// Enter, the keypad's Enter and Space: the keys that tap what the keyboard points at.
inline constexpr bool IsTap(std::int32_t key) { return key == Return || key == KeypadEnter || key == Space; }

}  // namespace Engine::Key
