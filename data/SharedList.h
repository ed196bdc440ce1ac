#pragma once
// SharedList<T>: a list held by reference, never null. Copying a SharedList shares the one list,
// which is how the data assets' member-wise copies behave (a stage copy and its asset see the same
// phases). Use Clone() for an independent list.
//
// SharedRecord<T>: a record held by reference that may be absent (a unit's initial stat). Copies
// share the record; whoever needs a private record copies the value.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ValueTraits.h"

namespace Vestrel {

template <typename T>
class SharedList {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  SharedList() : items_(std::make_shared<std::vector<T>>()) {}
  SharedList(std::initializer_list<T> items) : items_(std::make_shared<std::vector<T>>(items)) {}
  explicit SharedList(std::vector<T> items)
      : items_(std::make_shared<std::vector<T>>(std::move(items))) {}

  // The shared vector itself; every copy of this SharedList sees changes made through it.
  std::vector<T>& items() { return *items_; }
  const std::vector<T>& items() const { return *items_; }

  size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  T& operator[](size_t i) { return (*items_)[i]; }
  const T& operator[](size_t i) const { return (*items_)[i]; }
  iterator begin() { return items_->begin(); }
  iterator end() { return items_->end(); }
  const_iterator begin() const { return items_->begin(); }
  const_iterator end() const { return items_->end(); }
  void push_back(T item) { items_->push_back(std::move(item)); }
  void resize(size_t n) { items_->resize(n); }
  void clear() { items_->clear(); }

  // True when both name the same list (not merely equal contents).
  bool SharesWith(const SharedList& other) const { return items_ == other.items_; }
  SharedList Clone() const { return SharedList(*items_); }

 private:
  std::shared_ptr<std::vector<T>> items_;
};

template <typename T>
using SharedRecord = std::shared_ptr<T>;

}  // namespace Vestrel

namespace engine {

template <typename T>
struct ValueTraits<Vestrel::SharedList<T>> {
  using SharedList = Vestrel::SharedList<T>;
  static constexpr bool HAS_REFS = ValueTraits<T>::HAS_REFS;
  static std::string ToText(const SharedList& v) {
    return ValueTraits<std::vector<T>>::ToText(v.items());
  }
  static void Remap(SharedList& v, const RemapContext& ctx) {
    ValueTraits<std::vector<T>>::Remap(v.items(), ctx);
  }
  // Read into a list of its own, so lists shared with other copies are never changed by a read.
  static bool ReadJson(const Json& j, SharedList& v, JsonReader& r) {
    SharedList fresh;
    if (!ValueTraits<std::vector<T>>::ReadJson(j, fresh.items(), r)) return false;
    v = std::move(fresh);
    return true;
  }
  static void WriteJson(const SharedList& v, JsonWriter& w) {
    ValueTraits<std::vector<T>>::WriteJson(v.items(), w);
  }
};

template <typename T>
struct ValueTraits<std::shared_ptr<T>> {
  static constexpr bool HAS_REFS = ValueTraits<T>::HAS_REFS;
  static std::string ToText(const std::shared_ptr<T>& v) {
    return v ? ValueTraits<T>::ToText(*v) : "null";
  }
  static void Remap(std::shared_ptr<T>& v, const RemapContext& ctx) {
    if (v) ValueTraits<T>::Remap(*v, ctx);
  }
  // null is an absent record. Otherwise the members are read over a private copy of the current
  // record (members the text lacks keep their values), never into a record shared elsewhere.
  static bool ReadJson(const Json& j, std::shared_ptr<T>& v, JsonReader& r) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    auto fresh = v ? std::make_shared<T>(*v) : std::make_shared<T>();
    if (!ValueTraits<T>::ReadJson(j, *fresh, r)) return false;
    v = std::move(fresh);
    return true;
  }
  static void WriteJson(const std::shared_ptr<T>& v, JsonWriter& w) {
    if (v)
      ValueTraits<T>::WriteJson(*v, w);
    else
      w.Null();
  }
};

}  // namespace engine
