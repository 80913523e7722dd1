/*
 * Stands in for running programs and opening documents: each request is written down and gets a
 * scripted result. A run is recorded first, then offered to the handler, then answered from that
 * program's queue, and gets the default answer when both have nothing. The launcher has no queues:
 * its opens all return the one preset result.
 */
#include "support/FakeProcessRunner.h"

void FakeProcessRunner::answer(const QString& program, const Platform::ProcessResult& result) {
    queued_[program].push_back(result);
}

void FakeProcessRunner::answer(const QString& program, int exitCode, const QByteArray& output) {
    answer(program, exited(exitCode, output));
}

Platform::ProcessResult FakeProcessRunner::notFound() {
    return {};
}

Platform::ProcessResult FakeProcessRunner::exited(int exitCode, const QByteArray& output) {
    Platform::ProcessResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.output = output;
    return r;
}

std::vector<FakeProcessRunner::Call> FakeProcessRunner::callsOf(const QString& program) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.program == program) out.push_back(c);
    return out;
}

Platform::ProcessResult FakeProcessRunner::run(const QString& program, const QStringList& arguments,
                                               int timeoutMs) {
    // Recorded before the handler is asked, which receives a reference into calls_; a handler that
    // starts another run must not use that reference afterwards, as the vector may have moved.
    calls_.push_back({program, arguments, timeoutMs});
    if (handler_)
        if (auto r = handler_(calls_.back())) return *r;
    auto it = queued_.find(program);
    if (it != queued_.end() && !it->empty()) {
        // Copied out before pop_front() destroys it. With two answers queued, the third run gets
        // the default.
        Platform::ProcessResult r = it->front();
        it->pop_front();
        return r;
    }
    return defaultAnswer_;
}

bool FakeLauncher::openDocument(const FolderItem& document) {
    // A nil item is recorded as an empty path.
    opens.push_back({Kind::Document, {}, document.isNil() ? QString() : document.path(), {}});
    return result;
}

bool FakeLauncher::openDocumentWith(const FolderItem& application, const FolderItem& document,
                                    bool inFront) {
    opens.push_back({Kind::DocumentWith,
                     application.isNil() ? QString() : application.path(),
                     document.isNil() ? QString() : document.path(),
                     {},
                     inFront});
    return result;
}

bool FakeLauncher::openUrl(const QString& url) {
    opens.push_back({Kind::Url, {}, {}, url});
    return result;
}
