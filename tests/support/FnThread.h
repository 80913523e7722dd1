#pragma once
// A cooperative thread whose body is the function it is started with, for tests that need
// code to run as a thread does (suspending, resuming, being stopped).
#include "framework/Thread.h"

#include <functional>

class FnThread : public Thread {
public:
    explicit FnThread(std::function<void(Thread&)> fn) : fn_(std::move(fn)) {}

protected:
    void Event_Run() override { fn_(*this); }

private:
    std::function<void(Thread&)> fn_;
};
