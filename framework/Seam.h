#pragma once
#include <utility>

// The one way a collaborator is made replaceable: an interface that derives from Seam of
// itself and declares `static T& own();` (the program's own implementation, defined beside
// it). Callers ask T::instance(), which is the program's own unless a test put another one in
// for a while with an Override (tests/support: ScopedFakeDialogs, ScopedFakeScriptHost, ...).
//
//   class Dialogs : public Seam<Dialogs> {
//   public:
//       static Dialogs& own(); // the Qt dialogs
//       ...
//   };
//   Dialogs::instance().message(...);
//
// Overrides nest: each puts back the one it replaced, so they are to end in the reverse
// order of their start, as scoped objects do.
template <class T>
class Seam {
public:
    static T& instance() { return installed_ ? *installed_ : T::own(); }

    // Installs `t` (not owned) while the Override lives.
    class Override {
    public:
        explicit Override(T& t) : previous_(std::exchange(installed_, &t)) {}
        ~Override() { installed_ = previous_; }
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        T* previous_;
    };

protected:
    Seam() = default;
    ~Seam() = default;

private:
    static inline T* installed_ = nullptr;
};

// An implementation installed while it lives: `ScopedOverride<FakeDialogs> dialogs;` answers
// every Dialogs::instance() until it goes out of scope. Constructor arguments go to Impl.
template <class Impl>
class ScopedOverride : public Impl {
public:
    template <class... Args>
    explicit ScopedOverride(Args&&... args) : Impl(std::forward<Args>(args)...) {}

private:
    // A member, so that it is put in after Impl is made and taken out before Impl goes.
    typename Impl::Override override_{*this};
};
