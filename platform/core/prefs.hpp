#pragma once
// Stored preferences of the running engine, for game code.
#include <string>
#include <string_view>

#include "platform/core/result/result.hpp"

namespace plat::Prefs {
bool hasKey(std::string_view key);
int getInt(std::string_view key, int def = 0);
float getFloat(std::string_view key, float def = 0.f);
std::string getString(std::string_view key, std::string_view def = {});
void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);
void deleteKey(std::string_view key);
// Writes the preferences to disk now; an error when the write failed.
Result<void> save();
}  // namespace plat::Prefs
