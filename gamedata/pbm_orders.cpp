#include "gamedata/pbm_orders.h"

// Not yet built
int SendPbmOrders(int) {
  return 1;
}

// Not yet built
int ReceivePbmOrders() {
  return 1;
}
