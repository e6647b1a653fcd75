// Build-time generator of the program's unit and weapon data.
//
// Reads the tables of resources/data/ (display_order.txt, unit_types.txt, weapons.txt,
// aawp.txt, awpn.txt, and name_texts.txt with the names' text numbers) and writes one resource
// script: a 'UNIT' resource (114 words) per unit type 1001..2028, a 'WPNN' (65 words) per weapon
// 1001..1310, an 'AAWP' (16 words) per air-defence profile 1001..1036, an 'AWPN' (34 words) per
// artillery weapon 1001..1028, an 'ATUB' (2 words: the tube's minimum range and reach) per
// artillery weapon 1002..1028, and the string table of their names. Every id of the four ranges
// must have its row, and every rule the game relies on is checked here; a missing row or a
// violation stops the build with a message naming it.
//
// Usage: korvan_unitdata <data folder> <output .rc> [<display order .cpp>]
// With the third argument it also writes the reference lists' two display-order tables as a
// source file of the engine.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "soundgen/shot_sounds.h"

namespace {

constexpr int kUnitFirst = 1001, kUnitLast = 2028;
constexpr int kWeaponFirst = 1001, kWeaponLast = 1310;
constexpr int kAawpFirst = 1001, kAawpLast = 1036;
constexpr int kAwpnFirst = 1001, kAwpnLast = 1028;
constexpr int kUnitWords = 114, kWeaponWords = 65, kAawpWords = 16, kAwpnWords = 34;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "unitdata: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int ToInt(const std::string& where, const std::string& text) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') Fail(where, "not a number: '" + text + "'");
  if (v < -32768 || v > 2147483647L) Fail(where, "out of range: " + text);
  return static_cast<int>(v);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// ---- Display order: the nation of every id ----------------------------------------------------

struct DisplayOrder {
  std::map<int, std::string> unitNation, weaponNation;
  std::vector<int> unitOrder, weaponOrder;  // the ids in the order the lists show them
};

DisplayOrder ReadDisplayOrder(const std::string& path) {
  DisplayOrder d;
  std::istringstream in(ReadFile(path));
  std::string line, table, nation;
  int left = 0, lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string where = path + ":" + std::to_string(lineNo);
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "units" || first == "weapons") {
      if (left != 0) Fail(where, "previous group is short");
      table = first;
      continue;
    }
    if (first == "group") {
      if (left != 0) Fail(where, "previous group is short");
      std::string count;
      words >> nation >> count;
      left = ToInt(where, count);
      if (nation == "PSEUDO") nation = "XX";
      continue;
    }
    auto& map = table == "units" ? d.unitNation : d.weaponNation;
    auto& order = table == "units" ? d.unitOrder : d.weaponOrder;
    for (std::string item : Split(line, ',')) {
      std::istringstream t(item);
      std::string tok;
      if (!(t >> tok)) continue;
      int a, b;
      if (auto dash = tok.find('-'); dash != std::string::npos) {
        a = ToInt(where, tok.substr(0, dash));
        b = ToInt(where, tok.substr(dash + 1));
      } else {
        a = b = ToInt(where, tok);
      }
      int step = b >= a ? 1 : -1;
      for (int id = a;; id += step) {
        if (left-- <= 0) Fail(where, "group holds more ids than its count");
        if (!map.emplace(id, nation).second) Fail(where, "id listed twice: " + std::to_string(id));
        order.push_back(id);
        if (id == b) break;
      }
    }
  }
  if (left != 0) Fail(path, "last group is short");
  for (int id = kUnitFirst; id <= kUnitLast; ++id) {
    if (!d.unitNation.count(id)) Fail(path, "unit id missing: " + std::to_string(id));
  }
  for (int id = kWeaponFirst; id <= kWeaponLast; ++id) {
    if (!d.weaponNation.count(id)) Fail(path, "weapon id missing: " + std::to_string(id));
  }
  if (d.unitNation.size() != kUnitLast - kUnitFirst + 1 ||
      d.weaponNation.size() != kWeaponLast - kWeaponFirst + 1) {
    Fail(path, "ids outside the ranges");
  }
  return d;
}

// ---- Rows: `id NATION "name" key=value ...`; an indented line continues the row ------------

struct Row {
  std::string where;
  int id = 0;
  std::string nation;
  std::string name;
  std::string name2;
  std::vector<std::pair<std::string, std::string>> fields;
  std::set<std::string> used;

  const std::string* Get(const std::string& key) {
    for (auto& [k, v] : fields) {
      if (k == key) {
        used.insert(k);
        return &v;
      }
    }
    return nullptr;
  }
  int Int(const std::string& key, int fallback = 0) {
    const std::string* v = Get(key);
    return v ? ToInt(where + " " + key, *v) : fallback;
  }
  std::vector<int> Ints(const std::string& key, char sep) {
    std::vector<int> out;
    if (const std::string* v = Get(key)) {
      for (const std::string& p : Split(*v, sep)) out.push_back(ToInt(where + " " + key, p));
    }
    return out;
  }
  std::set<std::string> Tokens(const std::string& key) {
    std::set<std::string> out;
    if (const std::string* v = Get(key)) {
      for (const std::string& p : Split(*v, ',')) out.insert(p);
    }
    return out;
  }
  void CheckAllUsed() {
    for (auto& [k, v] : fields) {
      if (!used.count(k)) Fail(where, "unknown field '" + k + "'");
    }
  }
};

std::string Quoted(std::istringstream& in, const std::string& where) {
  char c;
  in >> std::ws;
  if (!in.get(c) || c != '"') Fail(where, "a quoted name is expected");
  std::string out;
  while (in.get(c) && c != '"') out += c;
  if (c != '"') Fail(where, "unterminated name");
  return out;
}

std::vector<Row> ReadRows(const std::string& path, int names) {
  std::vector<std::string> logical;
  std::vector<int> lineNos;
  std::istringstream in(ReadFile(path));
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if ((line[0] == ' ' || line[0] == '\t') && !logical.empty()) {
      // A list broken after a comma goes on without a blank.
      std::string rest = line.substr(line.find_first_not_of(" \t"));
      while (!logical.back().empty() &&
             (logical.back().back() == ' ' || logical.back().back() == '\r')) {
        logical.back().pop_back();
      }
      logical.back() += (logical.back().back() == ',' ? "" : " ") + rest;
    } else {
      logical.push_back(line);
      lineNos.push_back(lineNo);
    }
  }
  std::vector<Row> rows;
  for (size_t i = 0; i < logical.size(); ++i) {
    Row r;
    r.where = path + ":" + std::to_string(lineNos[i]);
    std::istringstream s(logical[i]);
    std::string id;
    s >> id >> r.nation;
    r.id = ToInt(r.where, id);
    r.where += " (id " + id + ")";
    r.name = Quoted(s, r.where);
    if (names == 2) r.name2 = Quoted(s, r.where);
    std::string kv;
    while (s >> kv) {
      auto eq = kv.find('=');
      if (eq == std::string::npos) Fail(r.where, "expected key=value, got '" + kv + "'");
      r.fields.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

int NationCode(const std::string& where, const std::string& n) {
  if (n.size() != 2 || n[0] < 'A' || n[0] > 'Z' || n[1] < 'A' || n[1] > 'Z') {
    Fail(where, "bad nation '" + n + "'");
  }
  return (n[0] - 64) * 100 + (n[1] - 64);
}

// ---- Name texts ----------------------------------------------------------------------------

// Texts 1000 + n name unit types and 4000 + n weapons and batteries. The unit range also holds
// fixed texts (map markers and the generic aircraft of air sorties), which no type name may take.
// A saved game keeps each unit's name number, so every name has its number for good in
// name_texts.txt: a name the rows use that the list lacks is numbered after the list, and the
// build stops (once every other rule is checked) until it is added there; a listed name no row
// uses still gets its text, for the games saved while a type had it.
struct NameTable {
  NameTable(const char* listKind, int textBase, int lastIndex, std::set<int> fixedIndexes)
      : kind(listKind), base(textBase), last(lastIndex), fixed(fixedIndexes) {}
  std::string kind;
  int base;
  int last;
  std::set<int> fixed;
  std::map<std::string, int> byName;
  std::map<int, std::string> texts;
  std::vector<std::string> unlisted;
  int next = 1;

  void Listed(const std::string& where, int index, const std::string& name) {
    if (index < 1 || index > last || fixed.count(index))
      Fail(where, "no name may take number " + std::to_string(index));
    if (texts.count(base + index)) Fail(where, "number " + std::to_string(index) + " given twice");
    if (!byName.emplace(name, index).second) Fail(where, "'" + name + "' listed twice");
    texts[base + index] = name;
    next = std::max(next, index + 1);
  }
  int IndexOf(const std::string& name) {
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    while (fixed.count(next)) ++next;
    int index = next++;
    byName[name] = index;
    texts[base + index] = name;
    unlisted.push_back(name);
    return index;
  }
  void CheckAllListed(const std::string& list) const {
    if (next - 1 > last) Fail(list, kind + " names run past number " + std::to_string(last));
    if (unlisted.empty()) return;
    std::string names;
    for (const std::string& n : unlisted) names += "\n  " + kind + " \"" + n + "\"";
    Fail(list, "names without a number; add them at the end of the " + kind + " list:" + names);
  }
};

// Reads name_texts.txt: `unit N "name"` and `weapon N "name"` lines.
void ReadNameTexts(const std::string& path, NameTable& units, NameTable& weapons) {
  std::istringstream in(ReadFile(path));
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string where = path + ":" + std::to_string(lineNo);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string kind, number;
    s >> kind >> number;
    NameTable* table = kind == "unit" ? &units : kind == "weapon" ? &weapons : nullptr;
    if (table == nullptr) Fail(where, "a line starts with 'unit' or 'weapon'");
    const int index = ToInt(where, number);
    const std::string name = Quoted(s, where);
    std::string rest;
    if (s >> rest) Fail(where, "unexpected '" + rest + "' after the name");
    table->Listed(where, index, name);
  }
}

// ---- Unit types ----------------------------------------------------------------------------

struct ClassWord {
  const char* token;
  int word;
};
constexpr ClassWord kClassWords[] = {
    {"tracked", 6},      {"wheeled", 7},     {"infantry", 8},    {"indirect", 9},
    {"tank", 10},        {"smoke", 11},      {"heli", 12},       {"uav", 13},
    {"ground", 14},      {"air", 15},        {"armourpref", 16}, {"fires", 17},
    {"atgm", 18},        {"carrier", 19},    {"support", 20},    {"recon", 21},
    {"team", 22},        {"engineer", 23},   {"artydir", 24},    {"laser", 25},
    {"opfor", 26},       {"ad", 27},         {"amphib", 28},     {"water", 29},
    {"nearwater", 30},   {"thermal", 40},    {"thermalair", 41}, {"adsystem", 79},
    {"needstower", 101}, {"transport", 103}, {"mineclear", 111}, {"nothostile", 112}};

struct UnitType {
  int id;
  bool authored;
  std::vector<int> w;  // the 114 words
};

void PutSlot(Row& r, std::vector<int>& w, int s) {
  const std::string key = "s" + std::to_string(s);
  const std::string* v = r.Get(key);
  if (v == nullptr) return;
  std::vector<std::string> parts = Split(*v, '/');
  if (parts.size() < 3 || parts.size() > 4) Fail(r.where, key + " is weapon/rounds/reload[/pt]");
  const int base = 42 + 5 * s;
  w[base] = ToInt(r.where, parts[0]);
  w[base + 1] = ToInt(r.where, parts[1]);
  w[base + 3] = ToInt(r.where, parts[2]);
  if (parts.size() == 4) {
    for (char c : parts[3]) {
      if (c == 'p')
        w[base + 2] = 1;  // may not fire while pinned
      else if (c == 't')
        w[base + 4] = 1;  // uses the thermal sight
      else
        Fail(r.where, key + ": unknown slot flag");
    }
  }
}

UnitType BuildUnit(Row& r, NameTable& names) {
  UnitType t{r.id, true, std::vector<int>(kUnitWords, 0)};
  std::vector<int>& w = t.w;
  w[0] = r.Int("prov");
  w[1] = NationCode(r.where, r.nation);
  w[2] = names.IndexOf(r.name);
  w[3] = r.Int("value");
  w[4] = r.Int("crew");
  w[5] = r.Int("carry");
  for (const std::string& tok : r.Tokens("class")) {
    bool known = false;
    for (const ClassWord& c : kClassWords) {
      if (tok == c.token) {
        w[c.word] = 1;
        known = true;
      }
    }
    if (!known) Fail(r.where, "unknown class token '" + tok + "'");
  }
  w[31] = r.Int("wspeed");
  w[32] = r.Int("wreck");
  w[33] = r.Int("adexp");
  w[34] = r.Int("vclass");
  std::vector<int> sym = r.Ints("sym", '/');
  if (sym.size() == 2) {
    w[35] = sym[0];
    w[36] = sym[1];
  } else if (!sym.empty()) {
    Fail(r.where, "sym is a/b");
  }
  w[37] = r.Int("halted");
  w[38] = r.Int("pinfire");
  w[39] = r.Int("speed");
  for (int s = 0; s < 5; ++s) PutSlot(r, w, s);
  std::vector<int> armour = r.Ints("armour", '/');
  if (!armour.empty() && armour.size() != 6)
    Fail(r.where, "armour is six values kf/ks/kr/cf/cs/cr");
  for (size_t a = 0; a < armour.size(); ++a) w[67 + a] = armour[a];
  w[73] = r.Int("size");
  w[74] = r.Int("split");
  w[75] = r.Int("photo");
  w[76] = r.Int("mag");
  w[77] = r.Int("awpn");
  w[78] = r.Int("related");
  std::vector<int> lock = r.Ints("lock", ',');  // interlock words 80..99 set, by word number
  for (int word : lock) {
    if (word < 80 || word > 99) Fail(r.where, "lock names words 80..99");
    w[word] = 1;
  }
  // Any land vehicle may be towed (an immobilised one behind a recovery vehicle).
  w[100] = r.Int("towable", w[6] || w[7] ? 1 : 0);
  w[102] = r.Int("cantow");
  w[104] = r.Int("len", 9999);
  w[105] = r.Int("wid", 9999);
  int kg = r.Int("kg", 999999);
  w[106] = kg & 0xFFFF;
  w[107] = (kg >> 16) & 0xFFFF;
  int tow = r.Int("tow");
  w[108] = tow & 0xFFFF;
  w[109] = (tow >> 16) & 0xFFFF;
  w[110] = r.Int("blade");
  w[113] = r.Int("year");
  r.CheckAllUsed();
  return t;
}

// ---- Weapons -------------------------------------------------------------------------------

constexpr ClassWord kWeaponFlags[] = {{"f4", 26},     {"f3", 27},    {"f2", 28},  {"f1", 29},
                                      {"f0", 30},     {"f15", 31},   {"f14", 32}, {"area", 33},
                                      {"nomove", 34}, {"fixed", 35}, {"ad", 36},  {"guided", 37},
                                      {"single", 38}};

struct Weapon {
  int id;
  bool authored;
  std::vector<int> w;
};

// The maximum range word: below 100 it counts kilometres. A row writes a long reach as whole
// kilometres ("24km"), any other as metres of at least 100, so that a short weapon's range can
// never be read as kilometres.
int MaxRangeWord(Row& r) {
  const std::string* v = r.Get("max");
  if (v == nullptr) Fail(r.where, "a weapon has a maximum range");
  if (v->size() > 2 && v->compare(v->size() - 2, 2, "km") == 0) {
    const int km = ToInt(r.where + " max", v->substr(0, v->size() - 2));
    if (km < 1 || km > 99) Fail(r.where, "a maximum range in kilometres is 1km .. 99km");
    return km;
  }
  const int metres = ToInt(r.where + " max", *v);
  if (metres < 100) {
    Fail(r.where,
         "a maximum range below 100 m would be read as kilometres: give at least 100 "
         "(metres), or write it as km for a long-range weapon");
  }
  return metres;
}

bool StartsWith(const std::string& name, const char* prefix) {
  return name.rfind(prefix, 0) == 0;
}

// The calibre in millimetres named in a weapon's name ("Gun 25mm Naval"), 0 when none.
int CalibreMm(const std::string& name) {
  for (size_t at = name.find("mm"); at != std::string::npos; at = name.find("mm", at + 1)) {
    size_t from = at;
    while (from > 0 && name[from - 1] >= '0' && name[from - 1] <= '9') --from;
    if (from < at) return std::atoi(name.substr(from, at - from).c_str());
  }
  return 0;
}

// The sound of a weapon's shot, by its kind: a guided missile's launch (the fire rule knows a
// missile by it), rockets, a tube laying area fire directly, else the kind its name begins with.
// 0 when the kind is not known.
int ShotSoundOfKind(const std::string& name, const std::vector<int>& w) {
  if (w[37] != 0) return SHOT_GUIDED_MISSILE;
  if (StartsWith(name, "Rocket") || StartsWith(name, "MRL") || StartsWith(name, "Line Charge"))
    return SHOT_ROCKET_SALVO;
  if (StartsWith(name, "Mine Dispenser")) return SHOT_GRENADE_LAUNCHER;  // canisters thrown out
  if (StartsWith(name, "Aircraft Bombs")) return SHOT_BOMB;
  if (w[33] != 0) {
    return name.find("Mortar") != std::string::npos ? SHOT_MORTAR_TUBE : SHOT_HOWITZER_TUBE;
  }
  static const struct {
    const char* prefix;
    int sound;
  } kKinds[] = {
      {"Sniper Rifle", SHOT_SNIPER_RIFLE},
      {"Pistol", SHOT_PISTOL},
      {"Shotgun", SHOT_SHOTGUN},
      {"SMG", SHOT_SUBMACHINE_GUN},
      {"Rifle", SHOT_RIFLE},
      {"Carbine", SHOT_RIFLE},
      {"HMG", SHOT_HEAVY_MACHINE_GUN},
      {"MG", SHOT_MACHINE_GUN},
      {"AA Fire Small Arms", SHOT_MACHINE_GUN},
      {"GL", SHOT_GRENADE_LAUNCHER},
      {"Flamethrower", SHOT_FLAMETHROWER},
      {"LAAW", SHOT_RECOILLESS},
      {"Bazooka", SHOT_RECOILLESS},
      {"RCL", SHOT_RECOILLESS},
      {"Thermobaric", SHOT_RECOILLESS},
      {"UAS Jammer", SHOT_JAMMER},
      {"Aircraft Cannon", SHOT_AIRCRAFT_CANNON},
      {"Helicopter Cannon", SHOT_AIRCRAFT_CANNON},
      {"AA Gun", SHOT_AA_GUN},
      {"Naval Gun", SHOT_NAVAL_GUN},
      {"Autocannon", SHOT_AUTOCANNON},
      {"Chain Gun", SHOT_AUTOCANNON},
      {"Cannon", SHOT_AUTOCANNON},
  };
  for (const auto& k : kKinds) {
    if (StartsWith(name, k.prefix)) return k.sound;
  }
  if (StartsWith(name, "Gun")) {
    if (name.find(" RCL") != std::string::npos) return SHOT_RECOILLESS;
    const int calibre = CalibreMm(name);
    if (calibre > 0 && calibre < 40) return SHOT_AUTOCANNON;
    return SHOT_TANK_GUN;
  }
  return 0;
}

// Every sound a weapon may name: the shot of a kind.
bool IsShotSound(int id) {
  return id == SHOT_GUIDED_MISSILE || (id >= SHOT_PISTOL && id <= SHOT_AIRCRAFT_CANNON);
}

Weapon BuildWeapon(Row& r, NameTable& names) {
  Weapon x{r.id, true, std::vector<int>(kWeaponWords, 0)};
  std::vector<int>& w = x.w;
  w[0] = r.Int("prov");
  w[1] = names.IndexOf(r.name);
  w[2] = r.Int("min");
  w[3] = MaxRangeWord(r);
  if (const std::string* rows = r.Get("rows")) {
    std::vector<std::string> list = Split(*rows, ',');
    if (list.size() > 6) Fail(r.where, "at most six range rows");
    for (size_t i = 0; i < list.size(); ++i) {
      std::vector<std::string> t = Split(list[i], '/');
      if (t.size() != 3) Fail(r.where, "a range row is range/hit/penetration");
      for (int k = 0; k < 3; ++k) w[4 + 3 * i + k] = ToInt(r.where, t[k]);
    }
  }
  w[22] = r.Int("w22");
  w[23] = NationCode(r.where, r.nation);
  w[24] = r.Int("mspeed");
  w[25] = r.Int("maxcas");
  for (const std::string& tok : r.Tokens("flags")) {
    bool known = false;
    for (const ClassWord& c : kWeaponFlags) {
      if (tok == c.token) {
        w[c.word] = 1;
        known = true;
      }
    }
    if (!known) Fail(r.where, "unknown weapon flag '" + tok + "'");
  }
  w[39] = r.Int("w39");
  w[41] = r.Int("note");
  w[43] = r.Int("aawp");
  w[44] = r.Int("ce");
  w[45] = r.Int("cover");
  w[46] = r.Int("town");
  w[47] = r.Int("same");
  w[48] = r.Int("fmove");
  w[49] = r.Int("tmove");
  // Every weapon has its picture: 3000 + its index unless the row names another.
  w[50] = r.Int("photo", 3000 + (r.id - 1000));
  w[51] = r.Int("inf");
  w[52] = r.Int("rps", 1);
  // A row may name its sound; else its kind gives it, so that a new weapon is heard too.
  w[53] = r.Int("sound", 0);
  std::vector<int> cas = r.Ints("cas", ',');
  if (cas.size() > 9) Fail(r.where, "at most nine casualty thresholds");
  for (size_t i = 0; i < cas.size(); ++i) w[54 + i] = cas[i];
  w[63] = r.Int("year");
  w[64] = r.Int("price");  // resupply price per 100 rounds
  if (w[64] < 0 || w[64] > 32767) Fail(r.where, "price is 0..32767 supply points per 100 rounds");
  r.CheckAllUsed();
  return x;
}

// Every weapon is heard: a row without a sound takes its kind's. The fire rule flies a shot with
// the missile's sound as a guided missile, so that sound goes with guided missiles and only them.
void GiveShotSound(const Row& r, std::vector<int>& w) {
  if (w[53] == 0) w[53] = ShotSoundOfKind(r.name, w);
  if (w[53] == 0) {
    Fail(r.where,
         "no shot sound for this kind of weapon: begin its name with its kind (see "
         "ShotSoundOfKind) or give sound=");
  }
  if (!IsShotSound(w[53])) Fail(r.where, "sound names no shot sound of the program");
  if ((w[37] != 0) != (w[53] == SHOT_GUIDED_MISSILE)) {
    Fail(r.where, "the missile sound 19005 goes exactly with guided missiles");
  }
}

int RangeMetres(int word) {
  return word < 100 ? word * 1000 : word;
}

// An indirect-fire type fires its missions and lays its salvos with the tube in its first slot:
// an area weapon that reaches as far and as near as its artillery weapon key's tube, with at
// least one salvo's rounds (rounds per tube, 'AWPN' word 10) for each element.
void CheckTubeInSlotZero(const std::string& where, const std::vector<int>& w,
                         const std::map<int, Weapon>& weapons, const std::vector<int>& awpn,
                         const std::vector<int>& tube) {
  const auto it = weapons.find(w[42]);
  if (w[42] == 0 || it == weapons.end() || !it->second.w[33]) {
    Fail(where, "an indirect-fire type carries its tube, an area weapon, in slot 0");
  }
  if (w[43] < awpn[10] || w[43] <= 0) Fail(where, "the tube in slot 0 carries a salvo's rounds");
  const std::vector<int>& x = it->second.w;
  if (x[2] != tube[0] || RangeMetres(x[3]) != RangeMetres(tube[1])) {
    Fail(where, "the tube in slot 0 reaches as far and as near as its awpn's tube");
  }
}

// ---- Output --------------------------------------------------------------------------------

std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out;
}

void WriteResource(std::ostream& out, int id, const char* type, const std::vector<int>& words) {
  out << id << " " << type << " {";
  for (size_t i = 0; i < words.size(); ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(words[i]) & 0xFFFFu);
    out << (i % 12 == 0 ? "\n  " : " ") << buf << (i + 1 < words.size() ? "," : "");
  }
  out << "\n}\n";
}

bool IsIn(int id, std::initializer_list<int> ids) {
  for (int x : ids) {
    if (x == id) return true;
  }
  return false;
}

// Symbol codes address the unit symbol sheets: thousands pick the column, the remainder the row.
// Rows 0..2 hold the posture, status and force-colour cells, so type symbols use rows 3..22; the
// first code's column is the left of a pair (the sheet shifts it one column with the facing), so
// both codes keep within columns 0..20. An attachment is drawn one row below its own code.
void CheckSymbolCode(const std::string& where, int code, bool attachment) {
  const int column = code / 1000, row = code % 1000;
  if (code < 0 || column > 20 || row < 3 || row > (attachment ? 21 : 22)) {
    Fail(where, "symbol code " + std::to_string(code) + " lies outside the symbol sheet");
  }
}

// The reference lists show a record as one line of at most 63 characters: the nation prefix, the
// name, " P" and the persons of a foot unit, and " [year]" for a year before 1946.
void CheckListLine(const std::string& where, const std::string& nation, const std::string& name,
                   int persons, int year, bool pseudo) {
  size_t length = (pseudo ? 2 : nation == "AU" || nation == "NZ" ? 6 : 3) + name.size();
  if (persons >= 0) length += 2 + std::to_string(persons).size();
  if (year > 0 && year < 1946) length += 2 + std::to_string(year).size() + 1;
  if (length > 63) Fail(where, "the list line of this row is longer than 63 characters");
}

// A weapon's range rows rise, stay within one signed word (-1 reaches 32500 m) and give hit
// percentages a roll can meet. The hit chance is read between rows and is 0 beyond the last, so
// rows reach the maximum range (or 32500 m, the farthest a row holds), and a weapon that has
// rows has two at least: one alone gives a chance only at that very range.
void CheckRangeRows(const std::string& where, const std::vector<int>& w, int maxMetres) {
  int last = 0, count = 0;
  for (int row = 0; row < 6; ++row) {
    const int range = w[4 + 3 * row], hit = w[5 + 3 * row], pen = w[6 + 3 * row];
    if (range == 0 && hit == 0 && pen == 0) continue;
    const int metres = range < 0 ? 32500 : range;
    if (range < -1 || range > 32767 || metres <= last) Fail(where, "range rows must rise");
    if (hit < 0 || hit > 100 || pen < 0 || pen > 32767) Fail(where, "hit % or penetration");
    last = metres;
    ++count;
  }
  if (count == 1) Fail(where, "a single range row gives a chance only at that very range");
  if (count > 0 && last < std::min(maxMetres, 32500)) {
    Fail(where, "the range rows stop short of the maximum range");
  }
}

// Rows that differ only by their name are a copy mistake.
template <typename Map>
void CheckNoNameOnlyCopies(const Map& rows, int nameWord, const char* what) {
  std::map<std::vector<int>, int> seen;
  for (auto& [id, row] : rows) {
    if (!row.authored) continue;
    std::vector<int> key = row.w;
    key[nameWord] = 0;
    if (auto [it, fresh] = seen.emplace(key, id); !fresh) {
      Fail(what, std::to_string(id) + " repeats " + std::to_string(it->second) + " but for the name");
    }
  }
}

// The two display-order tables of the reference lists, as a source of the engine: entry 0 of
// the unit table is the registration marker kind 3.
void WriteDisplayOrder(const std::string& path, const DisplayOrder& order) {
  std::ofstream out(path, std::ios::binary);
  if (!out) Fail(path, "cannot be written");
  out << "// Generated from resources/data/display_order.txt by the unit data generator. Do not "
         "edit.\n#include \"reports/unit_lists.h\"\n\n";
  auto table = [&out](const char* name, const char* size, std::vector<int> ids) {
    out << "const int16_t " << name << "[" << size << "] = {";
    for (size_t i = 0; i < ids.size(); ++i) out << (i % 12 == 0 ? "\n   " : "") << " " << ids[i] << ",";
    out << "\n};\n";
  };
  std::vector<int> units{3};
  units.insert(units.end(), order.unitOrder.begin(), order.unitOrder.end());
  table("UNIT_DISPLAY_ORDER", "UNIT_DISPLAY_ORDER_SIZE", units);
  table("WEAPON_DISPLAY_ORDER", "WEAPON_DISPLAY_ORDER_SIZE", order.weaponOrder);
  if (!out) Fail(path, "write failed");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: korvan_unitdata <data folder> <output .rc> [<display order .cpp>]\n");
    return 2;
  }
  const std::string dir = argv[1];
  DisplayOrder order = ReadDisplayOrder(dir + "/display_order.txt");

  // Unit names below the program's own texts from 3001, weapon names below those from 4901.
  NameTable unitNames("unit", 1000, 1999, {36, 47, 51, 64, 65, 693, 799});
  NameTable weaponNames("weapon", 4000, 899, {});
  const std::string nameList = dir + "/name_texts.txt";
  ReadNameTexts(nameList, unitNames, weaponNames);

  // Weapons first: unit rows are checked against them.
  std::map<int, Weapon> weapons;
  for (Row& r : ReadRows(dir + "/weapons.txt", 1)) {
    if (r.id < kWeaponFirst || r.id > kWeaponLast) Fail(r.where, "weapon id out of range");
    if (weapons.count(r.id)) Fail(r.where, "weapon defined twice");
    if (order.weaponNation.at(r.id) != r.nation) {
      Fail(r.where, "nation must be " + order.weaponNation.at(r.id) + " (display order)");
    }
    Weapon x = BuildWeapon(r, weaponNames);
    CheckListLine(r.where, r.nation, r.name, -1, x.w[63], false);
    const int maxMetres = RangeMetres(x.w[3]);
    CheckRangeRows(r.where, x.w, maxMetres);
    if (x.w[3] <= 0 || x.w[2] < 0 || x.w[2] >= maxMetres) Fail(r.where, "min and max range");
    // Single-shot fire is the sniper's aimed shot: only sniper rifles have it, and all of them.
    const bool sniperRifle = r.name.rfind("Sniper Rifle", 0) == 0;
    if ((x.w[38] != 0) != sniperRifle) Fail(r.where, "'single' goes exactly with sniper rifles");
    GiveShotSound(r, x.w);
    weapons.emplace(r.id, x);
  }
  // The game lists and loads every id of the range: a missing row is an error, never a blank.
  for (int id = kWeaponFirst; id <= kWeaponLast; ++id) {
    if (!weapons.count(id)) Fail("weapons.txt", "weapon " + std::to_string(id) + " is missing");
  }

  // Air-defence profiles: all 36 are authored.
  std::map<int, std::vector<int>> aawp;
  for (Row& r : ReadRows(dir + "/aawp.txt", 1)) {
    if (r.id < kAawpFirst || r.id > kAawpLast || aawp.count(r.id))
      Fail(r.where, "bad or repeated id");
    std::vector<int> w(kAawpWords, 0);
    w[0] = r.id;
    w[1] = r.Int("min");
    w[2] = r.Int("max");
    std::vector<int> bands = r.Ints("bands", '/');
    if (bands.size() != 8) Fail(r.where, "bands is eight hit percentages");
    for (int b = 0; b < 8; ++b) w[3 + b] = bands[b];
    w[11] = r.Int("vsfixed");
    w[12] = r.Int("kill");
    w[13] = r.Int("w13");
    w[14] = r.Int("guided");
    w[15] = r.Int("w15");
    if (w[14] != 0 && w[14] != 1) Fail(r.where, "guided is 1 for a missile, 0 for a gun");
    if (w[13] < 0 || w[13] > 3) Fail(r.where, "w13 is a row 0..3 of the aircraft hit thresholds");
    for (int b = 0; b < 8; ++b) {
      if (w[3 + b] < 0 || w[3 + b] > 100) Fail(r.where, "band hit % is 0..100");
    }
    r.CheckAllUsed();
    aawp[r.id] = w;
  }
  for (int id = kAawpFirst; id <= kAawpLast; ++id) {
    if (!aawp.count(id)) Fail("aawp.txt", "profile missing: " + std::to_string(id));
  }
  {
    std::map<std::vector<int>, int> seen;
    for (auto& [id, w] : aawp) {
      std::vector<int> key(w.begin() + 1, w.end());
      if (auto [it, fresh] = seen.emplace(key, id); !fresh) {
        Fail("aawp.txt", std::to_string(id) + " repeats " + std::to_string(it->second));
      }
    }
  }

  // Artillery weapons: words 2..33 as given, the two names as texts; the tube's range, which
  // an on-map battery's new targets must lie within, goes to its own resource.
  std::map<int, std::vector<int>> awpn;
  std::map<int, std::vector<int>> atub;
  for (Row& r : ReadRows(dir + "/awpn.txt", 2)) {
    if (r.id < kAwpnFirst || r.id > kAwpnLast || awpn.count(r.id))
      Fail(r.where, "bad or repeated id");
    std::vector<int> w(kAwpnWords, 0);
    w[0] = weaponNames.IndexOf(r.name);
    w[1] = weaponNames.IndexOf(r.name2);
    std::vector<int> words = r.Ints("words", ',');
    if (words.size() != kAwpnWords - 2) Fail(r.where, "words holds words 2..33");
    for (int i = 0; i < kAwpnWords - 2; ++i) w[2 + i] = words[i];
    std::vector<int> tube = r.Ints("tube", '/');
    if (r.id == kAwpnFirst) {
      if (!tube.empty()) Fail(r.where, "the rocket pod fires no missions of its own: no tube");
    } else {
      if (tube.size() != 2) Fail(r.where, "tube holds the minimum range and reach in metres");
      const int minimum = tube[0], reach = tube[1];
      if (minimum < 0 || minimum >= reach) Fail(r.where, "the tube's minimum lies below its reach");
      if (reach > 32767 && reach % 1000 != 0) Fail(r.where, "a reach above 32767 m is whole km");
      // A range word below 100 counts kilometres, as the weapons' maximum ranges do.
      if (reach < 100) Fail(r.where, "the tube's reach is at least 100 m");
      atub[r.id] = {minimum, reach > 32767 ? reach / 1000 : reach};
    }
    r.CheckAllUsed();
    awpn[r.id] = w;
  }
  for (int id = kAwpnFirst; id <= kAwpnLast; ++id) {
    if (!awpn.count(id)) Fail("awpn.txt", "artillery weapon missing: " + std::to_string(id));
  }

  // Unit types.
  std::map<int, UnitType> units;
  for (Row& r : ReadRows(dir + "/unit_types.txt", 1)) {
    if (r.id < kUnitFirst || r.id > kUnitLast) Fail(r.where, "unit id out of range");
    if (units.count(r.id)) Fail(r.where, "unit type defined twice");
    if (order.unitNation.at(r.id) != r.nation) {
      Fail(r.where, "nation must be " + order.unitNation.at(r.id) + " (display order)");
    }
    UnitType t = BuildUnit(r, unitNames);
    const std::vector<int>& w = t.w;
    CheckListLine(r.where, r.nation, r.name, w[22] ? w[4] : -1, w[113],
                  IsIn(r.id, {1256, 1257, 1258, 1491}));
    const bool attachment = IsIn(r.id, {1256, 1257, 1258, 1277, 1280, 1487});
    CheckSymbolCode(r.where, w[35], attachment);
    CheckSymbolCode(r.where, w[36], attachment);
    if (w[39] < 0 || w[39] > 1000 || w[31] < 0 || w[31] > 200) Fail(r.where, "speed in km/h");
    if (w[4] < 0 || w[5] < 0 || w[3] < 0) Fail(r.where, "crew, carry and value are not negative");
    if (w[33] < 0 || w[33] > 100) Fail(r.where, "adexp is a percentage");
    if (w[113] != 0 && (w[113] < 1900 || w[113] > 2030)) Fail(r.where, "year is 0 or 1900..2030");
    for (int a = 67; a <= 72; ++a) {
      if (w[a] < 0) Fail(r.where, "armour is not negative");
    }
    // Cross-references and the rules the simulation relies on.
    bool fires = false;
    for (int s = 0; s < 5; ++s) {
      int weapon = w[42 + 5 * s];
      if (weapon == 0) continue;
      fires = true;
      auto it = weapons.find(weapon);
      if (it == weapons.end() || !it->second.authored) {
        Fail(r.where, "slot " + std::to_string(s) + " names no authored weapon");
      }
      const std::vector<int>& x = it->second.w;
      if (x[38] && !w[21]) Fail(r.where, "a sniper rifle's carrier is a recon type");
      // The warhead swap of the opposing force looks at slot 0 of its anti-tank missile types.
      if (IsIn(weapon, {1021, 1046, 1027, 1047, 1020, 1048, 1049, 1050, 1058, 1059, 1060, 1061}) &&
          (s != 0 || !w[26] || !w[18])) {
        Fail(r.where, "swappable missiles sit in slot 0 of OPFOR ATGM types");
      }
      // Rockets an artillery unit fires as a fire mission.
      if (IsIn(weapon, {1042, 1161, 1159, 1160}) && (s != 0 || !w[9])) {
        Fail(r.where, "fire-mission rockets sit in slot 0 of indirect-fire types");
      }
      if ((weapon == 1079 && s != 0) || (weapon == 1080 && s != 1)) {
        Fail(r.where, "the shared launcher fires 1079 from slot 0 and 1080 from slot 1");
      }
      if (x[36] && !w[27]) Fail(r.where, "air-defence weapons need the 'ad' class");
    }
    if ((w[42] == 1079) != (w[47] == 1080)) Fail(r.where, "1079 and 1080 come together");
    bool air = w[15] != 0;
    if ((w[12] || w[13]) && !air) Fail(r.where, "helicopters and UAVs carry the air class");
    if (!air && !w[14]) Fail(r.where, "ground types carry the ground class");
    if (fires && !w[17]) Fail(r.where, "a type with weapons fires or observes (class 'fires')");
    if ((w[22] != 0) != (w[8] != 0)) Fail(r.where, "'team' goes exactly with 'infantry'");
    // The recon class hides a halted unit at 50 m, lets it see out to 1500 m and set up anywhere:
    // the rules give it to recon and sniper teams on foot, never to a vehicle.
    if (w[21] && !w[22]) Fail(r.where, "'recon' is the class of dismounted recon and sniper teams");
    if (!((w[34] >= 0 && w[34] <= 5) || w[34] == 99)) Fail(r.where, "vclass is 0..5 or 99");
    if (w[9]) {
      if (w[77] < 1002 || w[77] > kAwpnLast) Fail(r.where, "indirect fire names an awpn 1002..1028");
      CheckTubeInSlotZero(r.where, w, weapons, awpn.at(w[77]), atub.at(w[77]));
    } else if (w[77] != 0) {
      Fail(r.where, "only indirect-fire types name an awpn");
    }
    units.emplace(r.id, t);
  }
  for (int id = kUnitFirst; id <= kUnitLast; ++id) {
    if (!units.count(id)) Fail("unit_types.txt", "unit type " + std::to_string(id) + " is missing");
  }

  // Weapons' own references.
  for (auto& [id, x] : weapons) {
    int a = x.w[43];
    if (a < 0 || a > 36) Fail("weapons.txt", "weapon " + std::to_string(id) + ": aawp is 0..36");
    // An air-defence weapon names its profile; so does every other weapon that fires at
    // aircraft, and a weapon without one never does.
    bool adWeapon = x.w[36] != 0;
    if (adWeapon && a == 0) {
      Fail("weapons.txt", "weapon " + std::to_string(id) + ": 'ad' goes with an aawp profile");
    }
    // A missile links a missile profile and a gun a gun profile.
    if (a != 0 && (x.w[37] != 0) != (aawp.at(1000 + a)[14] != 0)) {
      Fail("weapons.txt", "weapon " + std::to_string(id) + ": guided goes with a guided profile");
    }
  }
  CheckNoNameOnlyCopies(weapons, 1, "weapons.txt");
  CheckNoNameOnlyCopies(units, 2, "unit_types.txt");

  // Every id the game treats specially must be authored.
  const std::initializer_list<int> specialUnits = {
      1001, 1222, 1226, 1246, 1256, 1257, 1258, 1277, 1280, 1333, 1335, 1363,
      1364, 1365, 1366, 1369, 1371, 1372, 1396, 1397, 1398, 1455, 1456, 1485,
      1486, 1487, 1489, 1490, 1491, 1492, 1493, 1507, 1508, 1524, 1529, 1533,
      1538, 1546, 1548, 1632, 1724, 1993, 2000, 2016, 1153, 1154, 1233, 1539, 1540,
      1541, 1542, 1543, 1544, 1545, 1549, 1550, 1551, 1552, 1553, 1289, 1523, 1359,
      1056, 1134, 1600, 1674, 1675, 1100, 1401, 1417, 1432};
  for (int id : specialUnits) {
    if (!units.at(id).authored)
      Fail("unit_types.txt", "type " + std::to_string(id) + " must be authored");
  }
  const std::initializer_list<int> specialWeapons = {
      1001, 1012, 1013, 1015, 1016, 1017, 1020, 1021, 1026, 1027, 1032, 1042,
      1046, 1047, 1048, 1049, 1050, 1058, 1059, 1060, 1061, 1063, 1064, 1069,
      1075, 1079, 1080, 1100, 1107, 1113, 1125, 1126, 1135, 1138, 1158, 1159,
      1160, 1161, 1162, 1163, 1167, 1170, 1175, 1176, 1182, 1184, 1186, 1197};
  for (int id : specialWeapons) {
    if (!weapons.at(id).authored)
      Fail("weapons.txt", "weapon " + std::to_string(id) + " must be authored");
  }
  for (int id = 1539; id <= 1545; ++id) {
    if (!units.at(id).w[29]) Fail("unit_types.txt", "ship " + std::to_string(id) + " is watercraft");
  }
  for (int id = 1549; id <= 1553; ++id) {
    if (units.at(id).w[32] != 99) {
      Fail("unit_types.txt", "aircraft wreck " + std::to_string(id) + " has wreck kind 99");
    }
  }
  for (auto& [id, t] : units) {
    if (t.w[32] == 99 && (id < 1549 || id > 1553)) {
      Fail("unit_types.txt", "wreck kind 99 marks the aircraft wrecks only: " + std::to_string(id));
    }
  }
  // The radar sights and the ground radar are shown through the thermal-sight line.
  for (int id : {1056, 1134, 1600, 1674, 1675, 1100}) {
    if (!units.at(id).w[40]) Fail("unit_types.txt", "radar type " + std::to_string(id) + " needs 'thermal'");
  }
  for (int id : {1222, 1226}) {
    if (!units.at(id).w[29] && !units.at(id).w[28]) {
      Fail("unit_types.txt", "air-cushion craft " + std::to_string(id) + " is amphibious");
    }
  }
  for (int id : {1371, 1372, 1398, 1485, 1489, 1490}) {
    bool dispenses = false;
    for (int s = 0; s < 5; ++s) dispenses |= IsIn(units.at(id).w[42 + 5 * s], {1162, 1163});
    if (!dispenses)
      Fail("unit_types.txt", "mine dispenser " + std::to_string(id) + " carries 1162 or 1163");
  }

  unitNames.CheckAllListed(nameList);
  weaponNames.CheckAllListed(nameList);

  std::ofstream out(argv[2], std::ios::binary);
  if (!out) Fail(argv[2], "cannot be written");
  out << "#pragma code_page(65001)\n// Generated from resources/data by the unit data generator. "
         "Do not edit.\n\n";
  out << "STRINGTABLE\nBEGIN\n";
  std::map<int, std::string> texts = unitNames.texts;
  // Fixed texts of the unit name range.
  texts[1036] = "Minefield";
  texts[1047] = "Flag";
  texts[1051] = "Entrenchment";
  texts[1064] = "Target Registration Point";
  texts[1065] = "Aircraft";
  texts[1693] = "Aircraft";
  texts[1799] = "Aircraft WW2";
  for (auto& [id, text] : weaponNames.texts) texts[id] = text;
  for (auto& [id, text] : texts) out << "  " << id << " \"" << Escaped(text) << "\"\n";
  out << "END\n\n";
  for (auto& [id, t] : units) WriteResource(out, id, "UNIT", t.w);
  for (auto& [id, x] : weapons) WriteResource(out, id, "WPNN", x.w);
  for (auto& [id, w] : aawp) WriteResource(out, id, "AAWP", w);
  for (auto& [id, w] : awpn) WriteResource(out, id, "AWPN", w);
  for (auto& [id, w] : atub) WriteResource(out, id, "ATUB", w);
  if (!out) Fail(argv[2], "write failed");
  if (argc == 4) WriteDisplayOrder(argv[3], order);
  return 0;
}
