/*
 * Reads option values for commands that walk their arguments with an index. The index moves only
 * when a value is taken, so it ends on that value and the caller's loop steps past it.
 */
#include "platform/host/program/CommandOptions.h"

#include <cstdio>
#include <cstdlib>

bool TakeOptionValue(const std::vector<std::string>& arguments, size_t& at, std::string& into, std::string& error) {
  if (at + 1 >= arguments.size()) {
    error = arguments[at] + " needs a value";
    return false;
  }
  into = arguments[++at];
  return true;
}

bool ParseOptionNumber(const std::string& text, double& number) {
  char* end = nullptr;
  number = std::strtod(text.c_str(), &end);
  // Text such as "48k" stops the conversion at the "k" and is refused. Empty text would also end
  // on the terminator, hence its own test.
  return !text.empty() && *end == '\0';
}

int TakeRenderInputOption(const std::vector<std::string>& arguments, size_t& at, RenderInputChoice& choice,
                          double longestSeconds, std::string& error) {
  const std::string option = arguments[at];
  if (option != "--signal" && option != "--seconds" && option != "--rate") return 0;
  std::string text;
  if (!TakeOptionValue(arguments, at, text, error)) return -1;
  double number = 0.0;
  if (option == "--signal") {
    if (!TestSignal::IsKnown(text)) {
      error = "unknown signal '" + text + "' (sine, noise, impulse or silence)";
      return -1;
    }
    choice.signal = text;
  } else if (option == "--seconds") {
    // Written as a negated comparison so that "nan", which strtod accepts, is refused too.
    if (!ParseOptionNumber(text, number) || !(number > 0.0) || number > longestSeconds) {
      char longest[32];
      std::snprintf(longest, sizeof(longest), "%g", longestSeconds);
      error = "--seconds takes a length above 0 and up to " + std::string(longest) + ", not '" + text + "'";
      return -1;
    }
    choice.seconds = number;
  } else {
    // The cast drops a fraction, so 44100.5 compares unequal to 44100 and is refused.
    if (!ParseOptionNumber(text, number) || number < 1.0 || number > 1048576.0 ||
        number != static_cast<int32_t>(number)) {
      error = "--rate takes a whole number from 1, not '" + text + "'";
      return -1;
    }
    choice.rate = static_cast<int32_t>(number);
  }
  return 1;
}
