#pragma once
// The dialogs' and toasts' side of the hooks that lower layers leave for
// the shell: the match rules' presentation slot (their dialogues open the
// common "dlg" under the screen layer, their toasts go to the toaster) and
// the games service's toast hook (a localization key, shown localized).
//
// The common dialog's template name and the screen layer's tag.
#include <string_view>

inline constexpr std::string_view kCommonDialogTemplate = "dlg";
inline constexpr std::string_view kScreenLayerTag = "UIAnchor";

// Installs both in the current engine; installShell calls it.
void installDialogServices();
