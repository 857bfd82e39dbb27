#include "platform/core/prefs.hpp"

#include "platform/core/engine.hpp"
#include "platform/storage/preference_store.hpp"

namespace plat::Prefs {
namespace {
storage::PreferenceStore& store() {
  return Engine::current().prefs();
}
}  // namespace
bool hasKey(std::string_view key) {
  return store().hasKey(key);
}
int getInt(std::string_view key, int def) {
  return store().getInt(key, def);
}
float getFloat(std::string_view key, float def) {
  return store().getFloat(key, def);
}
std::string getString(std::string_view key, std::string_view def) {
  return store().getString(key, def);
}
void setInt(std::string_view key, int value) {
  store().setInt(key, value);
}
void setFloat(std::string_view key, float value) {
  store().setFloat(key, value);
}
void setString(std::string_view key, std::string_view value) {
  store().setString(key, value);
}
void deleteKey(std::string_view key) {
  store().deleteKey(key);
}
Result<void> save() {
  return store().save();
}
}  // namespace plat::Prefs
