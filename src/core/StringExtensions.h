#pragma once
// The language table's look-up as a text helper, for code that wants the raw
// table answer: "" when the key has no text (no fallback to the key).

#include <string>

namespace StringExtensions {
std::string Localize(const std::string& key);
}
