// The RTF reader on arbitrary bytes: every parse ends, with Postprocess called exactly once
// after Preprocess, and the styled field takes whatever the parser sends it.
#include "help/rtf/RtfEditField.h"
#include "help/rtf/RtfParser.h"
#include "support/FakeInstalledFonts.h"

#include <QApplication>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Holds the parser to its call order: pre and post record the two bracketing calls, and a state
// change or text outside that span aborts the run.
class CheckingTarget : public RtfTarget {
public:
    void SetState(const RtfState&) override { check(); }
    void Write(const QString& t) override {
        check();
        written += t.size();
    }
    bool Preprocess() override {
        if (pre) std::abort();
        pre = true;
        return true;
    }
    bool Postprocess() override {
        // Checked before post is set, so a second Postprocess, or one without a Preprocess, aborts
        // too.
        check();
        post = true;
        return true;
    }
    void Export(RtfTarget&) override {}
    void check() const {
        if (!pre || post) std::abort();
    }
    bool pre = false, post = false;
    qsizetype written = 0;
};

QApplication& app() {
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin while the QApplication is constructed, so this must come first;
    // otherwise the run could need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app();
    static ScopedFakeInstalledFonts fonts({"Helvetica", "Times", "Monaco"});
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        RtfParser parser;
        CheckingTarget target;
        BinaryStream s = BinaryStream::fromBytes(bytes);
        parser.Parse(s, target);
        if (!target.post || parser.state.empty()) std::abort();
        // With post still set, check would abort on the first text from Test; pre stays set for
        // the same reason.
        target.post = false; // the listing of the tables goes to the same target
        parser.Test();
    }
    {
        // One field serves all inputs, so each parse starts on whatever the previous one left in
        // it.
        static RtfEditField* field = new RtfEditField;
        RtfParser parser;
        BinaryStream s = BinaryStream::fromBytes(bytes);
        parser.Parse(s, *field);
        CheckingTarget copy;
        // Export has to make its own Preprocess and Postprocess calls, since copy is a fresh
        // target.
        field->Export(copy);
        if (!copy.post) std::abort();
    }
    return 0;
}
