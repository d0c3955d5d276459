/*
 * Reads a plural expression into a tree of nodes once and computes a form index from it for a
 * given count. PluralParser descends from Choice through the rows of Level to Unary, and a null
 * node at any step makes the whole parse fail. Eval then walks the finished tree recursively,
 * without checking children, because the parser hands on complete nodes only. For "n%10==1 &&
 * n%100!=11 ? 0 : 1", 21 gives 0 and 11 gives 1.
 */
#include "engine/base/plural_rule.h"

#include <cctype>
#include <string>
#include <vector>

namespace Engine {

// Not uses a; Binary uses op, a and b; Choice uses a as the condition, b and c as its branches.
// The value matters for Number alone.
struct PluralRule::Node {
  enum class Kind { Number, N, Not, Binary, Choice } kind = Kind::Number;
  std::string op;  // for Binary
  std::uint64_t value = 0;
  std::unique_ptr<Node> a, b, c;
};

namespace {

using Node = PluralRule::Node;
// Bounds the nesting of brackets, ! and ?: branches, each of which passes depth + 1 down.
constexpr int kMaxDepth = 64;

// A recursive-descent reader of the gettext plural grammar, lowest precedence first:
// ?: , ||, &&, == !=, < > <= >=, + -, * / %, !, (expr), n, number.
class PluralParser {
 public:
  explicit PluralParser(std::string_view text) : _text(text) {}

  std::unique_ptr<Node> ParseAll() {
    auto node = Choice(0);
    Skip();
    // Text left over is a failure too: "n 1" reads n and stops before the 1.
    if (node == nullptr || _at != _text.size()) return nullptr;
    return node;
  }

 private:
  void Skip() {
    while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at]))) ++_at;
  }
  bool Take(std::string_view token) {
    Skip();
    if (_text.substr(_at, token.size()) != token) return false;
    // "<" must not swallow the start of "<=", nor "!" that of "!=".
    if (token.size() == 1 && (token == "<" || token == ">" || token == "!" || token == "=") &&
        _at + 1 < _text.size() && _text[_at + 1] == '=')
      return false;
    _at += token.size();
    return true;
  }
  static std::unique_ptr<Node> Binary(std::string op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
    // Carries a failed operand upward, so "n +" yields null, which also ends the loop in Level.
    if (a == nullptr || b == nullptr) return nullptr;
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::Binary;
    node->op = std::move(op);
    node->a = std::move(a);
    node->b = std::move(b);
    return node;
  }

  std::unique_ptr<Node> Choice(int depth) {
    if (depth > kMaxDepth) return nullptr;
    auto condition = Level(0, depth);
    if (condition == nullptr || !Take("?")) return condition;
    auto yes = Choice(depth + 1);
    if (yes == nullptr || !Take(":")) return nullptr;
    // Recursing here groups to the right: n==1 ? 0 : n==2 ? 1 : 2 takes the second choice as the
    // else branch.
    auto no = Choice(depth + 1);
    if (no == nullptr) return nullptr;
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::Choice;
    node->a = std::move(condition);
    node->b = std::move(yes);
    node->c = std::move(no);
    return node;
  }

  // Binary levels from the loosest to the tightest.
  std::unique_ptr<Node> Level(std::size_t level, int depth) {
    static const std::vector<std::vector<std::string_view>> kLevels = {
        {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
    if (level == kLevels.size()) return Unary(depth);
    auto left = Level(level + 1, depth);
    while (left != nullptr) {
      std::string_view found;
      for (std::string_view op : kLevels[level]) {
        if (Take(op)) {
          found = op;
          break;
        }
      }
      if (found.empty()) break;
      // Folding into left groups to the left, so 10 - 4 - 3 is (10 - 4) - 3 = 3.
      left = Binary(std::string(found), std::move(left), Level(level + 1, depth));
    }
    return left;
  }

  std::unique_ptr<Node> Unary(int depth) {
    if (depth > kMaxDepth) return nullptr;
    if (Take("!")) {
      // The operand is a Unary, so !n == 1 means (!n) == 1.
      auto inner = Unary(depth + 1);
      if (inner == nullptr) return nullptr;
      auto node = std::make_unique<Node>();
      node->kind = Node::Kind::Not;
      node->a = std::move(inner);
      return node;
    }
    if (Take("(")) {
      auto inner = Choice(depth + 1);
      if (inner == nullptr || !Take(")")) return nullptr;
      return inner;
    }
    Skip();
    if (_at < _text.size() && _text[_at] == 'n') {
      ++_at;
      auto node = std::make_unique<Node>();
      node->kind = Node::Kind::N;
      return node;
    }
    if (_at < _text.size() && std::isdigit(static_cast<unsigned char>(_text[_at]))) {
      std::uint64_t value = 0;
      while (_at < _text.size() && std::isdigit(static_cast<unsigned char>(_text[_at]))) {
        // Checked before the next digit is added, so value stays at or below 10,000,000,009 and
        // cannot overflow 64 bits.
        if (value > 1'000'000'000) return nullptr;
        value = value * 10 + static_cast<std::uint64_t>(_text[_at++] - '0');
      }
      auto node = std::make_unique<Node>();
      node->value = value;
      return node;
    }
    return nullptr;
  }

  std::string_view _text;
  std::size_t _at = 0;
};

std::uint64_t Eval(const Node& node, std::uint64_t n) {
  switch (node.kind) {
    case Node::Kind::Number: return node.value;
    case Node::Kind::N: return n;
    case Node::Kind::Not: return Eval(*node.a, n) == 0 ? 1 : 0;
    case Node::Kind::Choice: return Eval(*node.a, n) != 0 ? Eval(*node.b, n) : Eval(*node.c, n);
    case Node::Kind::Binary: break;
  }
  const std::uint64_t a = Eval(*node.a, n);
  // Both sides of && and || are plain comparisons here; evaluating both is harmless.
  const std::uint64_t b = Eval(*node.b, n);
  const std::string& op = node.op;
  if (op == "||") return (a != 0 || b != 0) ? 1 : 0;
  if (op == "&&") return (a != 0 && b != 0) ? 1 : 0;
  if (op == "==") return a == b ? 1 : 0;
  if (op == "!=") return a != b ? 1 : 0;
  if (op == "<") return a < b ? 1 : 0;
  if (op == ">") return a > b ? 1 : 0;
  if (op == "<=") return a <= b ? 1 : 0;
  if (op == ">=") return a >= b ? 1 : 0;
  if (op == "+") return a + b;
  // The numbers are unsigned, so n - 2 for n = 1 wraps to 2^64 - 1; FindPlural finds such an index
  // past its forms.
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  if (op == "/") return b == 0 ? 0 : a / b;
  return b == 0 ? 0 : a % b;
}

}  // namespace

PluralRule::PluralRule(std::unique_ptr<Node> root) : _root(std::move(root)) {}
// Defaulted here because unique_ptr needs the complete Node to destroy it. A moved-from rule has
// no root and must not be evaluated.
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;
PluralRule::~PluralRule() = default;

std::optional<PluralRule> PluralRule::Parse(std::string_view expression) {
  auto root = PluralParser(expression).ParseAll();
  if (root == nullptr) return std::nullopt;
  return PluralRule(std::move(root));
}

// The literal parses, so the optional is dereferenced unchecked; the rule gives 0 for a count of
// 1, and 1 for 0 or 5.
PluralRule PluralRule::Germanic() { return std::move(*Parse("n != 1")); }

std::uint64_t PluralRule::Evaluate(std::uint64_t n) const { return Eval(*_root, n); }

}  // namespace Engine
