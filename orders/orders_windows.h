// The modal windows of the orders phase that other windows' clicks are routed to.
#pragma once

struct PortRecord;

// The open unit orders window, or null.
extern PortRecord* g_ordersWindow;
// The open Artillery Support or Air Support window, or null.
extern PortRecord* g_supportWindow;
