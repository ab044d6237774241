// The system commands' view of the running game: the main window's caption,
// posted messages and the skip check mark, the save and load switches, the
// return to the title, the current message window's page and the display
// screen's font. The game systems' start-up installs it.
//
// The save, load and quick screens go to the game object's launchers through
// event input's links, channel and movie stops through event mode's sound
// hooks, so they work as soon as their owners install them. What has no owner
// here yet does nothing: the galleries return at once, no music counts as
// started by name, and the backlog has no counters to reset.
#pragma once

namespace zel {

// Points the system commands at the game systems. Every entry acts on the
// game object and main window of the running game systems, and does nothing
// once they have shut down.
void InstallSystemCommandLink();

}  // namespace zel
