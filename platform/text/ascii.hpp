#pragma once
// Letter case of ASCII text. Bytes above 127 (the rest of UTF-8) pass
// through unchanged, so non-Latin text is never corrupted.
#include <string>
#include <string_view>

namespace plat::text {

std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

}  // namespace plat::text
