#pragma once
#include "framework/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Arrays with the framework's semantics: indexes from 0 to ubound(), an empty array has
// ubound() == -1, redim(n) makes n + 1 elements (keeping the ones that fit), and every
// access is checked: a bad index throws OutOfBoundsException instead of undefined behaviour.
template <typename T> class Array {
public:
    Array() = default;
    explicit Array(int ubound) { redim(ubound); }
    Array(std::initializer_list<T> init) : v_(init) {}

    int ubound() const { return static_cast<int>(v_.size()) - 1; }
    int count() const { return static_cast<int>(v_.size()); }
    bool empty() const { return v_.empty(); }

    void redim(int ubound) {
        if (ubound < -1) throw OutOfBoundsException();
        v_.resize(static_cast<std::size_t>(ubound + 1));
    }
    void clear() { v_.clear(); }
    void append(const T& x) { v_.push_back(x); }
    void append(T&& x) { v_.push_back(std::move(x)); }
    void insert(int i, const T& x) {
        if (i < 0 || i > count()) throw OutOfBoundsException();
        v_.insert(v_.begin() + i, x);
    }
    void remove(int i) {
        check(i);
        v_.erase(v_.begin() + i);
    }
    void reserve(int n) { v_.reserve(static_cast<std::size_t>(std::max(n, 0))); }

    // The vector's own reference types, so Array<bool> hands out its bit proxy for writes
    // and a plain bool for reads (never a reference to a temporary).
    using Ref = typename std::vector<T>::reference;
    using CRef = typename std::vector<T>::const_reference;
    Ref operator[](int i) {
        check(i);
        return v_[static_cast<std::size_t>(i)];
    }
    CRef operator[](int i) const {
        check(i);
        return v_[static_cast<std::size_t>(i)];
    }
    Ref operator()(int i) { return (*this)[i]; }
    CRef operator()(int i) const { return (*this)[i]; }

    // Position of the first element equal to x, or -1.
    template <typename Eq> int indexOf(const T& x, Eq eq) const {
        for (int i = 0; i < count(); ++i)
            if (eq(v_[static_cast<std::size_t>(i)], x)) return i;
        return -1;
    }
    int indexOf(const T& x) const {
        return indexOf(x, [](const T& a, const T& b) { return a == b; });
    }

    std::vector<T>& raw() { return v_; }
    const std::vector<T>& raw() const { return v_; }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }

private:
    void check(int i) const {
        if (i < 0 || i >= count()) throw OutOfBoundsException();
    }
    std::vector<T> v_;
};

// Two-dimensional array [row, column]; ubound(1) is the last row, ubound(2) the last column,
// both -1 when empty. redim keeps the cells that still fit.
template <typename T> class Array2D {
public:
    Array2D() = default;
    Array2D(int rowUbound, int colUbound) { redim(rowUbound, colUbound); }

    int ubound(int dimension = 1) const { return (dimension == 1 ? rows_ : cols_) - 1; }
    int rowCount() const { return rows_; }
    int columnCount() const { return cols_; }

    void redim(int rowUbound, int colUbound) { redim(rowUbound, colUbound, T()); }
    // The same, the new cells a copy of fill (a type whose default is costly to make, such
    // as a date of now, is not made for every cell only to be overwritten).
    void redim(int rowUbound, int colUbound, const T& fill) {
        if (rowUbound < -1 || colUbound < -1) throw OutOfBoundsException();
        const int nr = rowUbound + 1, nc = colUbound + 1;
        if (nc == cols_) {
            v_.resize(static_cast<std::size_t>(nr) * static_cast<std::size_t>(nc), fill);
        } else {
            std::vector<T> nv(static_cast<std::size_t>(nr) * static_cast<std::size_t>(nc), fill);
            for (int r = 0; r < std::min(nr, rows_); ++r)
                for (int c = 0; c < std::min(nc, cols_); ++c)
                    nv[idx(r, c, nc)] = std::move(v_[idx(r, c, cols_)]);
            v_ = std::move(nv);
        }
        rows_ = nr;
        cols_ = nc;
    }
    void clear() {
        v_.clear();
        rows_ = cols_ = 0;
    }

    T& operator()(int r, int c) {
        check(r, c);
        return v_[idx(r, c, cols_)];
    }
    const T& operator()(int r, int c) const {
        check(r, c);
        return v_[idx(r, c, cols_)];
    }

private:
    static std::size_t idx(int r, int c, int cols) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
               static_cast<std::size_t>(c);
    }
    void check(int r, int c) const {
        if (r < 0 || r >= rows_ || c < 0 || c >= cols_) throw OutOfBoundsException();
    }
    std::vector<T> v_;
    int rows_ = 0;
    int cols_ = 0;
};
