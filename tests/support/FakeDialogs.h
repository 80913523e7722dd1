#pragma once
#include "framework/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Scripted dialogs for tests: records every request and answers from a queue. With the
// queue empty a message gets its default button (OK for OK and OK/Cancel, Yes for
// Yes/No) and a file dialog gets nil (cancelled).
//
// Requests from cooperative threads arrive through the main context, like the real ones, so
// pump the event loop (Scheduler::runUntilIdle) for them to be answered.
//
// The test main installs global(); a test that wants a fresh one uses ScopedFakeDialogs.
class FakeDialogs : public Dialogs {
public:
    static FakeDialogs& global();

    // Answers, in order of the requests to come.
    void queueButton(DialogButton b);
    void queueItem(const FolderItem& item); // nil: cancelled
    void queueAnswer(const DialogAnswer& a);
    // Called on the main context for each request, before it is answered.
    void setOnRequest(std::function<void(const DialogRequest&)> f) { onRequest_ = std::move(f); }

    const std::vector<DialogRequest>& requests() const { return requests_; }
    QStringList messages() const; // texts of the message requests, CR kept
    QString lastMessage() const;  // "" when none
    int pendingAnswers() const { return int(answers_.size()); }
    void clear(); // forgets requests, queued answers and the hook

protected:
    DialogAnswer show(const DialogRequest& r) override;

private:
    std::vector<DialogRequest> requests_;
    std::deque<DialogAnswer> answers_;
    std::function<void(const DialogRequest&)> onRequest_;
};

// A fresh fake installed for the scope of a test; the one before is put back after.
using ScopedFakeDialogs = ScopedOverride<FakeDialogs>;
