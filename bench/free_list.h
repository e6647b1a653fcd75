// Deletes the records of a game list and leaves it empty, so that each run of a benchmark starts
// from the same empty state.
#pragma once

template <class R>
void FreeList(R*& head) {
  while (head != nullptr) {
    R* next = head->next;
    delete head;
    head = next;
  }
}
