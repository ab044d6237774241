// Choosing the platform backend. The executable installs the desktop (GTK 3)
// backend; tests and the harness install the headless one. Without either, the
// layer behaves as the headless backend on the real clock.
#pragma once

namespace plat {

// Opens the display; false (with a message on stderr) when there is none.
// The calling thread becomes the main thread (the only one that touches GTK).
bool InstallGtkBackend(int* argc, char*** argv);

struct HeadlessConfig {
  // Folder (UTF-8) for the single-instance lock file; empty: a per-process
  // name in the temporary folder, so that parallel test runs never collide.
  const char* lockFolder = nullptr;
};
// Model-only windows, the virtual clock (the calling thread is the main thread),
// a 1024 x 768 x 32 desktop, and a window that is active from the start.
void InstallHeadlessBackend(const HeadlessConfig& config = HeadlessConfig());

bool IsHeadlessBackend();

}  // namespace plat
