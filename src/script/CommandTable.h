// The command table: the 255 keywords by number and the handler of each, and
// the keyword lookup with its scene side effects.
#pragma once

#include <array>

#include "app/common.h"

namespace zel {

using CommandHandler = void (*)();

constexpr int kCommandCount = 255;        // numbered keywords; entry 255 ends the table
constexpr int kKeywordMax = 32;           // characters of a keyword
constexpr int kFirstParsedCommand = 128;  // commands from here on receive parsed arguments

// Index = command number; entries without a command are "dummy"; entry 255 is "".
extern const char* const CommandNameTable[256];
// Index = command number; entry 255 is null. Built in one place (CommandHandlers.cpp).
extern std::array<CommandHandler, 256> CommandHandlerTable;

// The handler of every entry without an effect of its own.
void DummyCommand();

// Reads up to 32 characters of [0-9A-Za-z_] at the cursor into keyword (33
// bytes) and finds them in table. Found in CommandNameTable: the scene-pending
// and screen-fade words are set for the commands that change the scene,
// *stop = 1 for the commands that end the run of lines, and CurrentCommand is
// set. Returns the number, or -1.
int LookupCommand(char* keyword, const char** cursor, const char* const* table, int* stop);

}  // namespace zel
