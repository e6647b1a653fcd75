// An output parameter that a caller may leave out (pass null for).
#pragma once

// The routine works on its own copy, which starts at `start`; when the routine returns (the copy
// goes out of scope), the copy is handed to the caller only where the caller gave a place for
// it. The loops that wait for the player's click or key give their answers this way, so that
// none of them writes through a pointer a caller left null.
template <class T>
class OptionalOut {
 public:
  explicit OptionalOut(T* to, T start = T{}) : to_(to), value_(start) {}
  ~OptionalOut() {
    if (to_ != nullptr) *to_ = value_;
  }
  OptionalOut(const OptionalOut&) = delete;
  OptionalOut& operator=(const OptionalOut&) = delete;

  T& operator*() { return value_; }
  T* operator->() { return &value_; }
  // The copy's address, for a routine that fills it in turn.
  T* get() { return &value_; }

 private:
  T* to_;
  T value_;
};
