/*
 * Searches SVG text with regular expressions for constructs the game's loader would not draw as
 * written. ScanSvg runs independent passes over the same text for elements and attributes,
 * colours, gradient references and gradient coordinates, each adding to one list of findings that
 * is finally sorted by line. ReadViewBox serves both as a check in that scan and as the source of
 * a sprite's size for other code. The text is not parsed as XML, so the passes see only what their
 * patterns match.
 */
#include "svg_scan.h"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

namespace Tundrel::ArtTools {

namespace {

int LineAt(const std::string& text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The match is exact and case-sensitive. "#fff", "#ffcc00" and "url(#sky)" pass, while "White",
// "red", "rgb(0,0,0)" and the four-digit "#ffff" do not.
bool IsReadableColour(const std::string& value) {
  static const std::regex kHex("#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})");
  static const std::regex kGradient(R"(url\(\s*#[^)\s]+\s*\))");
  return value == "none" || value == "white" || value == "black" || std::regex_match(value, kHex) ||
         std::regex_match(value, kGradient);
}

std::string TrimSpaces(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) {
    return {};
  }
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

void ScanElements(const std::string& svg, std::vector<SvgFinding>& findings) {
  // The lookahead demands that the name ends there, so "<textPath" is reported as textPath and not
  // as text. Closing tags do not match because of their slash, which gives one finding for each
  // opening tag.
  static const std::regex kUnsupported(
      R"(<\s*(text|tspan|textPath|filter|mask|clipPath|use|image|style|pattern|symbol|marker|foreignObject|switch|script)(?=[\s/>]))");
  for (std::sregex_iterator it(svg.begin(), svg.end(), kUnsupported), end; it != end; ++it) {
    findings.push_back({LineAt(svg, static_cast<std::size_t>(it->position())),
                        "<" + (*it)[1].str() + "> is not drawn by the game's SVG loader; draw it with shapes and paths"});
  }
  static const std::regex kAttribute(R"(\s(filter|mask|clip-path|marker-start|marker-mid|marker-end)\s*=)");
  for (std::sregex_iterator it(svg.begin(), svg.end(), kAttribute), end; it != end; ++it) {
    findings.push_back({LineAt(svg, static_cast<std::size_t>(it->position())),
                        "attribute " + (*it)[1].str() + " is ignored by the game's SVG loader"});
  }
}

void ScanColours(const std::string& svg, std::vector<SvgFinding>& findings) {
  // The leading whitespace keeps "color" from matching the tail of "stop-color", so one attribute
  // is not checked twice.
  static const std::regex kAttribute(R"(\s(fill|stroke|stop-color|color)\s*=\s*"([^"]*)\")");
  static const std::regex kStyle(R"(style\s*=\s*"([^"]*)\")");
  // The colon must follow the property name, so "stroke-width:2" is not taken for a stroke colour.
  // From "fill:#fff;stroke:none" the values "#fff" and "none" are taken.
  static const std::regex kDeclaration(R"((fill|stroke|stop-color|color)\s*:\s*([^;]*))");
  auto check = [&](const std::string& value, std::size_t offset) {
    const std::string colour = TrimSpaces(value);
    if (!IsReadableColour(colour)) {
      findings.push_back({LineAt(svg, offset), "colour \"" + colour +
                                                   "\" is not one the loader reads; use #rrggbb (with an opacity "
                                                   "attribute for transparency), none or a gradient"});
    }
  };
  for (std::sregex_iterator it(svg.begin(), svg.end(), kAttribute), end; it != end; ++it) {
    check((*it)[2].str(), static_cast<std::size_t>(it->position()));
  }
  for (std::sregex_iterator it(svg.begin(), svg.end(), kStyle), end; it != end; ++it) {
    // The iterators below point into this string, so it needs a name that lives as long as the
    // inner loop.
    const std::string style = (*it)[1].str();
    for (std::sregex_iterator d(style.begin(), style.end(), kDeclaration), dend; d != dend; ++d) {
      // Positions of a declaration are relative to the copied style text, so the offset of the
      // style attribute is passed to find the line.
      check((*d)[2].str(), static_cast<std::size_t>(it->position()));
    }
  }
}

void ScanGradientReferences(const std::string& svg, std::vector<SvgFinding>& findings) {
  static const std::regex kGradient(R"(<\s*(linearGradient|radialGradient)\b[^>]*?\sid\s*=\s*"([^"]+)\")");
  // All definitions are collected before any reference is looked at; otherwise a gradient defined
  // too late could not be told from one that does not exist.
  std::map<std::string, std::size_t> definedAt;
  for (std::sregex_iterator it(svg.begin(), svg.end(), kGradient), end; it != end; ++it) {
    // When an id is repeated, emplace keeps the position of the first definition.
    definedAt.emplace((*it)[2].str(), static_cast<std::size_t>(it->position()));
  }
  static const std::regex kReference(R"(url\(\s*#([^)\s]+)\s*\))");
  for (std::sregex_iterator it(svg.begin(), svg.end(), kReference), end; it != end; ++it) {
    const std::string id = (*it)[1].str();
    const auto offset = static_cast<std::size_t>(it->position());
    const auto found = definedAt.find(id);
    // Only gradients are in the map, so a url() that points to some other kind of element is
    // reported here as well.
    if (found == definedAt.end()) {
      findings.push_back({LineAt(svg, offset), "url(#" + id + ") names no gradient of this file"});
    } else if (found->second > offset) {
      findings.push_back({LineAt(svg, offset), "url(#" + id + ") is used before its gradient is defined; "
                                                              "put the gradients in <defs> at the top"});
    }
  }
}

// Inside a gradient measured on the shape (the default units), the loader reads a plain number
// as pixels of the picture instead of a share of the shape, so 0..1 coordinates put the whole
// ramp in the first pixel and the shape comes out in one flat colour. Percentages work.
void ScanGradientUnits(const std::string& svg, std::vector<SvgFinding>& findings) {
  static const std::regex kGradient(R"(<\s*(linearGradient|radialGradient)\b([^>]*)>)");
  static const std::regex kUserSpace(R"(gradientUnits\s*=\s*"userSpaceOnUse")");
  // The closing quote must follow the number, so "0.5" is caught and "50%" is not. A plain "0" is
  // reported too.
  static const std::regex kCoordinate(R"(\s(x1|y1|x2|y2|cx|cy|r|fx|fy)\s*=\s*"\s*([-+0-9.eE]+)\s*")");
  for (std::sregex_iterator it(svg.begin(), svg.end(), kGradient), end; it != end; ++it) {
    const std::string attributes = (*it)[2].str();
    // With userSpaceOnUse the coordinates are meant in the picture's own units, so plain numbers
    // are right there.
    if (std::regex_search(attributes, kUserSpace)) {
      continue;
    }
    for (std::sregex_iterator c(attributes.begin(), attributes.end(), kCoordinate), cend; c != cend; ++c) {
      // The line given is that of the gradient's opening tag, even if the attribute stands on a
      // later line of it.
      findings.push_back({LineAt(svg, static_cast<std::size_t>(it->position())),
                          (*c)[1].str() + "=\"" + (*c)[2].str() + "\" of a gradient measured on the shape is read as "
                          "pixels, not a share of the shape; write it as a percentage"});
    }
  }
}

}  // namespace

std::optional<ViewBox> ReadViewBox(const std::string& svg) {
  static const std::regex kRoot(R"(<svg\b[^>]*>)");
  static const std::regex kViewBox(R"(\sviewBox\s*=\s*"([^"]*)\")");
  std::smatch root;
  if (!std::regex_search(svg, root, kRoot)) {
    return std::nullopt;
  }
  // The search for the attribute is limited to the first svg tag, so a viewBox on a nested element
  // is not mistaken for the root's.
  const std::string tag = root[0].str();
  std::smatch attribute;
  if (!std::regex_search(tag, attribute, kViewBox)) {
    return std::nullopt;
  }
  std::string numbers = attribute[1].str();
  // SVG allows commas or spaces between the numbers; after this "0,0,64,32" and "0 0 64 32" read
  // the same.
  std::replace(numbers.begin(), numbers.end(), ',', ' ');
  std::istringstream in(numbers);
  ViewBox box;
  // The origin may be negative, but the width and height must be above zero.
  if (!(in >> box.x >> box.y >> box.width >> box.height) || box.width <= 0 || box.height <= 0) {
    return std::nullopt;
  }
  std::string rest;
  // Anything after the fourth number, as in "0 0 64 64 1", makes the viewBox invalid.
  if (in >> rest) {
    return std::nullopt;
  }
  return box;
}

std::vector<SvgFinding> ScanSvg(const std::string& svg) {
  std::vector<SvgFinding> findings;
  if (!ReadViewBox(svg)) {
    findings.push_back({1, "the root <svg> has no viewBox of four numbers; the game sizes sprites by it"});
  }
  ScanElements(svg, findings);
  ScanColours(svg, findings);
  ScanGradientReferences(svg, findings);
  ScanGradientUnits(svg, findings);
  // Each pass starts again from the top of the text, so the findings are not in line order yet.
  // The stable sort keeps those on one line in the order of the passes.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const SvgFinding& a, const SvgFinding& b) { return a.line < b.line; });
  return findings;
}

}  // namespace Tundrel::ArtTools
