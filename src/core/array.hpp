// 1-based, column-major arrays and views, indexed as the numeric routines index them.
// A view never owns memory; an owning array hands out views. Bounds are asserted
// when VELTA_BOUNDS_CHECK is set (debug and sanitizer builds).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velta {

[[noreturn]] inline void bounds_failure(const char* what, long i, long j, long n, long m) {
    std::fprintf(stderr, "velta: %s index (%ld,%ld) outside (%ld,%ld)\n", what, i, j, n, m);
    std::abort();
}

#ifdef VELTA_BOUNDS_CHECK
#define VELTA_CHECK_1(i, n) \
    do { if ((i) < 1 || (i) > (n)) ::velta::bounds_failure("vector", (i), 0, (n), 0); } while (0)
#define VELTA_CHECK_2(i, j, n, m) \
    do { if ((i) < 1 || (i) > (n) || (j) < 1 || (j) > (m)) ::velta::bounds_failure("matrix", (i), (j), (n), (m)); } while (0)
#else
#define VELTA_CHECK_1(i, n) ((void)0)
#define VELTA_CHECK_2(i, j, n, m) ((void)0)
#endif

// A vector of n elements, element 1 at p[0].
template <class T>
class Vec1 {
public:
    Vec1() = default;
    Vec1(T* p, long n) : p_(p), n_(n) {}
    T& operator()(long i) const { VELTA_CHECK_1(i, n_); return p_[i - 1]; }
    long size() const { return n_; }
    T* data() const { return p_; }
    // The vector starting at element i (a column passed as a vector, or a tail).
    Vec1 from(long i) const { VELTA_CHECK_1(i, n_ + 1); return Vec1(p_ + (i - 1), n_ - (i - 1)); }
    operator Vec1<const T>() const { return Vec1<const T>(p_, n_); }
private:
    T* p_ = nullptr;
    long n_ = 0;
};

// A matrix of rows x cols stored by columns with leading dimension ld >= rows.
template <class T>
class Mat1 {
public:
    Mat1() = default;
    Mat1(T* p, long rows, long cols, long ld) : p_(p), rows_(rows), cols_(cols), ld_(ld) {}
    T& operator()(long i, long j) const {
        VELTA_CHECK_2(i, j, rows_, cols_);
        return p_[(i - 1) + (j - 1) * ld_];
    }
    long rows() const { return rows_; }
    long cols() const { return cols_; }
    long ld() const { return ld_; }
    T* data() const { return p_; }
    // Column j as a vector of `rows` elements.
    Vec1<T> col(long j) const { VELTA_CHECK_2(1, j, rows_ < 1 ? 1 : rows_, cols_); return Vec1<T>(p_ + (j - 1) * ld_, rows_); }
    operator Mat1<const T>() const { return Mat1<const T>(p_, rows_, cols_, ld_); }
private:
    T* p_ = nullptr;
    long rows_ = 0, cols_ = 0, ld_ = 0;
};

// Owning 1-based vector.
template <class T>
class Array1 {
public:
    explicit Array1(long n = 0, T fill = T()) : v_(static_cast<std::size_t>(n), fill) {}
    T& operator()(long i) { VELTA_CHECK_1(i, size()); return v_[static_cast<std::size_t>(i - 1)]; }
    const T& operator()(long i) const { VELTA_CHECK_1(i, size()); return v_[static_cast<std::size_t>(i - 1)]; }
    long size() const { return static_cast<long>(v_.size()); }
    void fill(const T& x) { for (auto& e : v_) e = x; }
    Vec1<T> view() { return Vec1<T>(v_.data(), size()); }
    Vec1<const T> view() const { return Vec1<const T>(v_.data(), size()); }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    bool operator==(const Array1&) const = default;
private:
    std::vector<T> v_;
};

// Owning 1-based column-major matrix; its leading dimension is its row count.
template <class T>
class Array2 {
public:
    Array2(long rows = 0, long cols = 0, T fill = T())
        : rows_(rows), cols_(cols), v_(static_cast<std::size_t>(rows * cols), fill) {}
    T& operator()(long i, long j) { VELTA_CHECK_2(i, j, rows_, cols_); return v_[static_cast<std::size_t>((i - 1) + (j - 1) * rows_)]; }
    const T& operator()(long i, long j) const { VELTA_CHECK_2(i, j, rows_, cols_); return v_[static_cast<std::size_t>((i - 1) + (j - 1) * rows_)]; }
    long rows() const { return rows_; }
    long cols() const { return cols_; }
    long ld() const { return rows_; }
    void fill(const T& x) { for (auto& e : v_) e = x; }
    Mat1<T> view() { return Mat1<T>(v_.data(), rows_, cols_, rows_); }
    Mat1<const T> view() const { return Mat1<const T>(v_.data(), rows_, cols_, rows_); }
    Vec1<T> col(long j) { return view().col(j); }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }
private:
    long rows_, cols_;
    std::vector<T> v_;
};

}  // namespace velta
