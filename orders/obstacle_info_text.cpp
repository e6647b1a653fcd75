/*
 * Turns obstacle and minefield records into text rows without changing the records. The row
 * builders keep a running row counter: an entry pushed without advancing it shares its line with
 * the next one, which stands further right. The labour and self-destruct helpers supply the parts
 * that need arithmetic.
 */
#include "orders/obstacle_info_text.h"

#include <cmath>
#include <cstring>

#include "gamedata/support_records.h"
#include "orders/ordering_force.h"
#include "setup/seat.h"
#include "toolbox/texts.h"

namespace {

constexpr int OBSTACLE_DITCH = 0x01;
constexpr int OBSTACLE_BARRICADE = 0x02;
constexpr int OBSTACLE_WIRE_BIT = 0x04;
constexpr int kMinesBuried = 2, kMinesSurface = 5, kMinesScatterable = 7;

std::string T(int id) {
  return LoadTextString(id);
}

std::string Number(long n) {
  return std::to_string(n);
}

std::string Builder(int force) {
  char name[256] = {};
  ForceColourName(name, force);
  return name;
}

}  // namespace

// Work is counted at 10 to the squad minute, and the added 5 rounds the minutes to the nearest
// one. For 1530, h is 2, the rest is 330, and 335 / 10 is cut to 33. A zero part is left out, so
// no work left gives an empty string.
std::string ManualLabourText(float workLeft) {
  const long h = long(std::trunc(workLeft / 10.0f / 60.0f));
  const long m = long(std::trunc((workLeft - 600.0f * float(h) + 5.0f) / 10.0f));
  std::string out;
  if (h != 0) out += Number(h) + T(5642) + " ";
  if (m != 0) {
    if (h != 0) out += "+ ";
    out += Number(m) + T(5643);
  }
  return out;
}

std::string VehicleLabourText(float workLeft) {
  // Here 1 is a vehicle minute and fractions are dropped: 65.9 gives 1 hour and 5 minutes.
  const long h = long(std::trunc(workLeft / 60.0f));
  const long m = long(std::trunc(workLeft - 60.0f * float(h)));
  std::string out;
  if (h != 0) {
    out += Number(h) + T(5645) + " ";
    if (m != 0) out += "+ ";
  }
  if (m != 0) out += Number(m) + T(5646);
  return out;
}

std::string SelfDestructText(int minutes) {
  if (minutes == 0) return T(8583);
  // 1530 minutes split into 1 day, 1 hour and 30 minutes; add skips a zero part and puts a comma
  // only before a later one.
  const int d = minutes / 1440;
  const int h = (minutes - 1440 * d) / 60;
  const int m = minutes - 1440 * d - 60 * h;
  std::string parts;
  const auto add = [&](int n, int text) {
    if (n == 0) return;
    if (!parts.empty()) parts += ", ";
    parts += Number(n) + " " + T(text);
  };
  add(d, 5683);
  add(h, 5684);
  add(m, 15114);
  return T(5682) + " " + parts;
}

bool ObstacleBreached(const ObstacleRecord& o) {
  return o.state != 0;
}

std::string ObstacleTitle(const ObstacleRecord& o) {
  char name[17] = {};
  // Copies 16 bytes into a zeroed 17, so a name that fills the whole field is still terminated.
  std::memcpy(name, o.reserved48, 16);
  if (name[0] != '\0') return name;
  const bool wire = (o.typeBits & OBSTACLE_WIRE_BIT) != 0;
  std::string title;
  // With both bits set the ditch title wins. Wire is a suffix to either and a title only by
  // itself; with none of the three bits the title stays empty.
  if ((o.typeBits & OBSTACLE_DITCH) != 0) {
    title = T(5647);
  } else if ((o.typeBits & OBSTACLE_BARRICADE) != 0) {
    title = T(5648);
  } else if (wire) {
    return T(5649);
  }
  if (wire && !title.empty()) title += T(5650);
  return title;
}

std::vector<InfoRow> ObstacleInfoRows(const ObstacleRecord& o) {
  std::vector<InfoRow> rows;
  int row = 0;
  rows.push_back({T(5641), 10, row, true});
  rows.push_back({Builder(o.owner), 80, row++});
  rows.push_back({T(5601), 10, row, true});
  // The breached text goes on the heading's own line and ends the list, so crossing and work rows
  // are left out.
  if (ObstacleBreached(o)) {
    rows.push_back({T(5715), 170, row});
    return rows;
  }
  ++row;
  rows.push_back({Number(o.crossingTracked) + T(5602), 20, row++});
  rows.push_back({Number(o.crossingWheeled) + T(5603), 20, row++});
  rows.push_back({Number(o.crossingInfantry) + T(5604), 20, row++});
  rows.push_back({T(5714), 10, row++, true});
  if (o.personsCanWork != 0) {
    rows.push_back({T(5606) + " " + ManualLabourText(o.troopWorkLeft), 20, row++});
  }
  if (o.vehiclesCanWork != 0) {
    rows.push_back({T(5644) + " " + VehicleLabourText(o.vehicleWorkLeft), 20, row++});
  }
  if (o.lineChargeBreaches != 0) rows.push_back({T(5711), 20, row++});
  if (o.bridgeable != 0) rows.push_back({T(5712), 20, row++});
  return rows;
}

std::vector<InfoRow> MinefieldInfoRows(const MinefieldRecord& f) {
  std::vector<InfoRow> rows;
  int row = 0;
  std::string kind = T(5677) + " ";
  if (f.kind == kMinesBuried) kind += T(5678);
  if (f.kind == kMinesSurface) kind += T(5679);
  if (f.kind == kMinesScatterable) kind += T(5680);
  rows.push_back({kind, 10, row++});
  rows.push_back({T(5641) + " " + Builder(f.owner), 10, row});
  rows.push_back({T(5681) + " " + Number(f.spottingDistance) + " " + T(8046), 105, row++});
  const bool ownSide = g_umpireSeat != 0 || f.owner == g_orderingForce;
  // Other viewers get no row here, and the odds, if shown, move up into its place.
  if (ownSide) rows.push_back({SelfDestructText(f.selfDestructMinutes), 10, row++, false, 201});
  if (ownSide || f.kind == kMinesSurface || f.kind == kMinesScatterable) {
    rows.push_back({T(5686), 10, row++, false, 202});
    rows.push_back({Number(f.infantryEncounterPercent) + T(5687), 20, row, false, 203});
    rows.push_back({Number(f.otherEncounterPercent) + T(5688), 120, row++, false, 204});
  }
  return rows;
}
