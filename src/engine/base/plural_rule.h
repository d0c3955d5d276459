#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine {

// A catalogue's plural rule: the C expression of its "Plural-Forms" header ("n != 1",
// "n%10==1 && n%100!=11 ? 0 : ..."), parsed once into a tree and evaluated for a count. Parse
// returns nothing for an expression it cannot read (unknown token, unbalanced brackets, too deep),
// so a damaged header never reaches evaluation; division by zero evaluates to 0.
class PluralRule {
 public:
  struct Node;

  static std::optional<PluralRule> Parse(std::string_view expression);
  // The English rule, n != 1.
  static PluralRule Germanic();

  std::uint64_t Evaluate(std::uint64_t n) const;

  PluralRule(PluralRule&&) noexcept;
  PluralRule& operator=(PluralRule&&) noexcept;
  ~PluralRule();

 private:
  explicit PluralRule(std::unique_ptr<Node> root);
  std::unique_ptr<Node> _root;
};

}  // namespace Engine
