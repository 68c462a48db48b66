// The XDG base folders for Quorvain's data, cache and state, with $HOME fallbacks.
#pragma once
#include <filesystem>

namespace qv {

std::filesystem::path xdgDataDir();   // $XDG_DATA_HOME/quorvain or ~/.local/share/quorvain
std::filesystem::path xdgCacheDir();  // $XDG_CACHE_HOME/quorvain or ~/.cache/quorvain
std::filesystem::path xdgStateDir();  // $XDG_STATE_HOME/quorvain or ~/.local/state/quorvain
std::filesystem::path xdgPicturesDir();  // $XDG_PICTURES_DIR, or ~/Pictures

}  // namespace qv
