#pragma once
// A deque that takes no memory until its first element: a std::deque allocates its map and a
// first block of 512 bytes when it is made, and most of the model's value vectors and object
// lists stay empty. Elements keep their addresses as in a deque (a value vector's identifiers
// are registered by address); iterators are the deque's, and those of an empty one are the
// begin and end of one shared empty deque.
#include <deque>
#include <iterator>
#include <memory>
#include <utility>

namespace Qrbutil_ns {

template <typename T, typename Alloc = std::allocator<T>>
class TLazyDeque {
 public:
  using TDeque = std::deque<T, Alloc>;
  using value_type = T;
  using size_type = typename TDeque::size_type;
  using difference_type = typename TDeque::difference_type;
  using reference = T&;
  using const_reference = const T&;
  using iterator = typename TDeque::iterator;
  using const_iterator = typename TDeque::const_iterator;

  TLazyDeque() = default;
  TLazyDeque(const TLazyDeque& other) {
    if (!other.empty()) Own() = *other.deque_;
  }
  TLazyDeque(TLazyDeque&& other) noexcept : deque_(std::move(other.deque_)) {}
  TLazyDeque& operator=(const TLazyDeque& other) {
    if (this == &other) return *this;
    if (other.empty()) clear();
    else Own() = *other.deque_;
    return *this;
  }
  TLazyDeque& operator=(TLazyDeque&& other) noexcept {
    deque_ = std::move(other.deque_);
    return *this;
  }
  ~TLazyDeque() = default;

  size_type size() const { return deque_ ? deque_->size() : 0; }
  bool empty() const { return !deque_ || deque_->empty(); }

  iterator begin() { return deque_ ? deque_->begin() : Empty().begin(); }
  iterator end() { return deque_ ? deque_->end() : Empty().end(); }
  const_iterator begin() const { return deque_ ? deque_->cbegin() : Empty().cbegin(); }
  const_iterator end() const { return deque_ ? deque_->cend() : Empty().cend(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  // As the deque's: no element of an empty one may be asked for (at throws).
  T& operator[](size_type index) { return (*deque_)[index]; }
  const T& operator[](size_type index) const { return (*deque_)[index]; }
  T& at(size_type index) { return deque_ ? deque_->at(index) : Empty().at(index); }
  const T& at(size_type index) const { return deque_ ? deque_->at(index) : Empty().at(index); }
  T& front() { return deque_->front(); }
  const T& front() const { return deque_->front(); }
  T& back() { return deque_->back(); }
  const T& back() const { return deque_->back(); }

  void push_back(const T& value) { Own().push_back(value); }
  void push_back(T&& value) { Own().push_back(std::move(value)); }
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    return Own().emplace_back(std::forward<Args>(args)...);
  }
  void pop_back() { deque_->pop_back(); }

  iterator insert(const_iterator position, const T& value) {
    const difference_type at = Offset(position);
    return Own().insert(deque_->cbegin() + at, value);
  }
  iterator insert(const_iterator position, T&& value) {
    const difference_type at = Offset(position);
    return Own().insert(deque_->cbegin() + at, std::move(value));
  }
  template <typename InputIt>
  iterator insert(const_iterator position, InputIt first, InputIt last) {
    const difference_type at = Offset(position);
    if (first == last) return begin() + at;
    return Own().insert(deque_->cbegin() + at, first, last);
  }
  template <typename... Args>
  iterator emplace(const_iterator position, Args&&... args) {
    const difference_type at = Offset(position);
    return Own().emplace(deque_->cbegin() + at, std::forward<Args>(args)...);
  }
  iterator erase(const_iterator position) { return deque_->erase(position); }
  iterator erase(const_iterator first, const_iterator last) {
    if (first == last) return begin() + Offset(first);
    return deque_->erase(first, last);
  }
  void clear() {
    if (deque_) deque_->clear();
  }
  void resize(size_type count) {
    if (count != 0 || deque_) Own().resize(count);
  }
  void resize(size_type count, const T& value) {
    if (count != 0 || deque_) Own().resize(count, value);
  }
  void swap(TLazyDeque& other) noexcept { deque_.swap(other.deque_); }

 private:
  // The deque itself comes from the elements' allocator, so that it lies where they do.
  using TDequeAlloc = typename std::allocator_traits<Alloc>::template rebind_alloc<TDeque>;
  struct TDelete {
    void operator()(TDeque* deque) const {
      TDequeAlloc alloc;
      std::allocator_traits<TDequeAlloc>::destroy(alloc, deque);
      std::allocator_traits<TDequeAlloc>::deallocate(alloc, deque, 1);
    }
  };

  // Shared by every empty one and never written: only its begin and end are handed out.
  static TDeque& Empty() {
    static TDeque* const empty = new TDeque;
    return *empty;
  }
  difference_type Offset(const_iterator position) const {
    return deque_ ? position - deque_->cbegin() : position - Empty().cbegin();
  }
  TDeque& Own() {
    if (!deque_) {
      TDequeAlloc alloc;
      TDeque* made = std::allocator_traits<TDequeAlloc>::allocate(alloc, 1);
      try {
        std::allocator_traits<TDequeAlloc>::construct(alloc, made);
      } catch (...) {
        std::allocator_traits<TDequeAlloc>::deallocate(alloc, made, 1);
        throw;
      }
      deque_.reset(made);
    }
    return *deque_;
  }

  std::unique_ptr<TDeque, TDelete> deque_;
};

}  // namespace Qrbutil_ns
