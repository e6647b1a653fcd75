#include "platform/ui/font.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

#include "platform/cp1252.h"

namespace pf {

namespace {

constexpr char kFontPackage[] = "fonts-liberation2";
constexpr int kDefaultHeight = 12;
constexpr int kMaxHeight = 400;  // no screen needs more; keeps glyph buffers bounded

enum class Family { kSans, kSerif, kMono };

const char* FamilyName(Family f) {
  switch (f) {
    case Family::kSerif:
      return "Liberation Serif";
    case Family::kMono:
      return "Liberation Mono";
    case Family::kSans:
      break;
  }
  return "Liberation Sans";
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

struct FaceChoice {
  Family family;
  bool forceBold;
};

FaceChoice ChooseFace(std::string_view face) {
  const std::string name = Lower(face);
  if (name == "times new roman bold") return {Family::kSerif, true};
  if (name == "times new roman") return {Family::kSerif, false};
  if (name == "courier new") return {Family::kMono, false};
  return {Family::kSans, false};
}

FT_Library Library(std::string* error) {
  // Made once and kept for the life of the process: glyph caches of every font live in it.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  if (!library && error) *error = "The font renderer could not be started.";
  return library;
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string MissingFontMessage(Family family, bool bold, bool italic) {
  std::string style = bold ? (italic ? " Bold Italic" : " Bold") : (italic ? " Italic" : "");
  return std::string("The font \"") + FamilyName(family) + style +
         "\" was not found: install the Debian package " + kFontPackage + ".";
}

// fontconfig is started on first use and shut down at exit, leaving nothing allocated.
bool InitFontconfig() {
  static const bool ready = [] {
    if (!FcInit()) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  return ready;
}

// Where the font package puts its files. Asking fontconfig first costs a read of its whole
// configuration and font cache, a good part of the time before the first window shows. A
// fontconfig configuration named in the environment is the user's own choice of fonts, and is
// asked instead.
std::string PackagedFontFile(Family family, bool bold, bool italic) {
  if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH")) return {};
  const char* name = family == Family::kSerif  ? "Serif"
                     : family == Family::kMono ? "Mono"
                                               : "Sans";
  const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
  std::string path = std::string("/usr/share/fonts/truetype/liberation2/Liberation") + name + "-" +
                     style + ".ttf";
  return ::access(path.c_str(), R_OK) == 0 ? path : std::string();
}

// The file of a Liberation font: the package's own, else found through fontconfig; empty when
// it is not installed.
std::string FindFontFile(Family family, bool bold, bool italic) {
  static std::map<std::tuple<Family, bool, bool>, std::string> found;
  const auto key = std::make_tuple(family, bold, italic);
  if (auto it = found.find(key); it != found.end()) return it->second;

  std::string path = PackagedFontFile(family, bold, italic);
  if (path.empty() && InitFontconfig()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyName(family)));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
      FcChar8* matchedFamily = nullptr;
      FcChar8* file = nullptr;
      int weight = 0;
      int slant = 0;
      // fontconfig always offers something; only the real family in the asked style will do.
      if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
          FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
          FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
          FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch &&
          Lower(reinterpret_cast<const char*>(matchedFamily)) == Lower(FamilyName(family)) &&
          (weight >= FC_WEIGHT_DEMIBOLD) == bold && (slant != FC_SLANT_ROMAN) == italic) {
        path = reinterpret_cast<const char*>(file);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  found[key] = path;
  return path;
}

int ScaleRound(long units, int ppem, int unitsPerEm) {
  const long long v = static_cast<long long>(units) * ppem;
  const long long half = unitsPerEm / 2;
  return static_cast<int>(v >= 0 ? (v + half) / unitsPerEm : -((-v + half) / unitsPerEm));
}

}  // namespace

struct FontCore {
  FT_Face face = nullptr;
  FontMetrics metrics;
  std::array<std::unique_ptr<Glyph>, 256> glyphs;

  ~FontCore() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

// The average character width in font units, as older fonts recorded it: the advances of the
// lower-case letters and the space weighted by how often they occur in English text. Newer font
// files average over every glyph instead, which makes text look wider than it measures; the
// weighted form gives what the program's layouts were made with.
long AverageWidthUnits(FT_Face face, const TT_OS2* os2) {
  static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                       56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  long sum = 0;
  for (int k = 0; k < 27; ++k) {
    const FT_ULong code = k < 26 ? FT_ULong('a' + k) : FT_ULong(' ');
    const FT_UInt index = FT_Get_Char_Index(face, code);
    FT_Fixed advance = 0;
    if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) {
      return os2->xAvgCharWidth;
    }
    sum += long(advance) * kWeights[k];
  }
  return sum / 1000;
}

// The em size is chosen as a desktop system does for a positive height: the size whose
// scaled ascent and descent add up to exactly the cell height asked for.
bool SizeFace(FontCore& core, int cellHeight, std::string* error) {
  FT_Face face = core.face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  const int upem = face->units_per_EM;
  if (!os2 || !hhea || upem <= 0 || os2->usWinAscent + os2->usWinDescent <= 0) {
    SetError(error, "The font file lacks the tables that give its metrics.");
    return false;
  }
  const int winAscent = os2->usWinAscent;
  const int winDescent = os2->usWinDescent;
  const double estimate = double(cellHeight) * upem / (winAscent + winDescent);

  int ppem = std::max(1, int(std::lround(estimate)));
  int ascent = ScaleRound(winAscent, ppem, upem);
  int descent = cellHeight - ascent;
  double bestDistance = 1e9;
  for (int p = std::max(1, int(estimate) - 1); p <= int(estimate) + 2; ++p) {
    const int a = ScaleRound(winAscent, p, upem);
    const int d = ScaleRound(winDescent, p, upem);
    if (a + d == cellHeight && std::abs(p - estimate) < bestDistance) {
      bestDistance = std::abs(p - estimate);
      ppem = p;
      ascent = a;
      descent = d;
    }
  }
  if (descent < 0) {
    ascent = cellHeight;
    descent = 0;
  }
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)) != 0) {
    SetError(error, "The font cannot be scaled to " + std::to_string(cellHeight) + " pixels.");
    return false;
  }

  FontMetrics& m = core.metrics;
  m.height = cellHeight;
  m.ascent = ascent;
  m.descent = descent;
  m.internalLeading = std::max(0, cellHeight - ppem);
  const int hheaHeight = hhea->Ascender - hhea->Descender;
  m.externalLeading =
      std::max(0, ScaleRound(hhea->Line_Gap - ((winAscent + winDescent) - hheaHeight), ppem, upem));
  m.averageCharWidth = std::max(1, ScaleRound(AverageWidthUnits(face, os2), ppem, upem));
  m.maxCharWidth = std::max(1, ScaleRound(hhea->advance_Width_Max, ppem, upem));
  int position = 1;
  int thickness = 1;
  if (post) {
    thickness = std::max(1, ScaleRound(post->underlineThickness, ppem, upem));
    position = std::max(1, ScaleRound(-post->underlinePosition, ppem, upem) - thickness / 2);
  }
  // Keep the underline inside the cell.
  thickness = std::max(1, std::min(thickness, descent));
  position = std::max(0, std::min(position, descent - thickness));
  m.underlinePosition = position;
  m.underlineThickness = thickness;
  return true;
}

std::shared_ptr<FontCore> CoreFor(const std::string& path, int cellHeight, std::string* error) {
  // Few (file, size) pairs are ever used; keeping them all makes fonts cheap to make again.
  static std::map<std::pair<std::string, int>, std::shared_ptr<FontCore>> cores;
  const auto key = std::make_pair(path, cellHeight);
  if (auto it = cores.find(key); it != cores.end()) return it->second;

  FT_Library library = Library(error);
  if (!library) return nullptr;
  auto core = std::make_shared<FontCore>();
  if (FT_New_Face(library, path.c_str(), 0, &core->face) != 0) {
    core->face = nullptr;
    SetError(error, "The font file " + path + " cannot be read: reinstall the Debian package " +
                        kFontPackage + ".");
    return nullptr;
  }
  if (!SizeFace(*core, cellHeight, error)) return nullptr;
  cores[key] = core;
  return core;
}

void RenderGlyph(FT_Face face, unsigned char c, Glyph& g) {
  FT_UInt index = FT_Get_Char_Index(face, Cp1252ToUnicode(c));
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0 &&
      (index == 0 || FT_Load_Glyph(face, 0, FT_LOAD_TARGET_MONO) != 0)) {
    return;  // an empty glyph without advance
  }
  FT_GlyphSlot slot = face->glyph;
  g.advance = int((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.width == 0 || bm.rows == 0) return;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int(bm.width);
  g.height = int(bm.rows);
  g.bits.assign(std::size_t(g.width) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    std::uint8_t* bits = &g.bits[std::size_t(y) * g.width];
    for (int x = 0; x < g.width; ++x) bits[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    for (int x = 0; x < g.width;) {
      if (!bits[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < g.width && bits[x]) ++x;
      g.runs.push_back({y, start, x});
    }
  }
}

}  // namespace

Font::Font(FontRequest request, bool bold, std::shared_ptr<FontCore> core)
    : request_(std::move(request)), bold_(bold), core_(std::move(core)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Make(const FontRequest& request, std::string* error) {
  FontRequest r = request;
  if (r.height <= 0) r.height = kDefaultHeight;
  r.height = std::min(r.height, kMaxHeight);
  const FaceChoice choice = ChooseFace(r.face);
  const bool bold = choice.forceBold || r.weight >= 600;
  const std::string path = FindFontFile(choice.family, bold, r.italic);
  if (path.empty()) {
    SetError(error, MissingFontMessage(choice.family, bold, r.italic));
    return nullptr;
  }
  auto core = CoreFor(path, r.height, error);
  if (!core) return nullptr;
  return std::unique_ptr<Font>(new Font(std::move(r), bold, std::move(core)));
}

const FontMetrics& Font::Metrics() const {
  return core_->metrics;
}

const Glyph& Font::GlyphOf(unsigned char c) const {
  auto& slot = core_->glyphs[c];
  if (!slot) {
    slot = std::make_unique<Glyph>();
    RenderGlyph(core_->face, c, *slot);
  }
  return *slot;
}

int Font::StringWidth(std::string_view text) const {
  int width = 0;
  for (char c : text) width += GlyphOf(static_cast<unsigned char>(c)).advance;
  return width;
}

bool CheckFonts(std::string* error) {
  struct Needed {
    Family family;
    bool bold;
  };
  // Sans plain and bold (dialog items), Serif bold (dialog titles), Mono plain.
  constexpr Needed kNeeded[] = {{Family::kSans, false},
                                {Family::kSans, true},
                                {Family::kSerif, true},
                                {Family::kMono, false}};
  for (const Needed& n : kNeeded) {
    if (FindFontFile(n.family, n.bold, false).empty()) {
      SetError(error, MissingFontMessage(n.family, n.bold, false));
      return false;
    }
  }
  return true;
}

}  // namespace pf
