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
