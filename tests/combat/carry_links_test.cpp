// The links from each unit to what it carries and tows: a walk through them meets the units a
// walk of the lists meets, in the lists' order, while units are loaded, hitched, unloaded, taken
// out of play and made during a step, and while the walk itself loads units.
#include "gamedata/carry_links.h"

#include <optional>
#include <vector>

#include "combat/unit_losses.h"
#include "combat/unit_transport.h"
#include "gamedata/game_fixture.h"
#include "orders/towing.h"

namespace {

constexpr int kTruck = 1011;
constexpr int kRifleSquad = 1004;
constexpr int kTowedHowitzer = 1010;

class CarryLinksTest : public GameFixture {
 protected:
  static std::vector<UnitRecord*> Walked(const UnitRecord* holder, int first = 1,
                                         int last = FORCE_SLOTS - 1) {
    std::vector<UnitRecord*> met;
    ForEachUnitLinkedTo(
        holder, [&](UnitRecord* u) { met.push_back(u); }, first, last);
    return met;
  }
  static UnitRecord* PlaceAfter(UnitRecord* after, int typeId) {
    return Place(after->force, typeId, 1, 500, 500, UNIT_ON_MAP, after);
  }
  static UnitRecord* Truck() {
    UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1);
    truck->capacity = 60;
    return truck;
  }
};

TEST_F(CarryLinksTest, AWalkKeepsTheListOrderAsUnitsAreLoadedHitchedUnloadedAndRemoved) {
  UnitRecord* truck = Truck();
  UnitRecord* a = Place(FORCE_BLUE, kRifleSquad, 1);
  UnitRecord* gun = Place(FORCE_BLUE, kTowedHowitzer, 1);
  UnitRecord* b = Place(FORCE_BLUE, kRifleSquad, 1);
  UnitRecord* c = Place(FORCE_BLUE, kRifleSquad, 1);
  UnitRecord* enemy = Place(FORCE_RED, kRifleSquad, 1);
  // Loaded against the list's order, before the step and in it.
  ASSERT_EQ(LoadUnitIntoTransport(truck, c, 1, 0), 0);
  const CarryLinksScope step;
  EXPECT_EQ(Walked(truck), (std::vector<UnitRecord*>{c}));
  ASSERT_EQ(LoadUnitIntoTransport(truck, a, 1, 0), 0);
  AttachTowedUnit(truck, gun);
  EXPECT_EQ(Walked(truck), (std::vector<UnitRecord*>{a, gun, c}));
  // A unit made in the step, between the truck and the first squad, then loaded.
  UnitRecord* made = PlaceAfter(truck, kRifleSquad);
  EXPECT_EQ(Walked(truck), (std::vector<UnitRecord*>{a, gun, c}));
  ASSERT_EQ(LoadUnitIntoTransport(truck, made, 1, 0), 0);
  EXPECT_EQ(Walked(truck), (std::vector<UnitRecord*>{made, a, gun, c}));
  // Links cut without a note: the unit no longer names the truck and the walk passes it by.
  UnloadPassenger(a, truck);
  RemoveUnitFromPlay(c, 0);
  EXPECT_EQ(Walked(truck), (std::vector<UnitRecord*>{made, gun}));
  ASSERT_EQ(LoadUnitIntoTransport(truck, b, 1, 0), 0);
  // A link from another force's list: the walk over every force meets it after the own force.
  enemy->carrier = truck;
  NoteUnitLinked();
  EXPECT_EQ(Walked(truck), (std::vector<UnitRecord*>{made, gun, b, enemy}));
  EXPECT_EQ(Walked(truck, FORCE_BLUE, FORCE_BLUE), (std::vector<UnitRecord*>{made, gun, b}));
  // Taken out of play, the truck sets down only its own force's loads.
  RemoveUnitFromPlay(truck, 0);
  EXPECT_EQ(Walked(truck), (std::vector<UnitRecord*>{enemy}));
  EXPECT_EQ(b->carrier, nullptr);
  EXPECT_EQ(b->state, UNIT_ON_MAP);
  EXPECT_EQ(enemy->carrier, truck);
}

// A walk whose action loads units goes on as the list walk does: it meets a unit loaded on the
// way that stands later in the lists, and not one that stands earlier.
TEST_F(CarryLinksTest, AWalkThatLoadsOnTheWayMeetsWhatTheListWalkMeets) {
  for (bool inStep : {false, true}) {
    SCOPED_TRACE(inStep ? "in a step" : "outside a step");
    UnitRecord* truck = Truck();
    UnitRecord* early = Place(FORCE_BLUE, kRifleSquad, 1);
    UnitRecord* first = Place(FORCE_BLUE, kRifleSquad, 1);
    UnitRecord* late = Place(FORCE_BLUE, kRifleSquad, 1);
    UnitRecord* last = Place(FORCE_BLUE, kRifleSquad, 1);
    ASSERT_EQ(LoadUnitIntoTransport(truck, first, 1, 0), 0);
    ASSERT_EQ(LoadUnitIntoTransport(truck, last, 1, 0), 0);
    std::vector<UnitRecord*> met;
    {
      std::optional<CarryLinksScope> step;
      if (inStep) step.emplace();
      ForEachUnitLinkedTo(truck, [&](UnitRecord* u) {
        met.push_back(u);
        if (u != first) return;
        LoadUnitIntoTransport(truck, early, 1, 0);
        LoadUnitIntoTransport(truck, late, 1, 0);
      });
    }
    EXPECT_EQ(met, (std::vector<UnitRecord*>{first, late, last}));
    for (UnitRecord* u : {early, first, late, last}) UnloadPassenger(u, truck);
  }
}

}  // namespace
