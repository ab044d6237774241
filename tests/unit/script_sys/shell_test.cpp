// The desktop opener behind float 11: which targets are opened and which are
// refused, what the recording opener keeps, and that the desktop opener hands
// the target to xdg-open as its only argument, without a shell.
#include <sys/stat.h>

#include "script/ScriptArgs.h"
#include "sys_fixture.h"

namespace zel::test {
namespace {

// Builds a small game folder in which the entries stand for different reasons to open or refuse a
// target: the file mode, the name ending, being a folder, or where a link leads. The tests pass
// target strings to the opener and read back what it recorded.
class ShellTest : public SysTest {
 protected:
  void SetUp() override {
    SysTest::SetUp();
    File("manual/readme.html", 0644);
    // Mixed case on disk, so that a request in another case shows which spelling is recorded.
    File("manual/Guide.PDF", 0644);
    File("notes.txt", 0600);
    File("game", 0755);        // an executable
    File("viewer.txt", 0744);  // executable by its owner only
    // Has no execute bit, so its refusal has to come from the name ending, as with the three files
    // below.
    File("tool.sh", 0644);     // a script without the execute bit
    File("Start.DESKTOP", 0644);
    File("setup.exe", 0644);
    File("run.AppImage", 0644);
    std::filesystem::create_directory(m_dir + "/docs");
    std::filesystem::create_symlink(m_dir + "/manual/readme.html", m_dir + "/alias.html");
    std::filesystem::create_symlink("/etc/passwd", m_dir + "/outside.txt");
    // A path through this link looks as if it were inside the game folder but ends outside it.
    std::filesystem::create_directory_symlink("/etc", m_dir + "/etcdir");
  }

  // The stream is a temporary that closes at the end of its statement, so the content is written
  // before chmod sets the mode. Setting it explicitly also keeps the umask out of the result.
  void File(const std::string& rel, mode_t mode) {
    std::filesystem::path p = m_dir + "/" + rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
    chmod(p.c_str(), mode);
  }
};

struct TargetCase {
  const char* target;  // CP932 (ASCII here)
  const char* record;  // what is recorded when opened; null: refused
};

// Addresses need http or https in any case, a host, and no blanks. Documents are relative paths
// with either slash, matched without regard to case and recorded as spelled on disk after links
// are followed. A path with ".." is refused even when it leads back inside, as
// manual\..\manual\readme.html does.
const TargetCase kTargets[] = {
    {"http://example.com/", "http://example.com/"},
    {"https://example.com/a?b=c&d=%20", "https://example.com/a?b=c&d=%20"},
    {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
    {"http://", nullptr},
    {"http:///etc/passwd", nullptr},
    {"http://a b", nullptr},
    {"http://a\tb", nullptr},
    {"ftp://example.com/", nullptr},
    {"file:///etc/passwd", nullptr},
    {"javascript:alert(1)", nullptr},
    {"mailto:someone@example.com", nullptr},
    {"", nullptr},
    {"manual\\readme.html", "manual/readme.html"},
    {"MANUAL\\README.HTML", "manual/readme.html"},
    {"manual/Guide.pdf", "manual/Guide.PDF"},
    {"notes.txt", "notes.txt"},
    {"alias.html", "manual/readme.html"},  // a link that stays inside
    {"outside.txt", nullptr},              // a link that leads out
    {"etcdir\\passwd", nullptr},
    {"manual\\..\\manual\\readme.html", nullptr},
    {"..\\notes.txt", nullptr},
    {"\\etc\\passwd", nullptr},
    {"/etc/passwd", nullptr},
    {"C:\\Windows\\notepad.exe", nullptr},
    {"game", nullptr},
    {"viewer.txt", nullptr},
    {"tool.sh", nullptr},
    {"Start.DESKTOP", nullptr},
    {"setup.exe", nullptr},
    {"run.AppImage", nullptr},
    {"docs", nullptr},
    {"missing.txt", nullptr},
};

TEST_F(ShellTest, OpensAddressesAndDocumentsInsideTheGameFolderOnly) {
  for (const TargetCase& c : kTargets) {
    SCOPED_TRACE(c.target);
    plat::ClearHeadlessShellLog();
    plat::ShellOpenResult r = plat::ShellOpen(c.target);
    if (c.record) {
      EXPECT_EQ(r, plat::SHELL_OPENED);
      EXPECT_EQ(plat::HeadlessShellLog(), std::vector<std::string>{c.record});
    } else {
      EXPECT_EQ(r, plat::SHELL_REFUSED);
      EXPECT_TRUE(plat::HeadlessShellLog().empty());
    }
  }
}

// A document becomes an absolute path, while an address is passed on unchanged. A null target is
// refused.
TEST_F(ShellTest, DocumentIsGivenAsItsAbsolutePath) {
  plat::ShellTarget t;
  ASSERT_TRUE(plat::CheckShellTarget("Manual\\ReadMe.html", &t));
  EXPECT_FALSE(t.isAddress);
  // Uses the canonical folder, because the temporary directory may itself be reached through a
  // link.
  EXPECT_EQ(t.argument, std::filesystem::canonical(m_dir).string() + "/manual/readme.html");
  ASSERT_TRUE(plat::CheckShellTarget("https://example.com/", &t));
  EXPECT_TRUE(t.isAddress);
  EXPECT_EQ(t.argument, "https://example.com/");
  EXPECT_FALSE(plat::CheckShellTarget(nullptr, &t));
}

// Scripts hold CP932 text, so the characters after the host must be converted before they are
// handed on.
TEST_F(ShellTest, AddressInShiftJisReachesTheOpenerAsUtf8) {
  std::string target = "https://example.com/" + Cp932(u8"説明書");
  ASSERT_EQ(plat::ShellOpen(target.c_str()), plat::SHELL_OPENED);
  EXPECT_EQ(plat::HeadlessShellLog(), std::vector<std::string>{Utf8(u8"https://example.com/説明書")});
}

// The observer is a plain function, so it collects its records in a global, which the test empties
// first.
std::vector<std::string> g_observed;
void Observe(const std::string& record) { g_observed.push_back(record); }

TEST_F(ShellTest, ObserverSeesEveryRecordedRequest) {
  g_observed.clear();
  plat::SetHeadlessShellObserver(Observe);
  plat::ShellOpen("http://a.example/");
  plat::ShellOpen("game");
  plat::ShellOpen("notes.txt");
  // Taken out again so that requests in later tests do not reach it. The list shows that the
  // refused "game" was not reported.
  plat::SetHeadlessShellObserver(nullptr);
  EXPECT_EQ(g_observed, (std::vector<std::string>{"http://a.example/", "notes.txt"}));
}

// float(11, A1) through the command line: opened, or refused with a box.
struct FloatCase {
  const char* line;
  const char* record;  // null: refused
};

// Four backslashes here are two in the script line. An empty, absent or numeric target is refused
// with a box, unlike the unused float numbers, which stay silent.
const FloatCase kFloatLines[] = {
    {"float(11, \"https://example.com/\")", "https://example.com/"},
    {"float(11, \"manual\\\\readme.html\")", "manual/readme.html"},
    {"float(11, $url)", "http://from.variable/"},
    {"float(11, \"game\")", nullptr},
    {"float(11, \"..\\\\..\\\\bin\\\\sh\")", nullptr},
    {"float(11, \"\")", nullptr},
    {"float(11)", nullptr},
    {"float(11, 5)", nullptr},
};

TEST_F(ShellTest, FloatElevenOpensOrRefusesWithABox) {
  AppendNode(&ScriptVarList, "url", NODE_STRING, "http://from.variable/", nullptr);
  for (const FloatCase& c : kFloatLines) {
    SCOPED_TRACE(c.line);
    // Both logs are cleared for each line, since an opened target must leave no box and a refused
    // one no record.
    plat::ClearHeadlessShellLog();
    plat::ClearHeadlessBoxLog();
    RunLine(c.line);
    if (c.record) {
      EXPECT_EQ(plat::HeadlessShellLog(), std::vector<std::string>{c.record});
      EXPECT_TRUE(Boxes().empty());
    } else {
      EXPECT_TRUE(plat::HeadlessShellLog().empty());
      ASSERT_EQ(plat::HeadlessBoxLog().size(), 1u);
      EXPECT_EQ(Utf8(plat::HeadlessBoxLog()[0].caption), Utf8(u8"デバッグ"));
      EXPECT_EQ(plat::HeadlessBoxLog()[0].flags, UINT(MB_OK));
    }
  }
}

TEST_F(ShellTest, RefusalNamesTheTarget) {
  RunLine("float(11, \"tool.sh\")");
  ASSERT_EQ(Boxes().size(), 1u);
  // Searches for the part that quotes the target, leaving any other wording in the box open.
  EXPECT_NE(Boxes()[0].find(Utf8(u8"「tool.sh」は開けません。")), std::string::npos) << Boxes()[0];
}

// The desktop opener: a stand-in xdg-open on PATH writes its arguments to a file.
class DesktopOpenerTest : public ShellTest {
 protected:
  // The base class runs first because the script and its output file live in the folder it
  // prepares.
  void SetUp() override {
    ShellTest::SetUp();
    std::filesystem::create_directory(m_dir + "/bin");
    m_out = m_dir + "/args.out";
    std::string script = m_dir + "/bin/xdg-open";
    // Writes the argument count, then one argument per line. The output goes to a temporary name
    // and is renamed at the end, so a test that waits for the file does not read it half written.
    std::ofstream(script) << "#!/bin/sh\n"
                             "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '"
                          << m_out << ".tmp'\nmv '" << m_out << ".tmp' '" << m_out << "'\n";
    chmod(script.c_str(), 0755);
    // The new folder goes in front, so the substitute is found before an installed xdg-open; the
    // old entries stay because the script itself needs mv.
    const char* path = ::getenv("PATH");
    m_oldPath = path ? path : "";
    ::setenv("PATH", (m_dir + "/bin:" + m_oldPath).c_str(), 1);
    plat::SetShellOpenImpl(plat::DesktopShellOpen);
  }
  // PATH and the opener belong to the whole process, so both are put back before the base class
  // cleans up; otherwise later tests would start this script.
  void TearDown() override {
    plat::SetShellOpenImpl(nullptr);
    ::setenv("PATH", m_oldPath.c_str(), 1);
    ShellTest::TearDown();
  }
  // The stand-in's output lines, once it has written them (bounded wait).
  std::vector<std::string> Arguments() {
    // Waits at most 500 times 10 ms, about five seconds. If the file does not appear, the list
    // stays empty and the comparison fails instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(m_out); ++i) usleep(10000);
    std::vector<std::string> lines;
    std::ifstream in(m_out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string m_out, m_oldPath;
};

// The name holds a blank, a semicolon and two forms of command substitution. A shell would split
// it and run touch; passed directly, it arrives as one argument, which the count "1" confirms.
TEST_F(DesktopOpenerTest, TargetIsTheOnlyArgumentAndNoShellReadsIt) {
  File("a b;$(touch PWNED) `id`.html", 0644);
  ASSERT_EQ(plat::ShellOpen("a b;$(touch PWNED) `id`.html"), plat::SHELL_OPENED);
  std::string expected = std::filesystem::canonical(m_dir).string() + "/a b;$(touch PWNED) `id`.html";
  // Arguments() waits for the opener to finish writing, so the check for PWNED comes after it has
  // run.
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"1", expected}));
  EXPECT_FALSE(std::filesystem::exists(m_dir + "/PWNED"));
  EXPECT_TRUE(plat::HeadlessShellLog().empty()) << "the recording opener is not in use";
}

// Covers both kinds of refusal, a file and an address; neither may reach the substitute script.
TEST_F(DesktopOpenerTest, RefusedTargetStartsNothing) {
  EXPECT_EQ(plat::ShellOpen("game"), plat::SHELL_REFUSED);
  EXPECT_EQ(plat::ShellOpen("http://x y"), plat::SHELL_REFUSED);
  EXPECT_FALSE(std::filesystem::exists(m_out));
}

// With PATH reduced to a folder that does not exist, the target passes the check but no program
// can be started. That gives SHELL_FAILED, not SHELL_REFUSED, and float 11 shows a different
// message for it.
TEST_F(DesktopOpenerTest, MissingOpenerIsReported) {
  ::setenv("PATH", (m_dir + "/nowhere").c_str(), 1);
  EXPECT_EQ(plat::ShellOpen("http://example.com/"), plat::SHELL_FAILED);
  RunLine("float(11, \"http://example.com/\")");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(Utf8(u8"を開くプログラムを起動できませんでした。")), std::string::npos);
}

}  // namespace
}  // namespace zel::test
