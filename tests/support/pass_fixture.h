// In-process tests of a capture: a pass context on a fresh temporary start
// directory, with the log open as cutLog leaves it for the dispatcher, and
// what the capture printed. Faster and closer to the code than a run of the
// program, for what a run cannot show (the line a capture hands back, the
// outcome of a pass); a capture that ends the run through quit would end
// the test binary, so those stay end to end.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scan/pass_context.h"
#include "scan/piece_end.h"
#include "support/sandbox.h"

class PassFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes `log` (bytes as the terminal recorded them) as A.LOG, dated
  /// testTime(), makes it the start directory of a fresh store and opens
  /// the log in a new pass context with `options`. Files of an earlier pass of the test
  /// are closed first; what they wrote stays.
  PassContext& startPass(const std::string& log, const RunOptions& options = {});

  /// Runs `capture` on the pass; what it prints is kept for screen() (the
  /// test's own output stays where it was).
  PieceEnd cut(PieceEnd (*capture)(PassContext&));

  /// What the captures run by cut() printed, then forgotten.
  std::string screen();

  /// The file at `rel` as it stands, with everything written to it so far.
  std::string file(const std::string& rel);

  Sandbox box;
  RunOptions options;         ///< what the pass was started with
  BoardSelectionList boards;  ///< the pass's selection list: empty, every board

 private:
  std::unique_ptr<Store> store_;  ///< a fresh one for each pass
  std::unique_ptr<PassStreams> streams_;
  std::unique_ptr<PassContext> pass_;
  std::string logPath_;
  std::string before_;  ///< the test binary's directory, entered again at the end
  std::string screen_;
};
