#include "orders/air_sortie_rows.h"

// Not yet built
AirSortieRecord* FindAirSortie(int, int) { return nullptr; }

// Not yet built
std::string FormatSortieStatus(int, const AirSortieRecord*) { return std::string(); }
