// The computer opponent's orders.
#pragma once

// One turn of orders for g_computerForce.
void RunOpforOrders();
