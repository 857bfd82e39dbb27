#pragma once
// What the selection screens share: the localized text of a key (the key
// itself when the tables lack it), the main machine's events, the data hub
// once start-up has run, and the plain dialog.
#include <memory>
#include <string>
#include <string_view>

namespace plat {
class Sprite;
}
class DataClass;

namespace screens {

std::string localized(std::string_view key);
// Sends `event` to the installed main machine; logged once when there is none.
void sendMainEvent(std::string_view event);
// The data hub with its profile, or null before start-up or without one.
DataClass* liveHub();
// Opens the plain dialog "dlg" under the screen layer with a message, an
// optional picture and a single "yes" button.
void openPlainDialog(std::shared_ptr<plat::Sprite> icon, const std::string& message);

}  // namespace screens
