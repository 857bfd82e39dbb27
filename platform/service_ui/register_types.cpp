#include "platform/service_ui/register_types.hpp"

#include "platform/core/registry.hpp"
#include "platform/service_ui/input_field.hpp"
#include "platform/ui/register_types.hpp"
#include "platform/ui/text.hpp"

namespace plat {

void registerServiceUiTypes() {
  static const int key = 0;
  registerUiTypes();
  TypeRegistry& reg = TypeRegistry::instance();
  if (!reg.once(&key)) return;

  reg.component<InputField, Selectable>("InputField")
      .field("text", &InputField::text_)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("maxLength", &InputField::maxLength)
      .field("caretBlinkSeconds", &InputField::caretBlinkSeconds)
      .field("onSubmit", &InputField::submitCalls_)
      .method("focus", &InputField::focus)
      .method("blur", &InputField::blur)
      .method("setText", &InputField::setText);
}

}  // namespace plat
