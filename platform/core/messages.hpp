#pragma once
// Operations called by name: messages to the components of an object, to all
// objects, and typed calls through the registry.
#include <string_view>

#include "platform/core/value.hpp"

namespace plat {

class GameObject;

enum class Receiver { Required, NotRequired };

// Calls `method` on every component of an active object whose registered type
// has an operation of that name taking no argument (when `arg` is empty) or
// one argument of the value's type. Returns how many were called; with
// Receiver::Required a message nobody took is a programming error.
int sendMessage(GameObject& object, std::string_view method, const Value& arg = {},
                Receiver receiver = Receiver::NotRequired);
// sendMessage to the object and every active descendant.
int broadcastMessage(GameObject& object, std::string_view method, const Value& arg = {});
// sendMessage to every active object of the loaded scenes.
int broadcastMessageToAll(std::string_view method, const Value& arg = {});

}  // namespace plat
