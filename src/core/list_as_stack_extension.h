#pragma once

#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameCore {

// Stack operations on a vector: push at the end, pop from the end. Pop on an empty list throws
// std::out_of_range.
struct ListAsStackExtension {
  template <class T>
  static void Push(std::vector<T>& list, std::type_identity_t<T> item) {
    list.push_back(std::move(item));
  }

  template <class T, std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<R>, T>
  static void Push(std::vector<T>& list, R&& items) {
    for (auto&& item : items) list.push_back(item);
  }

  template <class T>
  static T Pop(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Pop on an empty list");
    T item = std::move(list.back());
    list.pop_back();
    return item;
  }
};

}  // namespace GameCore
