#pragma once

namespace plat {

// Registers "InputField" (fields: text, textComponent, placeholder,
// maxLength, caretBlinkSeconds, and onSubmit, a list of calls bound by name
// that get the text; operations: focus, blur, setText). Runs once per
// process however often it is called; registers the UI types first.
void registerServiceUiTypes();

}  // namespace plat
