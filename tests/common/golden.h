// Expected results checked into the repository ("goldens"): pictures and
// texts a test compares with what the code produces now. They change only on
// purpose: with TAVO_UPDATE_GOLDEN=1 in the environment the tests write what
// they produce into the goldens instead of comparing, and the change is
// reviewed (git diff, the image viewer) before it is committed.
#pragma once

#include <string>

// True when TAVO_UPDATE_GOLDEN=1 asks for the goldens to be rewritten.
bool goldenRewriteRequested();

// The path of a golden in the source tree: goldenPath("session", "x.out") is
// tests/session/golden/x.out.
std::string goldenPath(const std::string& area, const std::string& name);

// Compares text with the golden file at path byte for byte and fails the
// test at the first line that differs, showing both (bytes other than
// printable ASCII as \xNN). With the rewrite switch the file is written.
void expectMatchesGoldenText(const std::string& path, const std::string& text);
