// quorvain-icon OUT.png [SIZE]: writes the game's icon (the one the window shows) as a PNG, for the desktop's menu.
#include <cstdlib>
#include <iostream>
#include <string>

#include "game/assets/app_icon.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: quorvain-icon OUT.png [SIZE]\n";
    return 2;
  }
  int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::cerr << "quorvain-icon: SIZE must be 16 to 1024\n";
    return 2;
  }
  std::string error;
  if (!game::appIcon(size).savePng(argv[1], true, &error)) {
    std::cerr << "quorvain-icon: " << error << "\n";
    return 1;
  }
  return 0;
}
