#pragma once

#include <QKeySequence>
#include <vector>

#include "main/Main.h"

namespace tavu {

// One entry of a menu of the menu bar. Its caption is a "MENU" key of the
// catalogue; a command of none leaves the item disabled until it lands.
struct Main::MenuItemSpec {
  enum Kind { ITEM, CHECK_BOX, RADIO, SUBMENU, SEPARATOR };

  Kind kind = ITEM;
  const char* key = nullptr;
  char16_t mnemonic = 0;
  QKeySequence accelerator;
  void (Main::*command)() = nullptr;
  // The initial state of a check box or radio item.
  bool (*checked)() = nullptr;
};

struct Main::MenuSpec {
  const char* key;
  char16_t mnemonic;
  std::vector<MenuItemSpec> items;
};

}  // namespace tavu
