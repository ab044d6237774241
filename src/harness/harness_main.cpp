// zel-harness GAME_DIR SCENARIO OUT_DIR
// Runs the engine on the headless backend with GAME_DIR as the game folder,
// drives it with the scenario's input at virtual times, and writes the
// screenshots, boxes.txt, audio.wav and opened.txt into OUT_DIR.
// It also writes OUT_DIR/title.txt: the main window's caption in UTF-8 and a
// newline, as the runner last saw it (it looks at every scenario step and at
// the scenario's end, before the final close); empty when no window was seen.
// Exit status: 0 when the scenario ran to its end (or the engine ended first)
// and the engine shut down; 1 when the engine crashed or hung, or the command
// line or the scenario was malformed.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppBase.h"
#include "harness/OutputFiles.h"
#include "harness/Scenario.h"
#include "platform/backend.h"
#include "platform/file.h"
#include "platform/headless/control.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/resource.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

using harness::Command;
using harness::Op;

// How long the engine may go on after the scenario's end before the run counts
// as hung: the final close must end it, whatever modal loop it sits in.
constexpr uint64_t kShutdownVirtualMs = 600000;
// No progress at all (no pump pass, no advance of virtual time) for this long
// in real time is a hang.
constexpr int kHangRealSeconds = 60;

struct Runner {
  std::vector<Command> cmds;
  size_t next = 0;
  std::string outDir;
  // A press or click in progress: its release is due at releaseAt.
  bool releasePending = false;
  Command pressed;
  uint64_t releaseAt = 0;
  bool finished = false;     // every line has run and the final close was sent
  uint64_t finishedAt = 0;
  bool overtime = false;
  std::string error;         // a line that could not be carried out
  std::string title;         // the main window's caption as last seen (CP932)
};

Runner g_runner;
FILE* g_boxes = nullptr;
FILE* g_opened = nullptr;

void OnOpened(const std::string& record) {
  if (!g_opened) return;
  std::fprintf(g_opened, "%s\n", record.c_str());
  std::fflush(g_opened);
}

void OnBox(const plat::BoxRecord& rec) {
  if (!g_boxes) return;
  std::string line = harness::BoxLine(rec.caption, rec.text, rec.answer);
  std::fprintf(g_boxes, "%s\n", line.c_str());
  std::fflush(g_boxes);
}

void Release(const Command& c) {
  switch (c.op) {
    case Op::Click: plat::headless::MouseButton(1, false); break;
    case Op::RClick: plat::headless::MouseButton(3, false); break;
    case Op::Press: plat::headless::KeyUp(c.text.c_str()); break;
    default: break;
  }
}

// Keeps the main window's caption while the window is there.
void NoteTitle(Runner& r) {
  if (plat::headless::EngineWindowGone()) return;
  plat::HWND window = plat::GetActiveWindow();
  if (!window) return;
  char caption[512];
  plat::GetWindowTextA(window, caption, sizeof caption);
  r.title = caption;
}

// Carries out scenario lines from the current one until a line takes time.
// Returns the virtual time at which the runner wants to go on.
uint64_t Step(Runner& r, uint64_t now) {
  if (!r.finished) NoteTitle(r);
  if (r.releasePending) {
    r.releasePending = false;
    Release(r.pressed);
  }
  while (r.next < r.cmds.size()) {
    if (plat::headless::EngineWindowGone()) break;  // the engine ended: skip the rest
    const Command& c = r.cmds[r.next++];
    switch (c.op) {
      case Op::Wait:
        if (c.a > 0) return now + uint64_t(c.a);
        break;
      case Op::Move: plat::headless::MouseMove(c.a, c.b); break;
      case Op::Click:
      case Op::RClick:
        plat::headless::MouseMove(c.a, c.b);
        plat::headless::MouseButton(c.op == Op::Click ? 1 : 3, true);
        r.pressed = c;
        r.releasePending = true;
        return now + 50;
      case Op::Press:
        plat::headless::KeyDown(c.text.c_str());
        r.pressed = c;
        r.releasePending = true;
        return now + 50;
      case Op::Down: plat::headless::KeyDown(c.text.c_str()); break;
      case Op::Up: plat::headless::KeyUp(c.text.c_str()); break;
      case Op::Wheel: plat::headless::Wheel(c.a); break;
      case Op::Menu:
        if (!plat::headless::ChooseMenuItem(plat::UINT(c.a)))
          std::fprintf(stderr, "zel-harness: line %d: menu item %d is not there or greyed\n", c.line, c.a);
        break;
      case Op::Answer: plat::QueueHeadlessBoxAnswer(c.a); break;
      case Op::Shot: {
        std::string path = r.outDir + "/" + c.text;
        if (!plat::headless::SaveFrontBufferBmp(path.c_str()))
          std::fprintf(stderr, "zel-harness: line %d: could not write %s\n", c.line, path.c_str());
        break;
      }
      case Op::Close: plat::headless::CloseButton(); break;
    }
  }
  // The end of the scenario: close the window as `close` does, then give the
  // engine time to end. Boxes left unanswered take their default buttons.
  if (!r.finished) {
    NoteTitle(r);
    r.finished = true;
    r.finishedAt = now;
    if (!plat::headless::EngineWindowGone()) plat::headless::CloseButton();
    return now + 1000;
  }
  if (now - r.finishedAt >= kShutdownVirtualMs) {
    // Still running long after the close: a hang in virtual time.
    r.overtime = true;
    std::fprintf(stderr, "zel-harness: the engine did not end %llu ms after the scenario's close\n",
                 (unsigned long long)kShutdownVirtualMs);
    std::fflush(stderr);
    _exit(1);
  }
  if (!plat::headless::EngineWindowGone()) plat::headless::CloseButton();
  return now + 1000;
}

uint64_t Timeline(void* ctx, uint64_t now) { return Step(*static_cast<Runner*>(ctx), now); }

void OnCrash(int sig) {
  const char msg[] = "zel-harness: the engine crashed\n";
  ssize_t ignored = write(2, msg, sizeof msg - 1);
  (void)ignored;
  (void)sig;
  _exit(1);
}

void StartWatchdog() {
  std::thread([] {
    uint64_t last = plat::headless::Heartbeat();
    int still = 0;
    for (;;) {
      ::sleep(1);
      uint64_t beat = plat::headless::Heartbeat();
      if (beat != last) {
        last = beat;
        still = 0;
      } else if (++still >= kHangRealSeconds) {
        std::fprintf(stderr, "zel-harness: the engine hung (no progress for %d s)\n", kHangRealSeconds);
        std::fflush(stderr);
        _exit(1);
      }
    }
  }).detach();
}

bool IsDir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Absolute(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return p;
  return std::string(buf) + "/" + p;
}

// Silence for the run's virtual length until the mixer feeds the file itself.
void WriteAudio(const std::string& outDir, uint64_t ms) {
  harness::WavWriter wav;
  if (!wav.Open(outDir + "/audio.wav")) return;
  std::vector<int16_t> zeros(44100 * 2, 0);
  uint64_t frames = ms * 44100 / 1000;
  while (frames > 0) {
    size_t n = frames > 44100 ? 44100 : size_t(frames);
    wav.Append(zeros.data(), n);
    frames -= n;
  }
  wav.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zel-harness GAME_DIR SCENARIO OUT_DIR\n");
    return 1;
  }
  const std::string gameDir = Absolute(argv[1]);
  const std::string outDir = Absolute(argv[3]);
  if (!IsDir(gameDir)) {
    std::fprintf(stderr, "zel-harness: %s is not a folder\n", argv[1]);
    return 1;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zel-harness: cannot read %s\n", argv[2]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!harness::ParseScenario(text.str(), &g_runner.cmds, &error)) {
    std::fprintf(stderr, "zel-harness: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  ::mkdir(outDir.c_str(), 0777);
  if (!IsDir(outDir)) {
    std::fprintf(stderr, "zel-harness: cannot make %s\n", argv[3]);
    return 1;
  }
  g_runner.outDir = outDir;
  g_boxes = std::fopen((outDir + "/boxes.txt").c_str(), "wb");
  g_opened = std::fopen((outDir + "/opened.txt").c_str(), "wb");
  if (!g_boxes || !g_opened) {
    std::fprintf(stderr, "zel-harness: cannot write into %s\n", argv[3]);
    return 1;
  }

  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, OnCrash);

  plat::SetProcessArgs(argc, argv);
  plat::HeadlessConfig config;
  config.lockFolder = outDir.c_str();
  plat::InstallHeadlessBackend(config);
  plat::SetGameFolder(gameDir.c_str());
  // The player's own registry file never reaches a harness run: every run
  // sees an empty registry, as a fresh installation does.
  plat::SetRegistryText("");
  plat::SetExecutableName("zel");
  plat::SetHeadlessBoxObserver(OnBox);
  plat::SetHeadlessShellObserver(OnOpened);

  // The scenario starts at the engine's first sleep, when its window exists.
  plat::headless::SetTimeline(Timeline, &g_runner, 0);
  StartWatchdog();

  zel::WinMain(plat::GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), plat::SW_SHOW);

  plat::headless::SetTimeline(nullptr, nullptr, 0);
  WriteAudio(outDir, plat::headless::Now());
  if (FILE* title = std::fopen((outDir + "/title.txt").c_str(), "wb")) {
    std::fprintf(title, "%s\n", plat::Cp932ToUtf8(g_runner.title).c_str());
    std::fclose(title);
  }
  std::fclose(g_boxes);
  std::fclose(g_opened);
  g_boxes = g_opened = nullptr;
  return 0;
}
