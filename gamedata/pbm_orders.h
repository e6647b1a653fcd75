// Play-by-mail orders files.
#pragma once

// 0 written; non-zero when cancelled or refused.
int SendPbmOrders(int mode);
// 0 taken; non-zero when cancelled or refused.
int ReceivePbmOrders();
