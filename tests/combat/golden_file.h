// A dump compared with its golden file. The file is rewritten, instead of compared, when the
// environment variable KORVAN_UPDATE_GOLDENS is 1; review the difference before committing it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace golden_file {

// The note names the dump in the failure message.
inline void ExpectGoldenFile(const std::filesystem::path& file, const std::string& dump,
                             const std::string& note = {}) {
  const char* update = std::getenv("KORVAN_UPDATE_GOLDENS");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(file) << dump;
    return;
  }
  std::ifstream in(file);
  ASSERT_TRUE(in) << file << " is missing; run with KORVAN_UPDATE_GOLDENS=1 to make it";
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(dump, golden.str()) << note;
}

}  // namespace golden_file
