// The benchmark programs' main: the program's display is installed as WinMain installs it, so
// that what a benchmark measures draws and loads as the game does. A benchmark that ends with an
// error makes the program fail, so that scripts/bench and the test suite see it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <vector>

#include "shell/display_install.h"

namespace {

// The console's report, noting whether any run ended with an error.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own console report does.
  ErrorNotingReporter()
      : benchmark::ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) failed_ = failed_ || run.error_occurred;
    benchmark::ConsoleReporter::ReportRuns(runs);
  }
  bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  InstallProgramDisplay();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ErrorNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed() ? 1 : 0;
}
