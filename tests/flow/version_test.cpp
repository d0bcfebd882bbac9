// One version everywhere a user or a packager sees one: tavo --version, the
// manual pages, the Debian package (its control file, its changelog, its
// name) and the README's command that installs it all name the version the
// project was configured with, so that a number written by hand into one of
// them, and then left behind, fails here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "program_run.h"
#include "temp_folder.h"

namespace {

const std::string VERSION = TAVO_PROJECT_VERSION;

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The version a manual page's title line names: .TH NAME SECTION "DATE" "tavo VERSION" ...
std::string manualPageVersion(const std::string& page) {
  const std::string line = firstLine(page);
  const std::string marker = "\"tavo ";
  const size_t at = line.find(marker);
  if (line.rfind(".TH ", 0) != 0 || at == std::string::npos) return "no title line: " + line;
  const size_t from = at + marker.size();
  return line.substr(from, line.find('"', from) - from);
}

TEST(Version, TheProgramShowsTheProjectsVersion) {
  int status = 0;
  EXPECT_EQ(commandOutput(TAVO_BINARY_DIR "/tavo --version", &status), "tavo " + VERSION + "\n");
  EXPECT_EQ(status, 0);
}

TEST(Version, TheManualPagesNameTheProjectsVersion) {
  for (const char* page : {"tavo.6", "tavo-check.1"})
    EXPECT_EQ(manualPageVersion(readWholeFile(std::string(TAVO_BINARY_DIR "/man/") + page)), VERSION) << page;
}

// The README's command that installs the package names the file a build
// of this version makes.
TEST(Version, TheReadmeInstallsThisVersionsPackage) {
  const std::string readme = readWholeFile(TAVO_SOURCE_DIR "/README.md");
  EXPECT_NE(readme.find("sudo apt install ./build-package/tavo_" + VERSION + "_amd64.deb\n"), std::string::npos);
}

// The package is made as scripts/package.sh makes it, by CPack from this
// build's install rules, into a folder of the test's own.
class Package : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<TempFolder>("tavo-package-");
    int status = 0;
    log = commandOutput(std::string(TAVO_CPACK_COMMAND) + " -G DEB --config " + TAVO_BINARY_DIR +
                            "/CPackConfig.cmake -B " + folder->path + " 2>&1",
                        &status);
    built = status == 0;
    deb = firstLine(commandOutput("ls " + folder->path + "/*.deb 2>/dev/null"));
  }
  static void TearDownTestSuite() { folder.reset(); }

  void SetUp() override { ASSERT_TRUE(built && !deb.empty()) << log; }

  // A file of the package's tree, decompressed.
  static std::string packaged(const std::string& path) {
    return commandOutput("dpkg-deb --fsys-tarfile " + deb + " | tar -xOf - ." + path + " | gzip -dc");
  }

  static inline std::unique_ptr<TempFolder> folder;
  static inline std::string log, deb;
  static inline bool built = false;
};

TEST_F(Package, NamesTheProjectsVersionInItsNameControlAndChangelog) {
  EXPECT_EQ(deb.substr(folder->path.size() + 1, 6 + VERSION.size()), "tavo_" + VERSION + "_") << deb;
  EXPECT_EQ(commandOutput("dpkg-deb --field " + deb + " Version"), VERSION + "\n");
  EXPECT_EQ(firstLine(packaged("/usr/share/doc/tavo/changelog.gz")), "tavo (" + VERSION + ") unstable; urgency=medium");
  EXPECT_EQ(manualPageVersion(packaged("/usr/share/man/man6/tavo.6.gz")), VERSION);
}

}  // namespace
