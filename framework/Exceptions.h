#pragma once
#include <stdexcept>
#include <string>

// The two failures the program catches per handler: a missing object and an index out of
// range. Everything else passes on.
class NilObjectException : public std::runtime_error {
public:
    explicit NilObjectException(const std::string& what = "NilObjectException")
        : std::runtime_error(what) {}
};

class OutOfBoundsException : public std::runtime_error {
public:
    explicit OutOfBoundsException(const std::string& what = "OutOfBoundsException")
        : std::runtime_error(what) {}
};

// The object itself; a missing one (a control or window that is not there) is a
// NilObjectException, as for every object a handler reaches, so that it ends in the
// handler's message instead of a crash. The one such helper of the program.
template <class T> T& need(T* p) {
    if (!p) throw NilObjectException();
    return *p;
}
// The same for a value that can be nil (a FolderItem): the value, or NilObjectException.
template <class T>
    requires requires(const T& v) { v.isNil(); }
T need(const T& v) {
    if (v.isNil()) throw NilObjectException();
    return v;
}
