// Puts the message windows, the display tables and the sprite layer into the
// tables through which the interpreter and the graphic commands reach them.
#pragma once

namespace zel {

// Called by the game start-up once the game systems run (after their own
// graphic-command host is installed): makes the message page, installs the
// interpreter's text-line hand-off and fills the graphic-command host's entries
// for the scene tables, the message windows, the typewriter and event mode's
// words, leaving the others as they are; the picture loader's BMP export goes
// to the game object's writer (WriteBmpFile).
void InstallScenePresentation();

}  // namespace zel
