#include "platform/pe_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const std::string kTestModule = std::string(KORVAN_BINARY_DIR) + "/test/modules/test_module.sce";
const std::string kProgramModule = std::string(KORVAN_BINARY_DIR) + "/apps/korvan4-res.dll";

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t o) {
  return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | std::uint32_t(b[o + 3]) << 24;
}
void Put16(std::vector<std::uint8_t>& b, std::size_t o, std::uint16_t v) {
  b[o] = std::uint8_t(v);
  b[o + 1] = std::uint8_t(v >> 8);
}

// Rewrites a PE32+ image's optional header in the 32-bit layout (data directories 16 bytes
// earlier, section table moved up behind them); section contents stay where they are.
std::vector<std::uint8_t> ToPe32(std::vector<std::uint8_t> b) {
  std::size_t pe = Get32(b, 0x3C), opt = pe + 24;
  std::size_t sections = b[pe + 6] | b[pe + 7] << 8;
  std::size_t optSize = b[pe + 20] | b[pe + 21] << 8;
  std::uint32_t dirCount = Get32(b, opt + 108);
  std::vector<std::uint8_t> dirs(b.begin() + opt + 112, b.begin() + opt + 112 + dirCount * 8);
  std::vector<std::uint8_t> table(b.begin() + opt + optSize,
                                  b.begin() + opt + optSize + sections * 40);
  std::fill(b.begin() + opt, b.begin() + opt + optSize + sections * 40, 0);
  Put16(b, opt, 0x10B);
  std::memcpy(&b[opt + 92], &dirCount, 4);
  std::copy(dirs.begin(), dirs.end(), b.begin() + opt + 96);
  std::size_t newSize = 96 + dirs.size();
  Put16(b, pe + 20, std::uint16_t(newSize));
  std::copy(table.begin(), table.end(), b.begin() + opt + newSize);
  return b;
}

// File offset of the resource section and the end of its contents.
std::pair<std::size_t, std::size_t> ResourceSection(const std::vector<std::uint8_t>& b) {
  std::size_t pe = Get32(b, 0x3C), opt = pe + 24;
  std::size_t optSize = b[pe + 20] | b[pe + 21] << 8, sections = b[pe + 6];
  std::uint32_t resRva = Get32(b, opt + 112 + 16);
  for (std::size_t i = 0; i < sections; ++i) {
    std::size_t h = opt + optSize + i * 40;
    if (Get32(b, h + 12) == resRva) return {Get32(b, h + 20), Get32(b, h + 20) + Get32(b, h + 8)};
  }
  return {0, 0};
}

class PeModuleTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    auto bytes = ReadAll(kTestModule);
    ASSERT_FALSE(bytes.empty()) << kTestModule;
    if (GetParam()) bytes = ToPe32(std::move(bytes));
    std::string error;
    module_ = pf::PeModule::FromBytes(std::move(bytes), &error);
    ASSERT_TRUE(module_) << error;
  }
  std::unique_ptr<pf::PeModule> module_;
};

TEST_P(PeModuleTest, TypedResourcesCountInAscendingIdOrder) {
  EXPECT_EQ(module_->Count("UNIT"), 3);
  EXPECT_EQ(module_->Count("unit"), 3);  // names ignore case
  EXPECT_EQ(module_->Count("WPNN"), 1);
  EXPECT_EQ(module_->Count("NONE"), 0);
  EXPECT_EQ(module_->Count(pf::kResourceBitmap), 0);

  int id = -1;
  const int expected[] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    pf::ResourceData d = module_->Nth("UNIT", i, &id);
    ASSERT_TRUE(d);
    EXPECT_EQ(id, expected[i]);
  }
  EXPECT_FALSE(module_->Nth("UNIT", 3, &id));
  EXPECT_EQ(id, 0);
  EXPECT_FALSE(module_->Nth("UNIT", -1, &id));

  pf::ResourceData blob = module_->Find("UNIT", 30);
  ASSERT_TRUE(blob);
  ASSERT_EQ(blob.size, 10u);
  EXPECT_EQ(std::memcmp(blob.data, "ABCDEFGHIJ", 10), 0);
  pf::ResourceData words = module_->Find("UNIT", 20);
  ASSERT_EQ(words.size, 6u);  // three 16-bit words
  EXPECT_EQ(words.data[2], 2);
  EXPECT_FALSE(module_->Find("UNIT", 11));
  EXPECT_FALSE(module_->Find("XXXX", 10));
}

// Resources named by text (as menus are) are found by name, ignoring case, and do not count
// among the numbered ones.
TEST_P(PeModuleTest, NamedResourcesAreFoundByName) {
  pf::ResourceData named = module_->FindNamed("UNIT", "named_blob");
  ASSERT_TRUE(named);
  ASSERT_EQ(named.size, 4u);
  EXPECT_EQ(named.data[0], 7);
  EXPECT_EQ(named.data[2], 8);
  EXPECT_TRUE(module_->FindNamed("unit", "NAMED_BLOB"));
  EXPECT_FALSE(module_->FindNamed("UNIT", "OTHER"));
  EXPECT_FALSE(module_->FindNamed("WPNN", "NAMED_BLOB"));
}

TEST_P(PeModuleTest, StringTablesGiveWindows1252) {
  struct Case {
    int id;
    bool found;
    const char* text;
  } cases[] = {
      {100, true, "First"},
      {101, false, ""},  // an empty string counts as missing
      {102, false, ""},
      {115, true, "Last of its block"},
      {116, true, "Next block"},
      {200, true,
       "Caf\xE9 ^0 \x96 \x93quoted\x94 \x80"
       "5"},
      {201, true, "??"},  // characters the 8-bit set lacks
      {99, false, ""},
      {65535, false, ""},
      {-1, false, ""},
  };
  for (const Case& c : cases) {
    std::string s = "untouched";
    EXPECT_EQ(module_->LoadString(c.id, &s), c.found) << c.id;
    EXPECT_EQ(s, c.found ? c.text : "untouched") << c.id;
  }
}

INSTANTIATE_TEST_SUITE_P(BothImageKinds, PeModuleTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pe32" : "Pe32Plus"; });

TEST(PeModule, ProgramModuleHoldsItsTextsAndSounds) {
  std::string error;
  auto m = pf::PeModule::FromFile(kProgramModule, &error);
  ASSERT_TRUE(m) << error;
  std::string s;
  ASSERT_TRUE(m->LoadString(6571, &s));
  EXPECT_EQ(s, "Blue");
  for (int id : {3009, 3016, 4901, 11000, 13071, 13616, 18199, 26041}) {
    pf::ResourceData wave = m->Find("WAVE", id);
    ASSERT_TRUE(wave) << id;
    ASSERT_GE(wave.size, 12u);
    EXPECT_EQ(std::memcmp(wave.data, "RIFF", 4), 0);
  }
}

TEST(PeModule, RefusesWhatIsNotAModule) {
  std::string error;
  EXPECT_FALSE(pf::PeModule::FromBytes({}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(pf::PeModule::FromBytes({'M', 'Z'}, &error));
  EXPECT_FALSE(pf::PeModule::FromFile(kTestModule + ".missing", &error));
  std::vector<std::uint8_t> text(4096, 'x');
  EXPECT_FALSE(pf::PeModule::FromBytes(text, &error));
}

// A module padded past any real size is refused before it is read, with the reason; one just
// under the limit still loads.
TEST(PeModule, AFileLargerThanAnyModuleIsRefusedUnread) {
  const std::string padded =
      (std::filesystem::temp_directory_path() / ("korvan_padded_" + std::to_string(::getpid()) + ".sce"))
          .string();
  std::filesystem::copy_file(kTestModule, padded, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(padded, std::uintmax_t(64) << 20);
  std::string error;
  EXPECT_TRUE(pf::PeModule::FromFile(padded, &error)) << error;
  std::filesystem::resize_file(padded, (std::uintmax_t(1) << 30) + 4096);  // sparse: costs nothing
  EXPECT_FALSE(pf::PeModule::FromFile(padded, &error));
  EXPECT_NE(error.find("larger than 64 MB"), std::string::npos) << error;
  EXPECT_NE(error.find(padded), std::string::npos) << error;
  std::filesystem::remove(padded);
}

// Every truncated copy either fails to load or, when the cut only removed trailing padding,
// loads with every lookup inside the bytes kept (the sanitizers watch the reads).
TEST(PeModule, TruncatedCopiesFailCleanly) {
  auto whole = ReadAll(kTestModule);
  ASSERT_FALSE(whole.empty());
  std::size_t resourceEnd = ResourceSection(whole).second;
  ASSERT_GT(resourceEnd, 0u);
  for (std::size_t n = 0; n < whole.size(); n += 3) {
    std::vector<std::uint8_t> part(whole.begin(), whole.begin() + n);
    auto m = pf::PeModule::FromBytes(part, nullptr);
    if (!m) continue;
    // Only the last resource bytes may go (a cut string or blob is caught at lookup).
    EXPECT_GE(n + 16, resourceEnd) << n;
    std::string s;
    m->LoadString(200, &s);
    for (int i = 0; i < m->Count("UNIT"); ++i) m->Nth("UNIT", i, nullptr);
  }
}

// A directory whose entries all point back at the root must not loop or blow up.
TEST(PeModule, SelfReferencingDirectoryIsBounded) {
  auto b = ReadAll(kTestModule);
  ASSERT_FALSE(b.empty());
  std::size_t root = ResourceSection(b).first;
  ASSERT_NE(root, 0u);
  // Make the first type's id directory the root itself: ids then lead to directories again.
  std::uint32_t self = 0x80000000u;
  std::memcpy(&b[root + 16 + 4], &self, 4);
  auto m = pf::PeModule::FromBytes(b, nullptr);
  if (m) {
    EXPECT_LE(m->Count("UNIT") + m->Count(6), 8);
  }
}

}  // namespace

// A section whose address range overlaps the resource section's (a fuzzer found it): the walk
// must stay within the section the directory lies in and within the file.
TEST(PeModule, OverlappingSectionsStayInsideTheFile) {
  auto bytes =
      ReadAll(std::string(KORVAN_SOURCE_DIR) + "/tests/platform/data/overlapping_sections.dll");
  ASSERT_FALSE(bytes.empty());
  auto m = pf::PeModule::FromBytes(bytes, nullptr);
  if (m) {
    std::string s;
    m->LoadString(9951, &s);
    for (int i = 0; i < m->Count("OOBB"); ++i) m->Nth("OOBB", i, nullptr);
  }
}
