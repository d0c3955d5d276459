#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Text in a right-to-left script is shaped as one right-to-left run, which would also turn the
// digits of a number and the letters of a Latin word around. Reversing each such left-to-right
// run beforehand brings it out the right way: "النقاط 1,250" shows its number as 1,250. A run is
// ASCII letters and digits, with the separators of a number (",", ".", ":", "/", and the no-break
// space) kept inside it when a letter or digit follows, and the sign or currency leading a number
// and the percent sign ending one ("+30", "$0.99", "20%").
std::string LeftToRightRunsReversed(std::string_view text);

// Whether the text holds letters of a right-to-left script (Hebrew, Arabic and their neighbours,
// U+0590 to U+07FF), rather than only numbers and Latin.
bool HasRightToLeftLetters(std::string_view text);

}  // namespace Engine
