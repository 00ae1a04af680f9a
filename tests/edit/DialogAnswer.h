#pragma once
// A modal dialog of the program answered under wxTEST_DIALOG by a function that works its controls
// (and may open the next dialog, answered by the next expectation).

#include <wx/testing.h>

#include <functional>
#include <utility>

template <class T>
class Answer : public wxExpectModalBase<T, Answer<T>> {
 public:
  explicit Answer(std::function<void(T*)> act) : m_act(std::move(act)) {}

 protected:
  int OnInvoked(T* dialog) const override {
    m_act(dialog);
    return wxID_CANCEL;  // the callers never read it
  }

 private:
  std::function<void(T*)> m_act;
};
