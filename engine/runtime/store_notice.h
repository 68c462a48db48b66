// The notice over every scene while the store cannot write its file: the player's changes are then lost on
// quit, which the log alone would keep from them.
#pragma once

#include <string>

namespace qv {

class Engine;
class GameObject;
class Store;

// The words shown for this store, or nothing while it writes its file.
std::string storeNoticeText(const Store& store);
// Adds the notice as a kept object "StoreNotice" (its text on the child "StoreNoticeTexto") when the engine's
// store keeps values in memory only; returns it, or null when the store writes its file.
GameObject* showStoreNotice(Engine& engine);

}  // namespace qv
