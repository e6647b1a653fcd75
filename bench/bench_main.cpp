// The benchmark programs' main: the program's display is installed as WinMain installs it, so
// that what a benchmark measures draws and loads as the game does.
#include <benchmark/benchmark.h>

#include "shell/display_install.h"

int main(int argc, char** argv) {
  InstallProgramDisplay();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
