// The system commands' view of the running game: the main window's caption,
// posted messages and the skip check mark, the save and load switches, the
// return to the title, the current message window's page and the display
// screen's font. The game systems' start-up installs it.
//
// What has no owner yet answers as a screen that does not exist: the gallery
// and quick-save screens return at once (the save and load screens go through
// event mode's link, which opens them once it has them), and the sound, movie
// and backlog entries do nothing.
#pragma once

namespace zel {

// Points the system commands at the game systems. Every entry acts on the
// game object and main window of the running game systems, and does nothing
// once they have shut down.
void InstallSystemCommandLink();

}  // namespace zel
