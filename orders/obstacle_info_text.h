// The rows of the obstacle and minefield information windows: what a player may know of a work,
// as the lines the windows show.
#pragma once

#include <string>
#include <vector>

struct ObstacleRecord;
struct MinefieldRecord;

struct InfoRow {
  std::string text;
  int h = 10;         // left edge in the window
  int row = 0;        // 0-based row, 20 pixels apart
  bool label = false; // a row label (drawn in green in the obstacle window)
  int id = 0;         // the item id, 0 for none
};

// "2 Squad Hours + 33 Squad Minutes" from manual work left (600 a squad hour).
std::string ManualLabourText(float workLeft);
// "1 Vehicle Hours + 5 Vehicle Minutes" from vehicle work left (60 a vehicle hour).
std::string VehicleLabourText(float workLeft);
// "Time Until Self-destruction: 1 Days, 1 Hours", or "Does not self-destruct.".
std::string SelfDestructText(int minutes);
std::string ObstacleTitle(const ObstacleRecord& obstacle);
bool ObstacleBreached(const ObstacleRecord& obstacle);
std::vector<InfoRow> ObstacleInfoRows(const ObstacleRecord& obstacle);
// The rows this seat may see: the self-destruct time and the encounter odds only for the
// owner's side or the umpire (the odds also for mines that lie in the open).
std::vector<InfoRow> MinefieldInfoRows(const MinefieldRecord& minefield);
