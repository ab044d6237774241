// Variable commands (numbers 0 and 2 to 16): plain variables, definitions,
// queue, stack and pool variables, and the persistent global variables. All are
// raw commands: they read the rest of their line through the root frame's text
// cursor; the queue family parses it as an argument list.
#pragma once

#include "app/common.h"

namespace zel {

void CmdNop();
void CmdDef();
void CmdVar();
void CmdArray();
void CmdQue();
void CmdStack();
void CmdPool();
void CmdEnque();
void CmdDeque();
void CmdPush();
void CmdPop();
void CmdGlobal();

// The body of global: "%name)", "%name, value)" and so on (the text after the
// opening parenthesis). Also called by the game object to keep Mode01.
void GlobalCommand(const char* text);

// The result register reg (the first node of ScriptVarList) takes a value and its type.
void SetRegInt(int32_t value);
void SetRegFloat(float value);
void SetRegText(const char* text);


}  // namespace zel
