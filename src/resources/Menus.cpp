// Menu resources 102 (the menu bar) and 101 (the same with the brightness
// filter), in the layer's menu text form (see platform/menu.cpp).
#include "resources/MenuResources.h"

namespace zel {

namespace {

// Two spaces of indent make one level. These are macros because adjacent literals are joined by
// the compiler, which lets both menus share the text. The head stops inside the third-level スキップ
// list, so the indent of whatever follows decides which popup it joins.
#define ZEL_MENU_HEAD                                \
  "P システム\n"                                 \
  "  I 300 C フルスクリーン\n"                \
  "  P 解像度\n"                                  \
  "    I 301 - 800x600\n"                            \
  "  S\n"                                            \
  "  I 106 - 選択肢までスキップ\n"          \
  "  I 107 - エフェクトなし\n"                \
  "  I 32990 - テキスト自動送り\n"           \
  "  I 32988 - バックログ\n"                    \
  "  I 115 - カーソル移動\n"                   \
  "  S\n"                                            \
  "  P 設定\n"                                     \
  "    I 108 - サウンド ...\n"                   \
  "    P テキスト\n"                             \
  "      I 32981 - 遅い\n"                         \
  "      I 32982 C 普通\n"                         \
  "      I 32983 - 速い\n"                         \
  "      I 32984 - 瞬間\n"                         \
  "      I 32985 G ページ単位\n"                \
  "      S\n"                                        \
  "      I 32991 - 自動送り速度...\n"          \
  "    P フォント\n"                             \
  "      I 32992 - アンチエイリアスあり\n" \
  "      S\n"                                        \
  "    P スキップ\n"                             \
  "      I 32986 - 既読\n"                         \
  "      I 32987 - 未読\n"

// Starts at two spaces, which returns to the level directly under システム whatever depth came before.
#define ZEL_MENU_TAIL                       \
  "  P ヘルプ\n"                         \
  "    I 112 - バージョン情報 ...\n" \
  "  S\n"                                   \
  "  I 113 - タイトルに戻る\n"       \
  "  I 114 - ゲームの終了\n"

const char kMenu102[] = ZEL_MENU_HEAD ZEL_MENU_TAIL;
// The four spaces put the filter line under 設定, beside フォント and スキップ; six would place it inside
// スキップ.
const char kMenu101[] = ZEL_MENU_HEAD "    I 117 - フィルター...\n" ZEL_MENU_TAIL;

}  // namespace

// The size leaves out the literal's terminating zero, though that zero does follow the text in
// memory. Both arrays are static, so the returned pointer stays valid and is not freed.
const char* MenuText(int id, unsigned* size) {
  if (id == 102) {
    *size = sizeof kMenu102 - 1;
    return kMenu102;
  }
  if (id == 101) {
    *size = sizeof kMenu101 - 1;
    return kMenu101;
  }
  *size = 0;
  // size is set on this path too, so a caller reads 0 and not a leftover value.
  return nullptr;
}

}  // namespace zel
