// Deletes the records of a game list and leaves it empty, for the fixtures that put the game's
// lists back after each test.
#pragma once

template <class R>
void FreeList(R*& head) {
  while (head != nullptr) {
    R* next = head->next;
    delete head;
    head = next;
  }
}
