/*
 * Holds the command keywords and turns a word of script text into its number. LookupCommand copies
 * identifier characters from the cursor and searches the table it is given; for the command table
 * it also records the number and tells the host about scene changes through optional hooks. A
 * name's position is its command number, on which the switch here and the handler table both
 * depend, so entries cannot be moved without changing those too. No handler runs during the
 * lookup: its side effects belong to reading the keyword.
 */
#include "script/CommandTable.h"

#include "script/ScriptLexer.h"
#include "script/ScriptState.h"

namespace zel {

// clang-format off
const char* const CommandNameTable[256] = {
    /*   0 */ "nop", "debug", "def", "var", "array", "que", "stack", "pool",
    /*   8 */ "enque", "deque", "push", "pop", "pick", "insp", "delp", "swap",
    /*  16 */ "global", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  24 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  32 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  40 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  48 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  56 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  64 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  72 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  80 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  88 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  96 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 104 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 112 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 120 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 128 */ "title", "memo", "menu", "snap", "mode", "set", "layer", "msg",
    /* 136 */ "exit", "pause", "wait", "call", "ret", "backtitle", "float", "fnt",
    /* 144 */ "save", "load", "saveenable", "savedisable", "loadenable", "loaddisable", "skipenable", "skipdisable",
    /* 152 */ "max", "min", "num", "str", "rand", "clrbacklog", "dummy", "wbl",
    /* 160 */ "wnd", "btn", "spr", "ch", "bg", "anm", "ss", "gg",
    /* 168 */ "bgm", "env", "se", "cv", "dummy", "dummy", "dummy", "dummy",
    /* 176 */ "bgmon", "bgmoff", "envon", "envoff", "seon", "seoff", "cvon", "cvoff",
    /* 184 */ "avi", "movie", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 192 */ "cls", "print", "slct", "fill", "mono", "ofs", "scroll", "move",
    /* 200 */ "ef", "efex", "bout", "bin", "wout", "win", "dummy", "ud",
    /* 208 */ "udwait", "readal", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 216 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 224 */ "wndon", "wndoff", "chon", "choff", "bgon", "bgoff", "cgon", "cgoff",
    /* 232 */ "ssset", "ssreset", "sson", "ssoff", "anmon", "anmoff", "anmenable", "anmdisable",
    /* 240 */ "anmnum", "btnset", "btnreset", "btnon", "btnoff", "btnenable", "btndisable", "rbtn",
    /* 248 */ "ggon", "ggoff", "raster", "bmp", "fall", "filter", "dummy",
    /* 255 */ "",
};
// clang-format on

void DummyCommand() {}

namespace {

// Numbers of the commands with side effects in the lookup.
enum : int {
  // Each value must equal the index of its name in CommandNameTable: "pause" is the second entry
  // of the row starting at 136, hence 137.
  CMD_PAUSE = 137,
  CMD_WAIT = 138,
  CMD_FILL = 195,
  CMD_MONO = 196,
  CMD_EF = 200,
  CMD_BOUT = 202,
  CMD_BIN = 203,
  CMD_WOUT = 204,
  CMD_WIN = 205,
  CMD_UD = 207,
  CMD_WNDON = 224,
  CMD_WNDOFF = 225,
  CMD_CHON = 226,
  CMD_CHOFF = 227,
  CMD_BGON = 228,
  CMD_BGOFF = 229,
  CMD_CGON = 230,
  CMD_CGOFF = 231,
};

// The host may leave this hook unset; the change is then dropped and the lookup goes on.
// SetScreenFade follows the same rule.
void SetScenePending(int v) {
  if (ScriptHost.pfnSetScenePending) ScriptHost.pfnSetScenePending(v);
}
void SetScreenFade(int v) {
  if (ScriptHost.pfnSetScreenFade) ScriptHost.pfnSetScreenFade(v);
}

}  // namespace

// The cursor moves past the characters read even when the word is not found. A word of 40 letters
// is cut after 32, and the cursor then stands on the 33rd.
int LookupCommand(char* keyword, const char** cursor, const char* const* table, int* stop) {
  *stop = 0;
  const char* p = *cursor;
  int n = 0;
  while (n < kKeywordMax && IsIdentChar(*p)) keyword[n++] = *p++;
  keyword[n] = 0;
  *cursor = p;
  int number = FindStringIndex(keyword, table);
  // The table is recognised by its address, not its contents. A search in another table ends here,
  // with *stop still 0 and CurrentCommand untouched.
  if (table != CommandNameTable) return number;
  // A word that was not found stores -1 here and matches no case below, so it neither stops the
  // run nor touches the scene.
  CurrentCommand = number;
  switch (number) {
    // Commands that change the scene keep it pending until the next transition.
    case CMD_CHON:
    case CMD_CHOFF:
    case CMD_BGON:
    case CMD_BGOFF:
    case CMD_CGON:
    case CMD_CGOFF:
    case CMD_MONO:
    case CMD_FILL:
      // *stop stays 0, so several changes can gather before they are shown: chon and bgon on
      // successive lines both set the word to 1 and let the run go on, then ud sets it to 0 and
      // stops.
      SetScenePending(1);
      break;
    // Transitions and fades show it, ending the run of lines.
    case CMD_EF:
    case CMD_UD:
    case CMD_BOUT:
    case CMD_BIN:
    case CMD_WOUT:
    case CMD_WIN:
      SetScenePending(0);
      SetScreenFade(0);
      *stop = 1;
      break;
    // These end the run of lines too but leave the scene words alone, so a change made before a
    // wait is still pending after it.
    case CMD_PAUSE:
    case CMD_WAIT:
    case CMD_WNDON:
    case CMD_WNDOFF:
      *stop = 1;
      break;
  }
  return number;
}

}  // namespace zel
