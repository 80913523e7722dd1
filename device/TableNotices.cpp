#include "device/TableNotices.h"

#include <algorithm>
#include <vector>

namespace TableNotices {

namespace {

struct Listeners {
    std::vector<Listener> all;

    void add(Listener l) {
        if (l && std::find(all.begin(), all.end(), l) == all.end()) all.push_back(l);
    }
    void tell() const {
        // A copy: a listener may subscribe another while it is told.
        const std::vector<Listener> now = all;
        for (Listener l : now)
            l();
    }
};

Listeners& rows() {
    static Listeners l;
    return l;
}

Listeners& drawer() {
    static Listeners l;
    return l;
}

} // namespace

void subscribeRowsChanging(Listener listener) {
    rows().add(listener);
}

void rowsChanging() {
    rows().tell();
}

void subscribeDrawerClosing(Listener listener) {
    drawer().add(listener);
}

void drawerClosing() {
    drawer().tell();
}

} // namespace TableNotices
